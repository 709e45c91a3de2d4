// Arbitrary command lines through the real handlers, in-process. Commands
// that are slow by design (deep perft, the timed self-test, huge tables) are
// kept small so every input finishes quickly; a search still running at the
// end of an input is stopped and waited for.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "agent/SearchAgent.h"
#include "base/Output.h"
#include "base/StringUtil.h"
#include "core/Board.h"
#include "uci/Uci.h"

namespace {
bool tooSlow(const std::string& line) {
  if (line.rfind("test", 0) == 0) return true;
  if (line.rfind("perft", 0) == 0) return toInt(getValue(line, "perft ")) > 3;
  if (line.rfind("setoption", 0) == 0 && contains(line, "Hash"))
    return toInt(getValue(line, "value ")) > 16;
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  static Uci& uci = []() -> Uci& {
    initCore();
    captureOutput(&sink);
    SearchAgent::getInstance().resizeHashTable(1);
    Uci& u = Uci::getInstance();
    u.setOptions(defaultOptions());
    // The program entry releases these at the end; so does the fuzzer.
    std::atexit([] { Uci::getInstance().clearOptions(); });
    return u;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (tooSlow(line)) continue;
    uci.setLine(line);
    if (uci.quitRequested()) {
      SearchAgent::getInstance().stopSearch();
      continue;
    }
    uci.execute();
  }
  SearchAgent& agent = SearchAgent::getInstance();
  agent.stopSearch();
  agent.waitForSearch();
  sink.clear();
  return 0;
}
