// The table's memory is paid for where no clock runs: in the background from
// the banner on and after each "bestmove", a piece at a time, and at the
// latest by "isready", which answers only once the whole table is resident.
// A "go" never waits for it, and searches the same tree either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "agent/SearchAgent.h"
#include "e2e/EngineProcess.h"

namespace {
constexpr long TABLE_KB = 64 * 1024;

// An engine with a 64 MB table that nothing has yet asked to be ready.
struct FreshEngine : StartedEngine {
  FreshEngine() { send("setoption name Hash value 64"); }
};

// Whether the engine's resident memory reaches `kb` within the deadline.
bool becomesResident(EngineProcess& engine, long kb, int timeoutMs = 60000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (engine.residentKb() < kb) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The deepest "info depth" a search's lines report.
int depthReached(const std::vector<std::string>& lines) {
  int depth = 0;
  for (const std::string& line : lines)
    if (startsWith(line, "info depth ")) depth = std::max(depth, std::stoi(line.substr(11)));
  return depth;
}
}  // namespace

TEST(Readiness, ReadyokComesWithTheWholeTableInMemory) {
  FreshEngine engine;
  ASSERT_TRUE(engine.ready());
  const long ready = engine.residentKb();
  EXPECT_GE(ready, TABLE_KB);
  // A search into the resident table faults in no new pages.
  ASSERT_FALSE(engine.go("position startpos", "go depth 9", 60000).empty());
  const long searched = engine.residentKb();
  EXPECT_LT(searched - ready, 8 * 1024) << ready << " kB before the search";
  // Emptied in place: still resident, and still so after the next "isready".
  engine.send("ucinewgame");
  ASSERT_TRUE(engine.ready());
  EXPECT_GE(engine.residentKb(), TABLE_KB);
}

// A bot that never sends "isready" still gets its table resident: from the
// "Hash" change on, and after a "bestmove" when a "go" came first.
TEST(Readiness, TheTableBecomesResidentWithoutBeingAsked) {
  FreshEngine engine;
  EXPECT_TRUE(becomesResident(engine, TABLE_KB));
  engine.send("setoption name Hash value 256\nposition startpos\ngo depth 1");
  const auto lines = engine.readUntil("bestmove");
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(startsWith(lines.back(), "bestmove ")) << lines.back();
  EXPECT_TRUE(becomesResident(engine, 4 * TABLE_KB));
}

// On the largest table, which takes from a few hundred milliseconds to
// seconds to make resident, a first "go" without "isready" still searches
// at once and answers well inside its clock.
TEST(Readiness, AFirstGoWithoutIsreadyKeepsItsClock) {
  StartedEngine engine;
  engine.send("setoption name Hash value " + std::to_string(MAX_HASH_MB));
  const auto start = std::chrono::steady_clock::now();
  const auto lines = engine.go("position startpos", "go wtime 2000 btime 2000");
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
          .count();
  ASSERT_FALSE(lines.empty());
  ASSERT_TRUE(startsWith(lines.back(), "bestmove ")) << lines.back();
  EXPECT_LT(ms, 2000) << "the clock ran out";
  EXPECT_GE(depthReached(lines), 3);
  engine.send("quit");
  EXPECT_EQ(engine.waitExit(), 0);
}

// The table's slots read the same resident or not: the same tree.
TEST(Readiness, TheSameSearchWithOrWithoutIsready) {
  FreshEngine ready;
  ASSERT_TRUE(ready.ready());
  const auto withReady = searchFigures(ready.go("position startpos moves e2e4", "go depth 8"));
  FreshEngine fresh;
  const auto without = searchFigures(fresh.go("position startpos moves e2e4", "go depth 8"));
  ASSERT_FALSE(withReady.empty());
  EXPECT_EQ(without, withReady);
}

// "perft" pauses the preparation for its count and "test" runs beside it;
// neither waits for the table, and "isready" still brings all of it.
TEST(Readiness, PerftAndTheSelfTestRunWhileTheTableIsPrepared) {
  FreshEngine engine;
  EXPECT_EQ(engine.perft({"position startpos"}, 4), "197281");
  // The self-test runs on the command thread: "readyok" follows its report.
  engine.send("test");
  engine.send("isready");
  const auto lines = engine.readUntil("readyok", 120000);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "readyok");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return startsWith(line, "NPS:"); }),
            4);
  EXPECT_GE(engine.residentKb(), TABLE_KB);
}
