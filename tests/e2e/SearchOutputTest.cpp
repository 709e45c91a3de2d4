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
