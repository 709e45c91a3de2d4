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

#ifdef __EMSCRIPTEN__
// The web build's standard output (stream 1) and error (2): one whole line,
// without its line break, to JavaScript.
void writeStandardLine(int stream, const char* text, size_t length);
#endif

// The web build for pages that are not cross-origin isolated has one thread:
// there the search thread is a fiber that takes turns with the command loop.
// The search gives the command loop its turn at its poll (yieldToCommands),
// at most every few milliseconds, so "stop", "isready" and "quit" are still
// answered while it runs. Everywhere else each runs on its own thread and
// these cost nothing.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define MORVANE_ONE_THREAD 1
// Hands over to the command loop once the current turn has lasted long
// enough (or at once with `now`); returns when the search's turn comes back.
void yieldToCommands(bool now = false);
// Blocks until the command input holds a whole line or has ended.
void awaitCommandLine();
// What main returns. Its caller is gone by then (the first wait for input
// unwound it), so the status is handed to JavaScript here.
int exitStatus(int status);
#else
#define MORVANE_ONE_THREAD 0
inline void yieldToCommands(bool = false) {}
inline void awaitCommandLine() {}
inline int exitStatus(int status) { return status; }
#endif
