#include <algorithm>
#include <exception>

#include "agent/SearchAgent.h"
#include "base/Output.h"
#include "base/StringUtil.h"
#include "core/Board.h"
#include "uci/Uci.h"

namespace {
// The leading integer right after the first occurrence of key, 0 if none.
int64_t longAfter(const std::string& line, const std::string& key) {
  return toLong(getValue(line, key));
}
int32_t intAfter(const std::string& line, const std::string& key) {
  return toInt(getValue(line, key));
}
}  // namespace

// "readyok" only once the table is in memory: GUIs send "isready" before the
// clock starts, so this is where its cost belongs.
void readyCommand(Uci&) {
  SearchAgent::getInstance().prepareForSearch();
  writeLine("readyok");
}

void positionCommand(Uci& uci) {
  SearchAgent& agent = SearchAgent::getInstance();
  const std::string line = uci.getCommandLine();
  if (contains(line, "position startpos moves ")) {
    agent.setPositionByMoves(getValue(line, "position startpos moves "));
  } else if (contains(line, "position fen ")) {
    const std::string rest = getValue(line, "position fen ");
    // " moves" may end the line: an empty move list.
    size_t movesAt = rest.find(" moves ");
    if (movesAt == std::string::npos && rest.size() >= 6 && rest.compare(rest.size() - 6, 6, " moves") == 0)
      movesAt = rest.size() - 6;
    // The moves of a refused FEN belong to its position, not to the one kept.
    if (agent.setPosition(rest.substr(0, movesAt)) && movesAt != std::string::npos)
      agent.playMoves(rest.substr(std::min(movesAt + 7, rest.size())));
  } else if (contains(line, "position startpos")) {
    agent.setInitialPosition();
  }
}

void goCommand(Uci& uci) {
  SearchAgent& agent = SearchAgent::getInstance();
  const std::string line = uci.getCommandLine();
  if (contains(line, "wtime")) {
    agent.go.mode = TIME_CONTROL;
    agent.go.whiteTime = longAfter(line, "wtime ");
    agent.go.whiteIncrement = longAfter(line, "winc ");
    agent.go.blackTime = longAfter(line, "btime ");
    agent.go.blackIncrement = longAfter(line, "binc ");
    agent.go.movesToGo = intAfter(line, "movestogo ");
  } else if (contains(line, "go depth")) {
    agent.go.mode = FIXED_DEPTH;
    agent.go.depth = intAfter(line, "go depth ");
  } else if (contains(line, "go movestogo")) {
    agent.go.mode = MOVES_TO_GO;
    agent.go.movesToGo = intAfter(line, "go movestogo ");
  } else if (contains(line, "go movetime")) {
    agent.go.mode = MOVE_TIME;
    agent.go.moveTime = longAfter(line, "go movetime ");
  } else if (contains(line, "go infinite")) {
    agent.go.mode = INFINITE_SEARCH;
  } else if (contains(line, "go searchmoves")) {
    agent.go.mode = SEARCH_MOVES;
  } else {
    agent.go.mode = FIXED_DEPTH;
    agent.go.depth = 1;
  }
  agent.startSearch();
}

void setOptionCommand(Uci& uci) {
  SearchAgent& agent = SearchAgent::getInstance();
  std::string name;
  try {
    const std::string line = uci.getCommandLine();
    name = getValueBetween(line, "setoption name ", " value");
    const std::string value = getValue(line, "value ");
    for (UciOption* option : uci.getOptions()) {
      if (option->getName() == name) option->setValue(value);
    }
  } catch (const std::exception& e) {
    writeLine(std::string("Exception(Uci): ") + e.what());
  }
  if (name == "Clear Hash") {
    agent.clearHashTable();
  } else if (name == HASH_OPTION.name) {
    agent.resizeHashTable(toInt(uci.getOption(HASH_OPTION.name).getValue()));
  }
}

void newGameCommand(Uci&) { SearchAgent::getInstance().newGame(); }

void stopCommand(Uci&) { SearchAgent::getInstance().stopSearch(); }

void perftCommand(Uci& uci) {
  SearchAgent& agent = SearchAgent::getInstance();
  const std::string line = uci.getCommandLine();
  agent.perftDepth = intAfter(line, "perft ");
  agent.doPerft();
}

void testCommand(Uci&) {
  Board a;
  // The heading reads "teste" on purpose: it is the engine's own text, kept
  // as it has always been written.
  writeLine("teste -----------------------------");
  Board b(a);
  a.applyMoves("c2c4 h7h6 g1f3 g7g6 e2e4 f7f6 f3h4 e7e6 h4g6 d7d6 g6h8 c7c6 d2d4 b7b6 b1c3 a7a6 d1h5");
  Board c;
  c.applyMoves("e2e4 h7h6 d2d4 g7g6 b1c3 f7f6 d1g4 e7e6 g4g6");
  a.selfTest();
  b.selfTest();
  c.selfTest();
  Board d;
  d.loadFromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  d.selfTest();
}
