// What a GUI sees of a timed search, on the engine's own clock.
#include <gtest/gtest.h>

#include <chrono>

#include "e2e/EngineProcess.h"

TEST(SearchOutput, TimedSearchAnswersWithinItsClock) {
  StartedEngine engine;
  // As GUIs do: the table's memory is paid for before the clock runs.
  ASSERT_TRUE(engine.ready());
  engine.send("position startpos moves e2e4 e7e5");
  const auto before = std::chrono::steady_clock::now();
  engine.send("go wtime 300 btime 300");
  const auto lines = engine.readUntil("bestmove", 20000);
  const auto waited =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before)
          .count();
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

// Several lines: the depth line, the lines best first with their index
// after the depth and their odds after the score, the figures line; then
// back to one line, written as it always was.
TEST(SearchOutput, SeveralLinesWithTheirOdds) {
  StartedEngine engine;
  engine.send("setoption name MultiPV value 3");
  engine.send("setoption name UCI_ShowWDL value true");
  auto lines = engine.go("position fen k7/8/8/8/8/8/8/K6r w - - 0 1", "go depth 3");
  // Two legal moves: two lines an iteration.
  ASSERT_EQ(lines.size(), 3u * 4u + 1u);
  for (size_t i = 0; i + 1 < lines.size(); i += 4) {
    const std::string depth = "info depth " + std::to_string(i / 4 + 1);
    EXPECT_EQ(lines[i], depth);
    for (int k = 1; k <= 2; ++k) {
      const std::string& line = lines[i + static_cast<size_t>(k)];
      EXPECT_TRUE(startsWith(line, depth + " multipv " + std::to_string(k) + " score cp ")) << line;
      EXPECT_NE(line.find(" wdl "), std::string::npos) << line;
      EXPECT_TRUE(line.find(" pv a1a2") != std::string::npos ||
                  line.find(" pv a1b2") != std::string::npos)
          << line;
    }
    EXPECT_TRUE(startsWith(lines[i + 3], "info nodes ")) << lines[i + 3];
  }
  // A mate in one is all win.
  lines = engine.go("position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "go depth 2");
  bool mate = false;
  for (const std::string& line : lines)
    mate = mate || startsWith(line, "info depth 2 multipv 1 score mate 1 wdl 1000 0 0 time ");
  EXPECT_TRUE(mate);
  engine.send("setoption name MultiPV value 1");
  engine.send("setoption name UCI_ShowWDL value false");
  lines = engine.go("position startpos", "go depth 2");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_TRUE(startsWith(lines[1], "info depth 1 score cp ")) << lines[1];
  EXPECT_TRUE(startsWith(lines[4], "info depth 2 score cp ")) << lines[4];
}
