#include "agent/SearchAgent.h"
#include "base/Output.h"
#include "base/Platform.h"
#include "core/Board.h"
#include "uci/Uci.h"

int main() {
  makeStandardStreamsUnbuffered();

  initCore();
  SearchAgent& agent = SearchAgent::getInstance();
  Uci& uci = Uci::getInstance();
  uci.setOptions(defaultOptions());
  writeLine(BANNER);
  // While the GUI sets up, or a bot sends its first "go".
  agent.prepareInBackground();

  for (;;) {
    // Where the one-threaded web build lets the search run (a no-op elsewhere).
    awaitCommandLine();
    uci.readCommand(commandInput());
    uci.execute();
    if (uci.quitRequested()) break;
  }

  uci.clearOptions();
  agent.shutdown();
  return exitStatus(0);
}
