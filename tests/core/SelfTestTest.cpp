#include <gtest/gtest.h>

#include <string>

#include "core/Board.h"
#include "uci/Output.h"

TEST(SelfTest, StartPositionLines) {
  std::string out;
  captureOutput(&out);
  Board b;
  const uint64_t key = b.key;
  b.selfTest();
  captureOutput(nullptr);
  EXPECT_NE(out.find("8| r | n | b | q | k | b | n | r |\n"), std::string::npos);
  EXPECT_NE(out.find("\nsideToMove:  0\n"), std::string::npos);
  EXPECT_NE(out.find("\nKey inc:     " + std::to_string(key) + "\nKey gen:     " + std::to_string(key) + "\n"),
            std::string::npos);
  EXPECT_NE(out.find("\nPerft:       20000000\nMoveCounter: 1\nNPS:         "), std::string::npos);
  EXPECT_NE(out.find("\nTime:        "), std::string::npos);
  EXPECT_EQ(b.key, key);
}
