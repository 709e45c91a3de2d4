#pragma once
#include <cstddef>
#include <cstdint>
#include <iosfwd>

// Everything the engine asks of the operating system, in one place:
// base/PlatformPosix.cpp (Linux and other POSIX systems),
// base/PlatformWindows.cpp and base/PlatformWeb.cpp (WebAssembly in a
// browser or Node) each define it for their own system, the threads of the
// first and the last in base/PlatformPthreads.cpp, and each file compiles to
// nothing where it does not apply, so every build takes them all.

// Processor time of the whole process, in microseconds.
int64_t processTimeUs();
// Wall time that never jumps back, in microseconds.
int64_t wallClockUs();

// Pages of zero bits from the operating system for `bytes` bytes, not yet in
// memory where it can wait. Null when the memory cannot be had.
void* mapZeroedPages(size_t bytes);
// Brings every page of the range into memory, as large pages where the system
// grants them, keeping whatever the range holds. Any part of a mapping may be
// done at a time, in any order, but never while another thread uses it.
void populatePages(void* pages, size_t bytes);
// Every byte reads as zero again; pages never written stay untouched where
// the system can tell which they are. False when some page was given back
// to the system rather than zeroed in place.
bool zeroPages(void* pages, size_t bytes);
void unmapPages(void* pages, size_t bytes);

// A thread started by startThread, waited for once by joinThread.
struct ThreadHandle {
  uintptr_t native = 0;
};
// Starts body(arg) on a new thread with a stack of `stackBytes`; false when
// the system refuses it.
bool startThread(ThreadHandle& thread, size_t stackBytes, void* (*body)(void*), void* arg);
void joinThread(ThreadHandle& thread);

// Processors online, at least 1.
int32_t processorCount();

// Standard input and output without buffers, so a GUI sees each line as it
// is written and the engine reads no further than the line it handles.
// On Windows, lines are written with CR LF, as Windows programs expect.
void makeStandardStreamsUnbuffered();

// Where the command lines come from: standard input, or in the web build the
// text JavaScript hands the engine (whose standard output already goes to
// JavaScript line by line).
std::istream& commandInput();
