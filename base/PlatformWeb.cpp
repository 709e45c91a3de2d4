// The platform layer of the WebAssembly builds (see base/Platform.h), and
// JavaScript hands the engine its command lines in both. In the threaded
// build a browser's Web Workers or Node's worker threads share one memory as
// the engine's threads. The one-threaded build, for pages that cannot have
// shared memory, runs the search thread as a fiber (emscripten's, over
// Asyncify) that takes turns with the command loop on the one thread.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#ifdef __EMSCRIPTEN_PTHREADS__
#include <emscripten/threading.h>

#include <condition_variable>
#include <mutex>
#else
#include <emscripten/fiber.h>

#include <memory>
#include <new>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

#include "base/Platform.h"

// base/PlatformWeb.js: a whole line to the page or Node, NUL bytes and all
// (emscripten's own standard output would end the line at a NUL), and in the
// one-threaded build the two waits for the host's event loop.
extern "C" void morvane_write_line(int stream, const char* text, size_t length);
#if MORVANE_ONE_THREAD
extern "C" void morvane_host_turn();
extern "C" void morvane_wait_for_input();
extern "C" void morvane_input_arrived();
extern "C" void morvane_exit(int status);
#endif

void writeStandardLine(int stream, const char* text, size_t length) {
  morvane_write_line(stream, text, length);
}

// A page or Node measures time on its wall clock only: no processor time of
// the process exists there. emscripten_get_now is one clock for every
// thread (each worker's is corrected to the main one's), so readings taken
// on the command thread and the search thread compare.
int64_t wallClockUs() { return static_cast<int64_t>(emscripten_get_now() * 1000.0); }
int64_t processTimeUs() { return wallClockUs(); }

namespace {
// Every slot of the table is 32 bytes and aligned to its size; a cache line
// apiece suits the prefetch as on the other systems.
constexpr size_t TABLE_ALIGNMENT = 64;
}  // namespace

// WebAssembly memory only grows: the table comes from the heap, which grows
// up to the build's limit or what the browser grants, and reads as zero
// once cleared here. Null when the heap cannot grow that far.
void* mapZeroedPages(size_t bytes) {
  const size_t rounded = (bytes + TABLE_ALIGNMENT - 1) / TABLE_ALIGNMENT * TABLE_ALIGNMENT;
  if (rounded < bytes) return nullptr;
  void* pages = std::aligned_alloc(TABLE_ALIGNMENT, rounded);
  if (pages != nullptr) std::memset(pages, 0, rounded);
  return pages;
}

// Memory the heap has handed out is already in use: nothing to bring in.
void populatePages(void*, size_t) {}

bool zeroPages(void* pages, size_t bytes) {
  if (pages != nullptr) std::memset(pages, 0, bytes);
  return true;
}

void unmapPages(void* pages, size_t) { std::free(pages); }

// The browser's navigator.hardwareConcurrency, or Node's processor count.
int32_t processorCount() {
#ifdef __EMSCRIPTEN_PTHREADS__
  const int n = emscripten_num_logical_cores();
#else
  // The same count, asked directly: emscripten's comes with its threads only.
  const int n = EM_ASM_INT({
    if (typeof navigator != 'undefined' && navigator.hardwareConcurrency)
      return navigator.hardwareConcurrency;
    return typeof require == 'function' ? require('os').cpus().length : 1;
  });
#endif
  return n < 1 ? 1 : n;
}

// Standard output goes to JavaScript a line at a time already; unbuffered
// here, each line leaves as soon as it is written.
void makeStandardStreamsUnbuffered() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::cout.rdbuf()->pubsetbuf(nullptr, 0);
}

namespace {
#ifdef __EMSCRIPTEN_PTHREADS__
// The command text JavaScript has handed over and the command loop has not
// read yet. The loop blocks in underflow until text arrives or the input is
// closed, exactly as it blocks reading a pipe.
class JavaScriptInput : public std::streambuf {
 public:
  void append(const char* text, size_t length) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (closed) return;
      pending.append(text, length);
    }
    arrived.notify_one();
  }
  void close() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      closed = true;
    }
    arrived.notify_one();
  }

 protected:
  int_type underflow() override {
    std::unique_lock<std::mutex> lock(mutex);
    arrived.wait(lock, [this] { return !pending.empty() || closed; });
    if (pending.empty()) return traits_type::eof();
    reading.swap(pending);
    pending.clear();
    setg(reading.data(), reading.data(), reading.data() + reading.size());
    return traits_type::to_int_type(reading[0]);
  }

 private:
  std::mutex mutex;
  std::condition_variable arrived;
  std::string pending;
  // What the stream reads from now; only the command loop touches it.
  std::string reading;
  bool closed = false;
};
#else
// The same with one thread: JavaScript appends only while the engine waits
// (between turns), and the command loop reads a line only once
// awaitCommandLine has seen it whole, so the read never has to wait.
class JavaScriptInput : public std::streambuf {
 public:
  void append(const char* text, size_t length) {
    if (!closed) pending.append(text, length);
  }
  void close() { closed = true; }
  bool hasLine() const {
    return closed || std::memchr(gptr(), '\n', static_cast<size_t>(egptr() - gptr())) != nullptr ||
           pending.find('\n') != std::string::npos;
  }

 protected:
  int_type underflow() override {
    if (pending.empty()) return traits_type::eof();
    reading.swap(pending);
    pending.clear();
    setg(reading.data(), reading.data(), reading.data() + reading.size());
    return traits_type::to_int_type(reading[0]);
  }

 private:
  std::string pending;
  std::string reading;
  bool closed = false;
};
#endif

JavaScriptInput& input() {
  static JavaScriptInput buffer;
  return buffer;
}
}  // namespace

std::istream& commandInput() {
  static std::istream stream(&input());
  return stream;
}

// Called from JavaScript: `length` bytes of UTF-8 command text, lines ended
// by "\n" as on standard input.
extern "C" EMSCRIPTEN_KEEPALIVE void morvane_input(const char* text, size_t length) {
  input().append(text, length);
#if MORVANE_ONE_THREAD
  morvane_input_arrived();
#endif
}

// Called from JavaScript: the end of input, which the command loop takes as
// "quit" once it has read everything before it.
extern "C" EMSCRIPTEN_KEEPALIVE void morvane_close_input() {
  input().close();
#if MORVANE_ONE_THREAD
  morvane_input_arrived();
#endif
}

#if MORVANE_ONE_THREAD
namespace {
// How long the search runs before the command loop gets its turn: "stop"
// waits at most this long (plus a poll), and each turn costs a pass of the
// host's event loop, a few microseconds to a tenth of a millisecond.
constexpr int64_t TURN_US = 10000;
// Room for the locals of the frames a switch unwinds: the deepest search
// holds a few hundred node frames.
constexpr size_t THREAD_SWITCH_STACK_BYTES = size_t{1} << 20;
constexpr size_t COMMAND_SWITCH_STACK_BYTES = size_t{64} << 10;
// The compiled code takes the stack pointer to be a multiple of 16 and forms
// addresses in a frame by setting low bits of it, so on a stack 8 bytes off
// two locals share their bytes. The heap hands out blocks aligned to 8 only:
// the thread's stack is cut to 16 from a block a little larger.
constexpr size_t STACK_ALIGNMENT = 16;

// The one thread beside the command loop (the agent never has two).
struct Fiber {
  emscripten_fiber_t context;
  void* (*body)(void*) = nullptr;
  void* arg = nullptr;
  std::unique_ptr<char[]> stack;
  std::unique_ptr<char[]> switchStack;
  bool finished = false;
};

emscripten_fiber_t commandContext;
alignas(16) char commandSwitchStack[COMMAND_SWITCH_STACK_BYTES];
bool commandContextReady = false;
Fiber* thread = nullptr;
bool inThread = false;
// The thread waits for the command loop (a "go infinite" done before its
// "stop"): it gets a turn again only after new input.
bool threadIdle = false;
int64_t turnStartUs = 0;

void fiberEntry(void* arg) {
  Fiber& fiber = *static_cast<Fiber*>(arg);
  fiber.body(fiber.arg);
  fiber.finished = true;
  inThread = false;
  emscripten_fiber_swap(&fiber.context, &commandContext);
}

// The command loop's side: runs the thread until it yields or ends.
void runThreadTurn() {
  threadIdle = false;
  inThread = true;
  turnStartUs = wallClockUs();
  emscripten_fiber_swap(&commandContext, &thread->context);
}

bool threadRunnable() { return thread != nullptr && !thread->finished; }
}  // namespace

bool startThread(ThreadHandle& handle, size_t stackBytes, void* (*body)(void*), void* arg) {
  if (thread != nullptr || inThread) return false;
  if (!commandContextReady) {
    emscripten_fiber_init_from_current_context(&commandContext, commandSwitchStack,
                                               sizeof commandSwitchStack);
    commandContextReady = true;
  }
  auto fiber = std::make_unique<Fiber>();
  size_t space = stackBytes + STACK_ALIGNMENT;
  fiber->stack.reset(new (std::nothrow) char[space]);
  fiber->switchStack.reset(new (std::nothrow) char[THREAD_SWITCH_STACK_BYTES]);
  if (!fiber->stack || !fiber->switchStack) return false;
  void* stackStart = fiber->stack.get();
  const size_t usable = stackBytes / STACK_ALIGNMENT * STACK_ALIGNMENT;
  std::align(STACK_ALIGNMENT, usable, stackStart, space);
  fiber->body = body;
  fiber->arg = arg;
  emscripten_fiber_init(&fiber->context, &fiberEntry, fiber.get(), stackStart, usable,
                        fiber->switchStack.get(), THREAD_SWITCH_STACK_BYTES);
  thread = fiber.release();
  handle.native = reinterpret_cast<uintptr_t>(thread);
  return true;
}

// Whoever joins has already told the thread to end: it runs to its end now.
void joinThread(ThreadHandle& handle) {
  Fiber* fiber = reinterpret_cast<Fiber*>(handle.native);
  while (!fiber->finished) runThreadTurn();
  if (fiber == thread) thread = nullptr;
  delete fiber;
  handle.native = 0;
}

void yieldToCommands(bool now) {
  if (!inThread) return;
  if (!now && wallClockUs() - turnStartUs < TURN_US) return;
  threadIdle = now;
  inThread = false;
  emscripten_fiber_swap(&thread->context, &commandContext);
}

// Between two lines: the thread's turns, each after a pass of the host's
// event loop that brings whatever command text has been sent; with nothing
// to run, a wait for input.
void awaitCommandLine() {
  while (!input().hasLine()) {
    if (threadRunnable() && !threadIdle) {
      morvane_host_turn();
      if (input().hasLine()) break;
      runThreadTurn();
    } else {
      morvane_wait_for_input();
      threadIdle = false;
    }
  }
}

int exitStatus(int status) {
  morvane_exit(status);
  return status;
}
#endif
#endif
