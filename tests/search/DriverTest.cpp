// The search driver: report lines, move text, line copying, whole searches
// from positions with known answers, depth limits and the infinite mode.
#include <atomic>
#include <chrono>
#include <thread>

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
  SimplePVSearch::updatePv(line, child, move);
  ASSERT_EQ(line.length, 3);
  EXPECT_TRUE(sameMove(line.moves[0], move));
  EXPECT_TRUE(sameMove(line.moves[1], child.moves[0]));
  EXPECT_TRUE(sameMove(line.moves[2], child.moves[1]));
  // An empty child gives a line of one move; a full child is never overrun.
  child.length = 0;
  SimplePVSearch::updatePv(line, child, move);
  EXPECT_EQ(line.length, 1);
  child.length = MAX_PLY + 1;
  SimplePVSearch::updatePv(line, child, move);
  EXPECT_EQ(line.length, MAX_PLY + 1);
}

TEST(Driver, ScoreTextAndInfoLines) {
  struct Case {
    int32_t score;
    const char* text;
  };
  const Case cases[] = {
      {19999, "mate 1"},  {19998, "mate 1"},   {19997, "mate 2"},  {-19998, "mate -1"},
      {-19996, "mate -2"}, {-19999, "mate 0"}, {19700, "cp 19700"}, {-19700, "cp -19700"},
      {19701, "mate 150"}, {0, "cp 0"},        {-35, "cp -35"},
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
    std::string out;
    captureOutput(&out);
    search.printInfo(line, line.moves[0], c.score, 700, 12, 9);
    captureOutput(nullptr);
    const auto lines = splitLines(out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "info depth 9");
    EXPECT_EQ(lines[1], std::string("info depth 9 score ") + c.text +
                            " time 700 nodes 5000 nps 7142 pv e2e4 e7e5");
    EXPECT_EQ(lines[2], "info nodes 5000 time 700 nps 7142 hashfull 12");
  }
}

// Nothing is printed without a move or without a line.
TEST(Driver, InfoNeedsAMoveALineAndOutput) {
  SearchSetup setup;
  SimplePVSearch search(setup.context());
  SearchProbe::nodes(search) = 9000;
  PrincipalVariation line;
  clearLine(line);
  line.length = 1;
  line.moves[0] = Move{E2, E4, EMPTY};
  std::string out;
  captureOutput(&out);
  search.printInfo(line, EMPTY_MOVE, 0, 5, 0, 1);
  PrincipalVariation empty;
  clearLine(empty);
  search.printInfo(empty, line.moves[0], 0, 5, 0, 1);
  captureOutput(nullptr);
  EXPECT_TRUE(out.empty());
}

// One iteration prints three lines and the move; a depth below 1 still
// searches one ply, so "(none)" means no legal move.
TEST(Driver, DepthOneAndBelowSearchOnePly) {
  for (int32_t depth : {1, 0, -1, -5, INT32_MIN}) {
    SCOPED_TRACE(depth);
    const SearchRun run = runFixedDepth(START_FEN, depth);
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_EQ(run.lines[0], "info depth 1");
    EXPECT_TRUE(startsWith(run.lines[1], "info depth 1 score cp ")) << run.lines[1];
    EXPECT_NE(run.lines[1].find(" pv "), std::string::npos);
    EXPECT_TRUE(startsWith(run.lines[2], "info nodes ")) << run.lines[2];
    EXPECT_NE(run.lines[2].find(" hashfull "), std::string::npos);
    EXPECT_TRUE(startsWith(run.lines[3], "bestmove ")) << run.lines[3];
    EXPECT_NE(run.lines[3], "bestmove (none)");
    EXPECT_FALSE(run.searchingAfter);
  }
}

TEST(Driver, KnownResults) {
  struct Case {
    const char* fen;
    int32_t depth;
    const char* score;  // in the last principal-variation line
    const char* best;
  };
  const Case cases[] = {
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 2, " score mate 1 ", "bestmove a1a8"},
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 5, " score mate 1 ", "bestmove a1a8"},
      // every black move allows Qg7 mate
      {"7k/p4Q2/6K1/8/8/8/8/8 b - - 0 1", 3, " score mate -1 ", "bestmove a7a"},
      // only the knight promotion mates (it checks from f1; the bishops hold
      // g1, g2 and h1)
      {"k7/8/8/2b5/4b3/6PP/5p1K/8 b - - 0 1", 3, " score mate 1 ", "bestmove f2f1n"},
      // a free queen
      {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", 4, " score cp ", "bestmove e4d5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    const SearchRun run = runFixedDepth(c.fen, c.depth);
    ASSERT_GE(run.lines.size(), 4u);
    EXPECT_EQ(run.lines[run.lines.size() - 4], "info depth " + std::to_string(c.depth));
    EXPECT_NE(run.lines[run.lines.size() - 3].find(c.score), std::string::npos)
        << run.lines[run.lines.size() - 3];
    EXPECT_TRUE(startsWith(run.lines.back(), c.best)) << run.lines.back();
  }
}

TEST(Driver, NoLegalMoveGivesOnlyBestmoveNone) {
  struct Case {
    const char* fen;
    int32_t depth;
  };
  const char* mated = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";
  const char* stalemate = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
  const Case cases[] = {
      {mated, 3},    {stalemate, 3}, {mated, 0},        {stalemate, -5},
      {mated, 1000}, {stalemate, 2147483647}, {mated, INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " depth " + std::to_string(c.depth));
    const SearchRun run = runFixedDepth(c.fen, c.depth);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0], "bestmove (none)");
  }
  // A timed search the same way.
  for (const char* fen : {mated, stalemate}) {
    SearchSetup setup(fromFen(fen));
    SimplePVSearch search(setup.context());
    search.setLimits({.untimed = false, .searchTime = 1000});
    std::string out;
    captureOutput(&out);
    search.search();
    captureOutput(nullptr);
    EXPECT_EQ(out, "bestmove (none)\n") << fen;
  }
}

// The reported rate is the reported nodes over the reported milliseconds.
TEST(Driver, NodesPerSecondOfARealSearch) {
  const SearchRun run = runFixedDepth(START_FEN, 6);
  int checked = 0;
  for (const std::string& line : run.lines) {
    if (!startsWith(line, "info nodes ")) continue;
    std::istringstream in(line);
    std::string word;
    uint64_t nodes = 0, nps = 0;
    int64_t ms = 0;
    while (in >> word) {
      if (word == "nodes") in >> nodes;
      else if (word == "time") in >> ms;
      else if (word == "nps") in >> nps;
    }
    EXPECT_EQ(nps, nodes * 1000 / static_cast<uint64_t>(std::max<int64_t>(ms, 1))) << line;
    ++checked;
  }
  EXPECT_EQ(checked, 6);
}

TEST(Driver, HugeDepthIsClampedAndStopsOnRequest) {
  SearchSetup setup(fromFen("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"));
  SimplePVSearch search(setup.context());
  search.setLimits({.maxDepth = 2147483647});
  std::string out;
  captureOutput(&out);
  std::thread stopper([&setup] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    endSearch(setup.searching);
  });
  search.search();
  stopper.join();
  captureOutput(nullptr);
  const auto lines = splitLines(out);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(startsWith(lines.back(), "bestmove ")) << lines.back();
  EXPECT_NE(lines.back(), "bestmove (none)");
}

TEST(Driver, InfiniteSearchWaitsForStopBeforeBestmove) {
  // No legal move: the 80 iterations end at once, then the search waits.
  SearchSetup setup(fromFen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"));
  std::atomic<bool> returned{false};
  std::string out;
  captureOutput(&out);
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
  captureOutput(nullptr);
  EXPECT_EQ(out, "bestmove (none)\n");
}

// Node counts of fixed searches from a cleared table: any change to the
// search, the ordering or the evaluation shows here. Same on 32 and 64 bits.
TEST(Driver, BenchSignature) {
  struct Case {
    const char* fen;
    int32_t depth;
    const char* best;
  };
  const Case cases[] = {
      {START_FEN, 7, "b1c3"},
      {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 6, "b1c3"},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, "e2a6"},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 8, "b4f4"},
      {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 5, "c3d5"},
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 6, "d1d8"},
  };
  uint64_t total = 0;
  std::string bests;
  for (const Case& c : cases) {
    const SearchRun run = runFixedDepth(c.fen, c.depth);
    total += run.nodes;
    bests += moveText(run.best) + " ";
    EXPECT_EQ(moveText(run.best), c.best) << c.fen;
  }
  EXPECT_EQ(total, 514468u) << bests;
}
