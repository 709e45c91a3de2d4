#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/Clock.h"
#include "base/Output.h"
#include "core/Board.h"
#include "core/SelfTest.h"

// The self-test's lines: the board, the side, the two keys (equal: the
// incremental key is right), the moves made and the counter; its "NPS:" line
// is the moves made over the milliseconds taken, not over whole seconds.
TEST(SelfTest, StartPositionLines) {
  std::string out;
  captureOutput(&out);
  Board b;
  const uint64_t key = b.getKey();
  selfTest(b);
  captureOutput(nullptr);
  EXPECT_NE(out.find("8| r | n | b | q | k | b | n | r |\n"), std::string::npos);
  EXPECT_NE(out.find("\nsideToMove:  0\n"), std::string::npos);
  EXPECT_NE(
      out.find("\nKey inc:     " + std::to_string(key) + "\nKey gen:     " + std::to_string(key) + "\n"),
      std::string::npos);
  EXPECT_NE(out.find("\nPerft:       20000000\nMoveCounter: 1\nNPS:         "), std::string::npos);
  EXPECT_EQ(b.getKey(), key);
  auto number = [&out](const std::string& label) {
    const size_t at = out.find("\n" + label);
    EXPECT_NE(at, std::string::npos) << label;
    return std::stoull(out.substr(at + 1 + label.size()));
  };
  const uint64_t made = number("Perft:       ");
  const uint64_t ms = number("Time:        ");
  const uint64_t nps = number("NPS:         ");
  // Read a moment after "Time:", so within a few milliseconds of it.
  EXPECT_LE(nps, made * 1000 / std::max<uint64_t>(ms, 1));
  EXPECT_GE(nps, made * 1000 / (ms + 50));
}
