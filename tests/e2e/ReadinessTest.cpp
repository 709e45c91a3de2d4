// The table's memory is paid for before the clock runs: at "isready", or by
// the first "go" when no "isready" came, and never by "perft" or "test".
#include <gtest/gtest.h>

#include <string>

#include "e2e/EngineProcess.h"

namespace {
constexpr long TABLE_KB = 64 * 1024;

// An engine with a 64 MB table that has not yet been made ready.
struct FreshEngine : StartedEngine {
  FreshEngine() { send("setoption name Hash value 64"); }
};
}  // namespace

TEST(Readiness, ReadyokComesWithTheWholeTableInMemory) {
  FreshEngine engine;
  const long before = engine.residentKb();
  EXPECT_LT(before, TABLE_KB / 2) << "the table was written before anything asked for it";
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

TEST(Readiness, AGoWithoutIsreadyMakesTheTableResidentFirst) {
  FreshEngine engine;
  const auto lines = engine.go("position startpos", "go depth 1");
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(startsWith(lines.back(), "bestmove ")) << lines.back();
  EXPECT_GE(engine.residentKb(), TABLE_KB);
}

TEST(Readiness, PerftAndTheSelfTestLeaveTheTableAlone) {
  FreshEngine engine;
  EXPECT_EQ(engine.perft({"position startpos"}, 4), "197281");
  engine.send("test");
  ASSERT_FALSE(engine.readUntil("NPS:", 60000).empty());
  EXPECT_LT(engine.residentKb(), TABLE_KB / 2);
}
