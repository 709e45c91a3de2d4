// A "Hash" change the system cannot satisfy, in a real engine process whose
// address space is limited.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/EngineProcess.h"

TEST(HashResize, FailedAllocationKeepsTheOldTable) {
#ifdef MORVANE_UNDER_SANITIZER
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#else
  // Room for the default table and a search, not for the largest table.
  StartedEngine engine({400000, true});
  engine.send("setoption name Hash value 1");
  engine.send("ucinewgame");
  engine.send("go depth 7");
  const auto before = searchFigures(engine.readUntil("bestmove", 30000));
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(startsWith(before.back(), "bestmove "));

  engine.send("setoption name Hash value 4096");
  engine.send("isready");
  EXPECT_EQ(engine.readUntil("readyok"),
            (std::vector<std::string>{"Failed to allocate memory for transposition table.", "readyok"}));
  // The same search fills the same one-megabyte table the same way.
  engine.send("ucinewgame");
  engine.send("go depth 7");
  EXPECT_EQ(searchFigures(engine.readUntil("bestmove", 30000)), before);

  engine.send("quit");
  EXPECT_EQ(engine.waitExit(), 0);
#endif
}
