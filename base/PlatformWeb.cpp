// The platform layer of the WebAssembly build (see base/Platform.h): a
// browser's Web Workers or Node's worker threads share one memory as the
// engine's threads, and JavaScript hands the engine its command lines.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/threading.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>

#include "base/Platform.h"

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
  const int n = emscripten_num_logical_cores();
  return n < 1 ? 1 : n;
}

// Standard output goes to JavaScript a line at a time already; unbuffered
// here, each line leaves as soon as it is written.
void makeStandardStreamsUnbuffered() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::cout.rdbuf()->pubsetbuf(nullptr, 0);
}

namespace {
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
}

// Called from JavaScript: the end of input, which the command loop takes as
// "quit" once it has read everything before it.
extern "C" EMSCRIPTEN_KEEPALIVE void morvane_close_input() { input().close(); }
#endif
