#include <gtest/gtest.h>

#include <sstream>

#include "common/RepetitionCases.h"
#include "common/TestBoards.h"
#include "core/Board.h"

TEST(Repetition, CasesAsTheRulesCountThem) {
  const auto cases = loadRepetitionCases();
  ASSERT_GE(cases.size(), 8u);
  for (const RepetitionCase& c : cases) {
    Board b;
    ASSERT_EQ(b.loadFromFen(c.fen), "") << c.note;
    const int32_t start = b.moveCounter();
    b.playMoves(c.moves + " " + c.move);
    std::istringstream tokens(c.moves + " " + c.move);
    int32_t plies = 0;
    for (std::string token; tokens >> token;) ++plies;
    ASSERT_EQ(b.moveCounter(), start + plies) << "a move was skipped: " << c.note;
    EXPECT_EQ(b.isRepetition(), c.threefold) << c.note;
    EXPECT_EQ(b.keyHistory(b.moveCounter()), b.generateKey()) << c.note;
  }
}

// A null move's entry is its position's key like any other: the placement
// the game had twice with black to move, reached by white passing, is its
// third occurrence (the search's scan reaches across null moves).
TEST(Repetition, NullMoveEntriesMatchThePositions) {
  Board b = fromFen("4k3/8/8/8/8/8/8/R3K3 b - - 0 1");
  b.playMoves("e8d8 a1a2 d8e8 a2a1");       // the FEN's position again
  b.playMoves("e8d8 a1a2 d8d7 a2a1 d7e8");  // its placement, white to move
  EXPECT_FALSE(b.isRepetition());
  MoveBackup null;
  b.doNullMove(null);
  EXPECT_EQ(b.keyHistory(b.moveCounter()), b.generateKey());
  EXPECT_TRUE(b.isRepetition());
  b.undoNullMove(null);
  EXPECT_FALSE(b.isRepetition());
}
