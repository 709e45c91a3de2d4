#include "base/Output.h"

#include <cstdio>
#include <mutex>

#include "base/Platform.h"

namespace {
std::mutex outputMutex;
std::string* captured = nullptr;
// Reused under the lock and reserved before main, so writing a search's
// reports allocates nothing.
std::string lineBuffer = [] {
  std::string b;
  b.reserve(16384);
  return b;
}();
}  // namespace

// One fwrite per line keeps a line contiguous even if someone else writes to
// the stream; the lock keeps our two threads in order.
void writeLine(std::string_view line) {
  std::lock_guard<std::mutex> lock(outputMutex);
  if (captured != nullptr) {
    captured->append(line);
    captured->push_back('\n');
    return;
  }
#ifdef __EMSCRIPTEN__
  writeStandardLine(1, line.data(), line.size());
#else
  lineBuffer.assign(line);
  lineBuffer.push_back('\n');
  std::fwrite(lineBuffer.data(), 1, lineBuffer.size(), stdout);
  std::fflush(stdout);
#endif
}

void captureOutput(std::string* sink) {
  std::lock_guard<std::mutex> lock(outputMutex);
  captured = sink;
}

void writeErrorLine(std::string_view line) {
  std::lock_guard<std::mutex> lock(outputMutex);
#ifdef __EMSCRIPTEN__
  writeStandardLine(2, line.data(), line.size());
#else
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
#endif
}
