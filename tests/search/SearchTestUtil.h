#pragma once
// Shared set-up for the search tests: positions from FEN, moves by their
// text, and a search run in-process with its output collected.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/Output.h"
#include "common/TestBoards.h"
#include "core/Board.h"
#include "search/SimplePVSearch.h"

// The tests' view inside a search: the node counter, which they reset and
// read around single node searches, and the killers and history they set up.
struct SearchProbe {
#define MORVANE_PROBE(step)                                                                        \
  template <typename... Args> static decltype(auto) step(SimplePVSearch& search, Args&&... args) { \
    return search.step(std::forward<Args>(args)...);                                               \
  }
  MORVANE_PROBE(iterativeDeepening)
  MORVANE_PROBE(pvSearch)
  MORVANE_PROBE(zwSearch)
  MORVANE_PROBE(qSearch)
  MORVANE_PROBE(extensionAndReduction)
  MORVANE_PROBE(stopRequested)
  MORVANE_PROBE(reportIteration)
#undef MORVANE_PROBE
  static void updatePv(PrincipalVariation& line, const PrincipalVariation& child, const Move& move) {
    SimplePVSearch::updatePv(line, child, move);
  }
  static uint64_t& nodes(SimplePVSearch& search) { return search.nodes; }
  static MoveHistory& history(SimplePVSearch& search) { return search.moveHistory; }
};

namespace search_test {

// A report as the tests keep it: the record, with its line copied out.
struct RecordedReport {
  SearchReport report;
  std::vector<Move> line;
};

// Collects every report of the searches it is given to.
struct ReportLog {
  std::vector<RecordedReport> reports;
  static void record(const SearchReport& r, void* self) {
    RecordedReport kept{r, {}};
    if (r.line != nullptr) kept.line.assign(r.line, r.line + r.lineLength);
    kept.report.line = nullptr;
    static_cast<ReportLog*>(self)->reports.push_back(kept);
  }
  ReportSink sink() { return {&ReportLog::record, this}; }
  // The last report of a kind, or nullptr.
  const RecordedReport* last(ReportKind kind) const {
    for (auto it = reports.rbegin(); it != reports.rend(); ++it)
      if (it->report.kind == kind) return &*it;
    return nullptr;
  }
  std::vector<ReportKind> kinds() const {
    std::vector<ReportKind> out;
    for (const RecordedReport& r : reports) out.push_back(r.report.kind);
    return out;
  }
};

}  // namespace search_test

namespace search_test {

// The generator's record of a move given in coordinate text: the move with
// the kind it wrote and no score yet.
inline ScoredMove findMove(const Board& board, const std::string& text) {
  return generatedMove<ScoredMove>(board, text);
}

// A bare record for moves the generators would not write here.
inline ScoredMove rawMove(Square from, Square to, Piece promo = EMPTY,
                          MoveType type = TYPE_UNCLASSIFIED) {
  return ScoredMove{Move{from, to, promo}, type, 0};
}

// What a search is given, owned by the test: its own table, stop flag and
// position, in a 16 MB table unless told otherwise.
struct SearchSetup {
  explicit SearchSetup(const Board& board = Board(), int64_t tableMegabytes = 16)
      : table(tableMegabytes), position(board) {}
  SearchSetup(const SearchSetup&) = delete;
  SearchSetup& operator=(const SearchSetup&) = delete;
  SearchContext context() {
    SearchContext c;
    c.table = &table;
    c.searching = &searching;
    c.position = &position;
    c.reports = log.sink();
    c.lines = lines.data();
    c.lineCapacity = MAX_MULTI_PV;
    return c;
  }
  ReportLog log;
  // Room for the lines of a search for several, as the agent keeps it.
  std::vector<PrincipalVariation> lines = std::vector<PrincipalVariation>(MAX_MULTI_PV);
  TranspositionTable table;
  std::atomic<bool> searching{true};
  Board position;
};

// The move a table entry holds.
inline Move storedMoveOf(const TranspositionTable::HashEntry* entry) {
  return static_cast<ScoredMove>(entry->move).move;
}

// A search object over a setup of its own, ready to be called node by node.
struct NodeFixture : ::testing::Test {
  // The entry the table holds for a position, or null.
  const TranspositionTable::HashEntry* entryOf(const Board& board) const {
    return setup.table.probe(board.getKey());
  }
  uint64_t& nodes() { return SearchProbe::nodes(search); }
  MoveHistory& history() { return SearchProbe::history(search); }

  SearchSetup setup;
  SimplePVSearch search{setup.context()};
  // The same evaluation the search makes: it is a pure function.
  Evaluator evaluator;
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
  std::vector<RecordedReport> reports;
  uint64_t nodes = 0;
  Move best = EMPTY_MOVE;
  int32_t score = 0;
  // The stop flag once the search returned: a finished search clears it.
  bool searchingAfter = true;
};

// A fixed-depth search from an empty table, the way a "go depth" runs it,
// for the best `lines` lines.
inline SearchRun runFixedDepth(const std::string& fen, int32_t depth, int32_t lines = 1,
                               bool showWdl = false, int64_t tableMegabytes = 16) {
  SearchSetup setup(fromFen(fen), tableMegabytes);
  SearchRun run;
  {
    SimplePVSearch search(setup.context());
    search.setLimits({.untimed = true, .maxDepth = depth, .multiPv = lines, .showWdl = showWdl});
    const SearchResult result = search.search();
    run.nodes = result.nodes;
    run.best = result.bestMove;
    run.score = result.score;
    run.searchingAfter = setup.searching.load();
  }
  run.reports = setup.log.reports;
  return run;
}

}  // namespace search_test
