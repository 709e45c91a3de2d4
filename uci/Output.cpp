#include "uci/Output.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex outputMutex;
std::string* captured = nullptr;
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
  std::string buffer;
  buffer.reserve(line.size() + 1);
  buffer.append(line);
  buffer.push_back('\n');
  std::fwrite(buffer.data(), 1, buffer.size(), stdout);
  std::fflush(stdout);
}

void captureOutput(std::string* sink) {
  std::lock_guard<std::mutex> lock(outputMutex);
  captured = sink;
}
