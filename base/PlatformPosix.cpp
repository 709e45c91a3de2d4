// The platform layer on Linux and other POSIX systems (see base/Platform.h).
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "base/Platform.h"

namespace {
int64_t readUs(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + static_cast<int64_t>(ts.tv_nsec) / 1000;
}
}  // namespace

int64_t processTimeUs() { return readUs(CLOCK_PROCESS_CPUTIME_ID); }
int64_t wallClockUs() { return readUs(CLOCK_MONOTONIC); }

namespace {
constexpr size_t LARGE_PAGE = size_t{2} << 20;
constexpr size_t STRETCH_PAGES = 512;

size_t pageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

void* mapAnonymous(size_t length) {
  void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return mapped == MAP_FAILED ? nullptr : mapped;
}
}  // namespace

// Anonymous private pages are zero until written and take no memory before,
// which is exactly an empty table. A table of large-page size starts on a
// large-page boundary, so each piece the table prepares is whole large pages
// (where the address space has no room for the slack that takes, it starts
// where it can). Until a piece is prepared its pages stay small: a search
// that reaches it first pays a small page's fault, not a large page's zeroing.
void* mapZeroedPages(size_t bytes) {
  const size_t page = pageSize();
  if (bytes == 0 || bytes > SIZE_MAX - LARGE_PAGE - page) return nullptr;
  const size_t length = (bytes + page - 1) / page * page;
  size_t slack = length >= LARGE_PAGE ? LARGE_PAGE : 0;
  void* mapped = mapAnonymous(length + slack);
  if (mapped == nullptr && slack != 0) {
    slack = 0;
    mapped = mapAnonymous(length);
  }
  if (mapped == nullptr) return nullptr;
  char* raw = static_cast<char*>(mapped);
  const size_t misalignment = reinterpret_cast<uintptr_t>(raw) % LARGE_PAGE;
  const size_t head = slack == 0 || misalignment == 0 ? 0 : LARGE_PAGE - misalignment;
  char* pages = raw + head;
  if (head != 0) munmap(raw, head);
  if (slack != head) munmap(pages + length, slack - head);
  madvise(pages, length, MADV_NOHUGEPAGE);
  return pages;
}

// Probes land anywhere in the table: large pages, where the system grants
// them, spare most of the address-translation misses. A stretch the table
// never touched is faulted in as large pages (MADV_POPULATE_WRITE, Linux
// 5.14), one a search already touched has its small pages gathered into large
// ones, contents kept (MADV_COLLAPSE, Linux 6.1), and one wholly in memory is
// left as it is. Where the kernel refuses these, a read and a write of the
// same byte on each page does the work, changing nothing.
void populatePages(void* pages, size_t bytes) {
  if (pages == nullptr) return;
#ifndef MADV_POPULATE_WRITE
  constexpr int MADV_POPULATE_WRITE = 23;
#endif
#ifndef MADV_COLLAPSE
  constexpr int MADV_COLLAPSE = 25;
#endif
  const size_t page = pageSize();
  const size_t stretch = STRETCH_PAGES * page;
  unsigned char inMemory[STRETCH_PAGES];
  char* base = static_cast<char*>(pages);
  for (size_t at = 0; at < bytes; at += stretch) {
    char* first = base + at;
    const size_t length = std::min(bytes - at, stretch);
    const size_t count = (length + page - 1) / page;
    size_t present = 0;
    if (mincore(first, length, inMemory) == 0) {
      for (size_t i = 0; i < count; ++i) present += inMemory[i] & 1;
      if (present == count) continue;
    }
    madvise(first, length, MADV_HUGEPAGE);
    if (present != 0) madvise(first, length, MADV_COLLAPSE);
    if (madvise(first, length, MADV_POPULATE_WRITE) == 0) continue;
    volatile char* touch = first;
    for (size_t i = 0; i < length; i += page) touch[i] = touch[i];
  }
}

namespace {
// Beyond this many runs of absent pages a stretch is dropped as a whole, which
// bounds the calls per stretch.
constexpr size_t MAX_ABSENT_RUNS = 8;

// Zeroes runs of pages in memory, joining neighbouring runs into one call:
// a long memset streams past the cache, a short one reads every line first.
// Absent runs are dropped instead: they were never written or are swapped
// out, and dropping is what makes the swapped ones read as zero.
class PageZeroer {
 public:
  // Whether every page was zeroed in place (none dropped).
  bool keptAll() const { return !droppedAny; }
  void present(char* at, size_t length) {
    if (pending + pendingLength != at) flush();
    if (pendingLength == 0) pending = at;
    pendingLength += length;
  }
  void absent(char* at, size_t length) {
    flush();
    droppedAny = true;
    if (madvise(at, length, MADV_DONTNEED) != 0) std::memset(at, 0, length);
  }
  void flush() {
    if (pendingLength != 0) std::memset(pending, 0, pendingLength);
    pending = nullptr;
    pendingLength = 0;
  }

 private:
  char* pending = nullptr;
  size_t pendingLength = 0;
  bool droppedAny = false;
};

// One stretch of at most STRETCH_PAGES pages, with mincore's flag per page.
void zeroStretch(PageZeroer& zeroer, char* base, size_t length, size_t page,
                 const unsigned char* inMemory) {
  const size_t count = (length + page - 1) / page;
  size_t absentRuns = 0;
  for (size_t i = 0; i < count; ++i)
    if ((inMemory[i] & 1) == 0 && (i == 0 || (inMemory[i - 1] & 1) != 0)) ++absentRuns;
  if (absentRuns > MAX_ABSENT_RUNS) {
    zeroer.absent(base, length);
    return;
  }
  for (size_t first = 0; first < count;) {
    const bool present = (inMemory[first] & 1) != 0;
    size_t end = first + 1;
    while (end < count && ((inMemory[end] & 1) != 0) == present) ++end;
    const size_t bytes = std::min(length, end * page) - first * page;
    if (present) zeroer.present(base + first * page, bytes);
    else zeroer.absent(base + first * page, bytes);
    first = end;
  }
}
}  // namespace

// Pages in memory are zeroed in place: faster than dropping them and faulting
// them in again at the next search, and a used table is nearly all such
// pages. Absent pages are dropped, so those never written stay untouched.
// Either way every byte reads as zero afterwards.
bool zeroPages(void* pages, size_t bytes) {
  if (pages == nullptr) return true;
  const size_t page = pageSize();
  const size_t stretch = STRETCH_PAGES * page;
  unsigned char inMemory[STRETCH_PAGES];
  char* base = static_cast<char*>(pages);
  PageZeroer zeroer;
  for (size_t at = 0; at < bytes; at += stretch) {
    const size_t length = std::min(bytes - at, stretch);
    if (mincore(base + at, length, inMemory) == 0)
      zeroStretch(zeroer, base + at, length, page, inMemory);
    else zeroer.absent(base + at, length);
  }
  zeroer.flush();
  return zeroer.keptAll();
}

void unmapPages(void* pages, size_t bytes) {
  if (pages != nullptr) munmap(pages, bytes);
}

int32_t processorCount() {
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n < 1 ? 1 : static_cast<int32_t>(std::min(n, 1L << 20));
}

void makeStandardStreamsUnbuffered() {
  std::setvbuf(stdin, nullptr, _IONBF, 0);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::cout.rdbuf()->pubsetbuf(nullptr, 0);
  std::cin.rdbuf()->pubsetbuf(nullptr, 0);
}

std::istream& commandInput() { return std::cin; }
#endif
