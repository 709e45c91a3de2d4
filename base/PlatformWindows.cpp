// The platform layer on Windows (see base/Platform.h).
#ifdef _WIN32
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601  // Windows 7: processor groups
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>

#include "base/Platform.h"

namespace {
int64_t fileTimeUs(const FILETIME& t) {
  const uint64_t ticks = (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  return static_cast<int64_t>(ticks / 10);  // 100 ns ticks
}
}  // namespace

// Kernel and user time together, as CLOCK_PROCESS_CPUTIME_ID counts them.
int64_t processTimeUs() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  return fileTimeUs(kernel) + fileTimeUs(user);
}

int64_t wallClockUs() {
  static const int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<int64_t>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // Whole seconds and the remainder apart, so the product cannot overflow.
  const int64_t ticks = static_cast<int64_t>(now.QuadPart);
  return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}

namespace {
// Large pages need the "Lock pages in memory" right (SeLockMemoryPrivilege),
// which an administrator grants to a user; it must then be enabled in the
// process's token. Asked once.
bool largePagesAllowed() {
  static const bool allowed = [] {
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
      return false;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // AdjustTokenPrivileges succeeds without granting: only ERROR_SUCCESS
    // says the right was there to enable.
    const bool enabled =
        LookupPrivilegeValueA(nullptr, "SeLockMemoryPrivilege", &privileges.Privileges[0].Luid) &&
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
        GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    return enabled;
  }();
  return allowed;
}

size_t pageSize() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}
}  // namespace

// Committed pages read as zero; ordinary ones take memory only when first
// written. Large pages are resident from the start and spare most of the
// address-translation misses; without the right, or when the system has no
// large pages free, ordinary pages do the same work.
void* mapZeroedPages(size_t bytes) {
  const size_t large = GetLargePageMinimum();
  if (large != 0 && bytes >= large && largePagesAllowed()) {
    const size_t rounded = (bytes + large - 1) / large * large;
    void* pages =
        VirtualAlloc(nullptr, rounded, MEM_RESERVE | MEM_COMMIT | MEM_LARGE_PAGES, PAGE_READWRITE);
    if (pages != nullptr) return pages;
  }
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

// A read and a write of the same byte on each page: the system supplies the
// page then, not during a search, and whatever a search stored stays.
void populatePages(void* pages, size_t bytes) {
  if (pages == nullptr) return;
  const size_t page = pageSize();
  volatile char* base = static_cast<char*>(pages);
  for (size_t at = 0; at < bytes; at += page) base[at] = base[at];
}

// Windows does not say cheaply which pages were written, and a table is
// cleared when it is in use, nearly all written: zeroed in place.
bool zeroPages(void* pages, size_t bytes) {
  if (pages != nullptr) std::memset(pages, 0, bytes);
  return true;
}

void unmapPages(void* pages, size_t) {
  if (pages != nullptr) VirtualFree(pages, 0, MEM_RELEASE);
}

namespace {
struct ThreadStart {
  void* (*body)(void*);
  void* arg;
};

unsigned __stdcall threadMain(void* start) {
  const ThreadStart run = *static_cast<ThreadStart*>(start);
  delete static_cast<ThreadStart*>(start);
  run.body(run.arg);
  return 0;
}
}  // namespace

// The C runtime's own thread start, so its per-thread state is set up; the
// stack size is reserved, not committed, like a POSIX thread's stack.
bool startThread(ThreadHandle& thread, size_t stackBytes, void* (*body)(void*), void* arg) {
  ThreadStart* start = new (std::nothrow) ThreadStart{body, arg};
  if (start == nullptr) return false;
  const uintptr_t handle = _beginthreadex(nullptr, static_cast<unsigned>(stackBytes), threadMain, start,
                                          STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (handle == 0) {
    delete start;
    return false;
  }
  thread.native = handle;
  return true;
}

void joinThread(ThreadHandle& thread) {
  const HANDLE handle = reinterpret_cast<HANDLE>(thread.native);
  WaitForSingleObject(handle, INFINITE);
  CloseHandle(handle);
  thread.native = 0;
}

int32_t processorCount() {
  const DWORD n = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
  return n < 1 ? 1 : static_cast<int32_t>(n);
}

// Input in binary mode: the engine drops the CR of a CR LF line itself, as
// on every other system, and a stray Ctrl-Z does not end the input. Output
// in text mode: every line ends in CR LF, as Windows programs write them.
void makeStandardStreamsUnbuffered() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_TEXT);
  std::setvbuf(stdin, nullptr, _IONBF, 0);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::cout.rdbuf()->pubsetbuf(nullptr, 0);
  std::cin.rdbuf()->pubsetbuf(nullptr, 0);
}

std::istream& commandInput() { return std::cin; }
#endif
