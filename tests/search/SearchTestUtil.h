#pragma once
// Shared set-up for the search tests: positions from FEN, moves by their
// text, and a search run in-process with its output collected.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "agent/SearchAgent.h"
#include "base/Output.h"
#include "common/TestBoards.h"
#include "core/Board.h"
#include "search/SimplePVSearch.h"

namespace search_test {

using Move = MoveIterator::Move;

// The generator's record of a move given in coordinate text.
inline Move findMove(const Board& board, const std::string& text) {
  MoveIterator::MoveList list;
  list.size = 0;
  board.generateAllMoves(board.sideToMove, list);
  for (uint64_t i = 0; i < list.size; ++i)
    if (SimplePVSearch::moveToString(list.moves[i]) == text) return list.moves[i];
  ADD_FAILURE() << "no move " << text;
  return EMPTY_MOVE;
}

// A bare record for moves the generators would not write here.
inline Move rawMove(int32_t from, int32_t to, int32_t promo = EMPTY, MoveType type = TYPE_NORMAL) {
  return Move{from, to, promo, 0, type};
}

// The one agent, with a small table so the tests start quickly.
inline SearchAgent& testAgent() {
  SearchAgent& agent = SearchAgent::getInstance();
  static bool resized = false;
  if (!resized) {
    agent.resizeHashTable(16);
    resized = true;
  }
  return agent;
}

// A search object over the test agent and a cleared table, ready to be
// called node by node.
struct NodeFixture : ::testing::Test {
  void SetUp() override {
    agent.waitForSearch();
    agent.hashTable->clear();
    agent.searching.store(true);
  }
  void TearDown() override { agent.searching.store(false); }
  // The entry the table holds for a position, or null.
  const HashTable::HashEntry* entryOf(const Board& board) const {
    return agent.hashTable->probe(board.getKey());
  }
  SearchAgent& agent = testAgent();
  SimplePVSearch search{agent.searchContext()};
  PrincipalVariation line{};
};

inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline bool startsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

struct SearchRun {
  std::vector<std::string> lines;
  uint64_t nodes = 0;
  Move best = EMPTY_MOVE;
  int32_t score = 0;
};

// A fixed-depth search from a cleared table, the way a "go depth" runs it.
inline SearchRun runFixedDepth(const std::string& fen, int32_t depth, bool clearTable = true) {
  SearchAgent& agent = testAgent();
  agent.waitForSearch();
  if (clearTable) agent.hashTable->clear();
  agent.searchBoard = fromFen(fen);
  agent.searching.store(true);
  SearchRun run;
  std::string out;
  {
    SimplePVSearch search(agent.searchContext());
    search.fixedDepth = true;
    search.maxDepth = depth;
    captureOutput(&out);
    search.search();
    captureOutput(nullptr);
    run.nodes = search.nodes;
    run.best = search.bestMove;
    run.score = search.getScore();
  }
  run.lines = splitLines(out);
  return run;
}

}  // namespace search_test
