// The search driver: reports, move text, line copying, whole searches
// from positions with known answers, depth limits and the infinite mode.
#include <atomic>
#include <chrono>
#include <iterator>
#include <thread>

#include "common/BenchSignature.h"
#include "search/BenchPositions.h"
#include "tests/search/SearchTestUtil.h"

using namespace search_test;

TEST(Driver, UpdatePvPutsTheMoveBeforeTheChildLine) {
  PrincipalVariation child;
  clearLine(child);
  child.length = 2;
  child.moves[0] = Move{E7, E5, EMPTY};
  child.moves[1] = Move{G1, F3, EMPTY};
  PrincipalVariation line;
  clearLine(line);
  line.length = 7;
  const Move move{E2, E4, EMPTY};
  SearchProbe::updatePv(line, child, move);
  ASSERT_EQ(line.length, 3);
  EXPECT_TRUE(sameMove(line.moves[0], move));
  EXPECT_TRUE(sameMove(line.moves[1], child.moves[0]));
  EXPECT_TRUE(sameMove(line.moves[2], child.moves[1]));
  // An empty child gives a line of one move; a full child is never overrun.
  child.length = 0;
  SearchProbe::updatePv(line, child, move);
  EXPECT_EQ(line.length, 1);
  child.length = MAX_PLY + 1;
  SearchProbe::updatePv(line, child, move);
  EXPECT_EQ(line.length, MAX_PLY + 1);
}

// An accepted iteration is three records: its depth, its line with the
// score, its figures; a score past the mate threshold is reported as moves
// to the mate.
TEST(Driver, ScoreKindsAndIterationRecords) {
  struct Case {
    int32_t score;
    ScoreKind kind;
    int32_t reported;
  };
  const Case cases[] = {
      {19999, ScoreKind::MATE, 1},           {19998, ScoreKind::MATE, 1},
      {19997, ScoreKind::MATE, 2},           {-19998, ScoreKind::MATE, -1},
      {-19996, ScoreKind::MATE, -2},         {-19999, ScoreKind::MATE, 0},
      {19700, ScoreKind::CENTIPAWNS, 19700}, {-19700, ScoreKind::CENTIPAWNS, -19700},
      {19701, ScoreKind::MATE, 150},         {0, ScoreKind::CENTIPAWNS, 0},
      {-35, ScoreKind::CENTIPAWNS, -35},
  };
  SearchSetup setup;
  SimplePVSearch search(setup.context());
  SearchProbe::nodes(search) = 5000;
  PrincipalVariation line;
  clearLine(line);
  line.length = 2;
  line.moves[0] = Move{E2, E4, EMPTY};
  line.moves[1] = Move{E7, E5, EMPTY};
  for (const Case& c : cases) {
    setup.log.reports.clear();
    SearchProbe::reportIteration(search, line, line.moves[0], c.score, 700, 12, 9);
    const std::vector<ReportKind> kinds = {ReportKind::DEPTH, ReportKind::LINE, ReportKind::STATISTICS};
    ASSERT_EQ(setup.log.kinds(), kinds) << c.score;
    EXPECT_EQ(setup.log.reports[0].report.depth, 9);
    const RecordedReport& reported = setup.log.reports[1];
    EXPECT_EQ(reported.report.depth, 9);
    EXPECT_EQ(reported.report.scoreKind, c.kind) << c.score;
    EXPECT_EQ(reported.report.score, c.reported) << c.score;
    ASSERT_EQ(reported.line.size(), 2u);
    EXPECT_EQ(moveText(reported.line[0]) + " " + moveText(reported.line[1]), "e2e4 e7e5");
    for (const RecordedReport* r : {&setup.log.reports[1], &setup.log.reports[2]}) {
      EXPECT_EQ(r->report.timeMs, 700);
      EXPECT_EQ(r->report.nodes, 5000u);
      EXPECT_EQ(r->report.nps, 7142u);
    }
    EXPECT_EQ(setup.log.reports[2].report.hashfull, 12);
  }
}

// Nothing is reported without a move or without a line.
TEST(Driver, InfoNeedsAMoveALineAndOutput) {
  SearchSetup setup;
  SimplePVSearch search(setup.context());
  SearchProbe::nodes(search) = 9000;
  PrincipalVariation line;
  clearLine(line);
  line.length = 1;
  line.moves[0] = Move{E2, E4, EMPTY};
  SearchProbe::reportIteration(search, line, EMPTY_MOVE, 0, 5, 0, 1);
  PrincipalVariation empty;
  clearLine(empty);
  SearchProbe::reportIteration(search, empty, line.moves[0], 0, 5, 0, 1);
  EXPECT_TRUE(setup.log.reports.empty());
}

// One iteration reports three records and the move; a depth below 1 still
// searches one ply, so no move means no legal move.
TEST(Driver, DepthOneAndBelowSearchOnePly) {
  for (int32_t depth : {1, 0, -1, -5, INT32_MIN}) {
    SCOPED_TRACE(depth);
    const SearchRun run = runFixedDepth(START_FEN, depth);
    ASSERT_EQ(run.reports.size(), 4u);
    EXPECT_EQ(run.reports[0].report.kind, ReportKind::DEPTH);
    EXPECT_EQ(run.reports[0].report.depth, 1);
    EXPECT_EQ(run.reports[1].report.kind, ReportKind::LINE);
    EXPECT_EQ(run.reports[1].report.scoreKind, ScoreKind::CENTIPAWNS);
    EXPECT_FALSE(run.reports[1].line.empty());
    EXPECT_EQ(run.reports[2].report.kind, ReportKind::STATISTICS);
    EXPECT_EQ(run.reports[3].report.kind, ReportKind::BEST_MOVE);
    EXPECT_NE(run.reports[3].report.move.from, SQUARE_NONE);
    EXPECT_FALSE(run.searchingAfter);
  }
}

TEST(Driver, KnownResults) {
  struct Case {
    const char* fen;
    int32_t depth;
    ScoreKind kind;    // of the last line
    int32_t mate;      // moves to the mate, for a mate
    const char* best;  // the best move's text starts with it
  };
  const Case cases[] = {
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 2, ScoreKind::MATE, 1, "a1a8"},
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 5, ScoreKind::MATE, 1, "a1a8"},
      // every black move allows Qg7 mate
      {"7k/p4Q2/6K1/8/8/8/8/8 b - - 0 1", 3, ScoreKind::MATE, -1, "a7a"},
      // only the knight promotion mates (it checks from f1; the bishops hold
      // g1, g2 and h1)
      {"k7/8/8/2b5/4b3/6PP/5p1K/8 b - - 0 1", 3, ScoreKind::MATE, 1, "f2f1n"},
      // a free queen
      {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", 4, ScoreKind::CENTIPAWNS, 0, "e4d5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    const SearchRun run = runFixedDepth(c.fen, c.depth);
    ASSERT_GE(run.reports.size(), 4u);
    const SearchReport& last = run.reports[run.reports.size() - 3].report;
    EXPECT_EQ(last.kind, ReportKind::LINE);
    EXPECT_EQ(last.depth, c.depth);
    EXPECT_EQ(last.scoreKind, c.kind);
    if (c.kind == ScoreKind::MATE) {
      EXPECT_EQ(last.score, c.mate);
    }
    EXPECT_EQ(run.reports.back().report.kind, ReportKind::BEST_MOVE);
    EXPECT_TRUE(startsWith(moveText(run.reports.back().report.move), c.best))
        << moveText(run.reports.back().report.move);
  }
}

namespace {
bool onlyNoMove(const std::vector<RecordedReport>& reports) {
  return reports.size() == 1 && reports[0].report.kind == ReportKind::BEST_MOVE &&
         reports[0].report.move.from == SQUARE_NONE;
}
}  // namespace

TEST(Driver, NoLegalMoveGivesOnlyBestmoveNone) {
  struct Case {
    const char* fen;
    int32_t depth;
  };
  const char* mated = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";
  const char* stalemate = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
  const Case cases[] = {
      {mated, 3},    {stalemate, 3},          {mated, 0},         {stalemate, -5},
      {mated, 1000}, {stalemate, 2147483647}, {mated, INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " depth " + std::to_string(c.depth));
    EXPECT_TRUE(onlyNoMove(runFixedDepth(c.fen, c.depth).reports));
  }
  // A timed search the same way.
  for (const char* fen : {mated, stalemate}) {
    SearchSetup setup(fromFen(fen));
    SimplePVSearch search(setup.context());
    search.setLimits({.untimed = false, .searchTime = 1000});
    search.search();
    EXPECT_TRUE(onlyNoMove(setup.log.reports)) << fen;
  }
}

// The reported rate is the reported nodes over the reported milliseconds.
TEST(Driver, NodesPerSecondOfARealSearch) {
  const SearchRun run = runFixedDepth(START_FEN, 6);
  int checked = 0;
  for (const RecordedReport& r : run.reports) {
    if (r.report.kind != ReportKind::STATISTICS) continue;
    EXPECT_EQ(r.report.nps,
              r.report.nodes * 1000 / static_cast<uint64_t>(std::max<int64_t>(r.report.timeMs, 1)));
    ++checked;
  }
  EXPECT_EQ(checked, 6);
}

TEST(Driver, HugeDepthIsClampedAndStopsOnRequest) {
  SearchSetup setup(fromFen("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"));
  SimplePVSearch search(setup.context());
  search.setLimits({.maxDepth = 2147483647});
  std::thread stopper([&setup] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    endSearch(setup.searching);
  });
  search.search();
  stopper.join();
  ASSERT_FALSE(setup.log.reports.empty());
  EXPECT_EQ(setup.log.reports.back().report.kind, ReportKind::BEST_MOVE);
  EXPECT_NE(setup.log.reports.back().report.move.from, SQUARE_NONE);
}

TEST(Driver, InfiniteSearchWaitsForStopBeforeBestmove) {
  // No legal move: the 80 iterations end at once, then the search waits.
  SearchSetup setup(fromFen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"));
  std::atomic<bool> returned{false};
  std::thread runner([&setup, &returned] {
    SimplePVSearch search(setup.context());
    search.setLimits({.infinite = true});
    search.search();
    returned.store(true);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(returned.load());
  endSearch(setup.searching);
  runner.join();
  EXPECT_TRUE(onlyNoMove(setup.log.reports));
}

// The bench positions' node counts from a cleared table: any change to the
// search, the ordering or the evaluation shows here. Same on every build;
// the "bench" command prints the same total.
TEST(Driver, BenchSignature) {
  // The move each position's search chooses, in the list's order.
  const char* const bests[] = {"b1c3", "b1c3", "e2a6", "b4f4", "c3d5", "d1d8"};
  ASSERT_EQ(std::size(bests), std::size(BENCH_POSITIONS));
  uint64_t total = 0;
  std::string found;
  for (size_t i = 0; i < std::size(BENCH_POSITIONS); ++i) {
    const BenchPosition& p = BENCH_POSITIONS[i];
    const SearchRun run = runFixedDepth(p.fen, p.depth, 1, false, BENCH_HASH_MB);
    total += run.nodes;
    found += moveText(run.best) + " ";
    EXPECT_EQ(moveText(run.best), bests[i]) << p.fen;
  }
  EXPECT_EQ(total, BENCH_SIGNATURE) << found;
}
