#include <cstdio>
#include <iostream>

#include "agent/SearchAgent.h"
#include "base/Output.h"
#include "core/Board.h"
#include "uci/Uci.h"

int main() {
  std::setvbuf(stdin, nullptr, _IONBF, 0);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::cout.rdbuf()->pubsetbuf(nullptr, 0);
  std::cin.rdbuf()->pubsetbuf(nullptr, 0);

  initCore();
  SearchAgent& agent = SearchAgent::getInstance();
  Uci& uci = Uci::getInstance();
  uci.setOptions(defaultOptions());
  writeLine(BANNER);

  for (;;) {
    const int32_t code = uci.readCommand(std::cin);
    uci.execute();
    if (code == CMD_QUIT) break;
  }

  uci.clearOptions();
  agent.shutdown();
  return 0;
}
