// What a GUI sees of a search: the report lines of "go depth", mate scores,
// and a position without a legal move.
#include <gtest/gtest.h>

#include <chrono>

#include "e2e/EngineProcess.h"

TEST(SearchOutput, DepthOneFromTheStartPosition) {
  StartedEngine engine;
  const auto lines = engine.go("position startpos", "go depth 1");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "info depth 1");
  EXPECT_TRUE(startsWith(lines[1], "info depth 1 score cp ")) << lines[1];
  EXPECT_NE(lines[1].find(" pv "), std::string::npos);
  EXPECT_TRUE(startsWith(lines[2], "info nodes ")) << lines[2];
  EXPECT_NE(lines[2].find(" hashfull "), std::string::npos);
  EXPECT_TRUE(startsWith(lines[3], "bestmove ")) << lines[3];
}

TEST(SearchOutput, MateScores) {
  struct Case {
    const char* position;
    const char* score;
    const char* best;
  };
  const Case cases[] = {
      {"position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", " score mate 1 ", "bestmove a1a8"},
      {"position fen 7k/p4Q2/6K1/8/8/8/8/8 b - - 0 1", " score mate -1 ", "bestmove a7a"},
  };
  StartedEngine engine;
  for (const Case& c : cases) {
    const auto lines = engine.go(c.position, "go depth 4");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_NE(lines[lines.size() - 3].find(c.score), std::string::npos) << lines[lines.size() - 3];
    EXPECT_TRUE(startsWith(lines.back(), c.best)) << lines.back();
  }
}

TEST(SearchOutput, NoLegalMovePrintsOnlyBestmoveNone) {
  StartedEngine engine;
  for (const char* fen : {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",
                          "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {
    for (const char* go : {"go depth 3", "go wtime 1000 btime 1000"}) {
      const auto lines = engine.go(std::string("position fen ") + fen, go);
      ASSERT_EQ(lines.size(), 1u) << fen << " " << go;
      EXPECT_EQ(lines[0], "bestmove (none)");
    }
  }
}

// The engine's own reports ("time" fields) stay within the 300 ms on its
// clock; the wall-clock bound is loose so a slow or busy machine passes.
TEST(SearchOutput, TimedSearchAnswersWithinItsClock) {
  StartedEngine engine;
  // As GUIs do: the table's memory is paid for before the clock runs.
  ASSERT_TRUE(engine.ready());
  engine.send("position startpos moves e2e4 e7e5");
  const auto before = std::chrono::steady_clock::now();
  engine.send("go wtime 300 btime 300");
  const auto lines = engine.readUntil("bestmove", 20000);
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - before).count();
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(startsWith(lines.back(), "bestmove ")) << lines.back();
  EXPECT_NE(lines.back(), "bestmove (none)");
  EXPECT_LT(waited, 3000);
  int reports = 0;
  for (const std::string& line : lines) {
    const size_t at = line.find(" time ");
    if (!startsWith(line, "info nodes ") || at == std::string::npos) continue;
    ++reports;
    EXPECT_LE(std::stoll(line.substr(at + 6)), 300) << line;
  }
  EXPECT_GT(reports, 0);
}
