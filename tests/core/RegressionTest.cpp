// Inputs found by fuzzing, kept so their faults stay fixed.
#include <gtest/gtest.h>

#include "common/TestBoards.h"
#include "core/BoardInvariants.h"
#include "core/MoveGen.h"

namespace {
Move findMove(Board& board, Square from, Square to) {
  MoveList it;
  generateAllMoves(board, board.sideToMove(), it);
  for (uint64_t i = 0; i < it.size; ++i)
    if (it.moves[i].from == from && it.moves[i].to == to) return it.moves[i];
  return EMPTY_MOVE;
}
}  // namespace

// In an illegal position (the side not to move in check) a king can be taken;
// its castling rights must go with it, or a later castling would move a rook
// that belongs to nobody's king.
TEST(Regression, CapturedKingTakesItsCastlingRights) {
  const char* fens[] = {"r3k2r/8/8/8/8/8/8/4RK2 w kq - 0 1", "4k3/8/8/8/8/8/8/R3K2r b Q - 0 1"};
  for (const char* fen : fens) {
    Board board = fromFen(fen);
    ASSERT_EQ(invariantError(board), "") << fen;
    const Board before = board;
    const Square king = board.sideToMove() == WHITE ? E8 : E1;
    const Move take = findMove(board, board.sideToMove() == WHITE ? E1 : H1, king);
    ASSERT_NE(take.from, SQUARE_NONE) << fen;
    MoveBackup backup;
    board.doMove(take, backup);
    EXPECT_EQ(board.castleRights(board.sideToMove()), 0) << fen;
    EXPECT_EQ(invariantError(board), "") << fen;
    board.undoMove(backup);
    EXPECT_TRUE(sameBoard(board, before)) << fen;
  }
}
