#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "agent/SearchAgent.h"
#include "base/Output.h"
#include "base/StringUtil.h"
#include "core/Board.h"
#include "core/MoveGen.h"
#include "core/ProtocolMove.h"
#include "core/SelfTest.h"
#include "search/BenchPositions.h"
#include "uci/Uci.h"

namespace {
// The leading integer right after the first occurrence of key, 0 if none.
int32_t intAfter(const std::string& line, const std::string& key) { return toInt(getValue(line, key)); }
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
    if (movesAt == std::string::npos && rest.size() >= 6 &&
        rest.compare(rest.size() - 6, 6, " moves") == 0)
      movesAt = rest.size() - 6;
    // The moves of a refused FEN belong to its position, not to the one kept.
    if (agent.setPosition(rest.substr(0, movesAt)) && movesAt != std::string::npos)
      agent.playMoves(rest.substr(std::min(movesAt + 7, rest.size())));
  } else if (contains(line, "position startpos")) {
    agent.setInitialPosition();
  }
}

namespace {
// The words that start a limit of "go"; anything else is a value or skipped.
bool isGoKeyword(std::string_view word) {
  static constexpr std::string_view KEYWORDS[] = {"depth",     "nodes",    "mate",   "movetime",
                                                  "wtime",     "btime",    "winc",   "binc",
                                                  "movestogo", "infinite", "ponder", "searchmoves"};
  for (std::string_view k : KEYWORDS)
    if (word == k) return true;
  return false;
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at <= line.size()) {
    const size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) out.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// The legal moves of `board` among the tokens, each once.
MoveList legalMovesNamed(const Board& position, const std::vector<std::string>& tokens) {
  Board board = position;
  MoveList generated;
  const Color side = board.sideToMove();
  if (isInCheck(board, side)) generateEvasions(board, side, generated);
  else generateAllMoves(board, side, generated);
  MoveList named;
  for (const std::string& token : tokens) {
    const std::optional<Move> move = moveFromProtocol(board, token);
    if (!move) continue;
    for (uint64_t i = 0; i < generated.size; ++i) {
      if (!sameMove(generated.moves[i], *move)) continue;
      MoveBackup backup;
      board.doMove(*move, backup);
      const bool legal = !isLastMoveIllegal(board);
      board.undoMove(backup);
      bool listed = false;
      for (uint64_t k = 0; k < named.size; ++k) listed = listed || sameMove(named.moves[k], *move);
      if (legal && !listed) named.add(move->from, move->to, move->promotionPiece, TYPE_UNCLASSIFIED);
      break;
    }
  }
  return named;
}
}  // namespace

// Every limit the line names, token by token; a value is the number right
// after its keyword (0 when there is none), the first one of a keyword
// counts, and words that are no limit are skipped. The form of a line with
// one limit decides the time rule and the depth when none is named.
void goCommand(Uci& uci) {
  SearchAgent& agent = SearchAgent::getInstance();
  const std::vector<std::string> tokens = words(uci.getCommandLine());
  GoLimits go;
  bool clock = false, seen[12] = {};
  bool hasMovesToGo = false, hasSearchMoves = false;
  std::vector<std::string> moveTokens;
  for (size_t i = 1; i < tokens.size(); ++i) {
    const std::string& word = tokens[i];
    if (!isGoKeyword(word)) continue;
    if (word == "infinite") {
      go.infinite = true;
      continue;
    }
    if (word == "ponder") {
      go.ponder = true;
      continue;
    }
    if (word == "searchmoves") {
      hasSearchMoves = true;
      while (i + 1 < tokens.size() && !isGoKeyword(tokens[i + 1])) moveTokens.push_back(tokens[++i]);
      continue;
    }
    const std::string value = i + 1 < tokens.size() && !isGoKeyword(tokens[i + 1]) ? tokens[++i] : "";
    static constexpr std::string_view VALUED[] = {"depth", "nodes", "mate", "movetime", "wtime",
                                                  "btime", "winc",  "binc", "movestogo"};
    size_t k = 0;
    while (VALUED[k] != word) ++k;
    if (seen[k]) continue;
    seen[k] = true;
    if (word == "depth") {
      go.hasDepth = true;
      go.depth = toInt(value);
    } else if (word == "nodes") go.nodes = static_cast<uint64_t>(std::max<int64_t>(toLong(value), 1));
    else if (word == "mate") go.mate = std::max(toInt(value), 1);
    else if (word == "movetime") {
      go.hasMoveTime = true;
      go.moveTime = toLong(value);
    } else if (word == "wtime") {
      clock = true;
      go.whiteTime = toLong(value);
    } else if (word == "btime") go.blackTime = toLong(value);
    else if (word == "winc") go.whiteIncrement = toLong(value);
    else if (word == "binc") go.blackIncrement = toLong(value);
    else {
      hasMovesToGo = true;
      go.movesToGo = toInt(value);
    }
  }
  // The forms the engine always had: the first of these the line names.
  if (go.infinite) go.mode = INFINITE_SEARCH;
  else if (clock) go.mode = TIME_CONTROL;
  else if (go.hasMoveTime) go.mode = MOVE_TIME;
  else if (go.hasDepth) go.mode = FIXED_DEPTH;
  else if (go.nodes != 0 || go.mate != 0) {
    go.mode = FIXED_DEPTH;
    go.depth = DEFAULT_MAX_DEPTH;
  } else if (hasMovesToGo) go.mode = MOVES_TO_GO;
  else if (hasSearchMoves) go.mode = SEARCH_MOVES;
  else {
    go.mode = FIXED_DEPTH;
    go.depth = 1;
  }
  if (go.mode == FIXED_DEPTH) go.hasDepth = false;
  if (hasSearchMoves) {
    go.searchMoves = legalMovesNamed(agent.board, moveTokens);
    if (go.searchMoves.size == 0)
      writeLine("info string searchmoves names no legal move: every move is searched");
  }
  agent.go = go;
  agent.startSearch();
}

// The value is stored as given; the option's own handler acts on it.
void setOptionCommand(Uci& uci) {
  std::string name;
  std::string value;
  try {
    const std::string line = uci.getCommandLine();
    name = getValueBetween(line, "setoption name ", " value");
    value = getValue(line, "value ");
  } catch (const std::exception& e) {
    writeLine(std::string("Exception(Uci): ") + e.what());
  }
  for (UciOption& option : uci.getOptions()) {
    if (option.getName() != name) continue;
    option.setValue(value);
    if (option.changeHandler() != nullptr) option.changeHandler()(uci, value);
  }
}

void newGameCommand(Uci&) { SearchAgent::getInstance().newGame(); }

void stopCommand(Uci&) { SearchAgent::getInstance().stopSearch(); }

void ponderHitCommand(Uci&) { SearchAgent::getInstance().ponderHit(); }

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
  selfTest(a);
  selfTest(b);
  selfTest(c);
  Board d;
  d.loadFromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  selfTest(d);
}

// One line per position, then the total: the node total is the search
// signature. Every line is an "info string", which a GUI shows as text, so
// none reads as a search's own report or as its "bestmove". Each position's
// line ends with its FEN: the scripts take the list from here. The time is
// the wall clock of the searches alone.
void benchCommand(Uci&) {
  const BenchRun run = SearchAgent::getInstance().runBench();
  if (!run.ran) return;
  uint64_t nodes = 0;
  for (size_t i = 0; i < std::size(BENCH_POSITIONS); ++i) {
    const BenchPosition& p = BENCH_POSITIONS[i];
    const BenchRun::Position& found = run.positions[i];
    nodes += found.nodes;
    writeLine("info string bench position " + std::to_string(i + 1) + " depth " +
              std::to_string(p.depth) + " nodes " + std::to_string(found.nodes) + " move " +
              moveText(found.best) + " fen " + p.fen);
  }
  const int64_t us = std::max<int64_t>(run.searchUs, 1);
  writeLine("info string bench nodes " + std::to_string(nodes) + " time " + std::to_string(us / 1000) +
            " nps " + std::to_string(nodes * 1000000 / static_cast<uint64_t>(us)));
}
