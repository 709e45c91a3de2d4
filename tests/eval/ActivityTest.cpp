#include <gtest/gtest.h>

#include "common/TestBoards.h"
#include "eval/Evaluator.h"
#include "eval/TermCases.h"

namespace {

TEST(ActivityScore, Cases) {
  expectTermCases(
      &Evaluator::activityScore,
      {
          {"knight next to the enemy king", "4k3/4N3/8/8/8/8/8/K7 w - - 0 1", WHITE, 14},
          // 35 closeness plus 23 queen squares (e8, e6-e1, d7-a7, f7-h7, d8, f8,
          // d6-a3, f6-h4).
          {"queen next to the enemy king", "4k3/4Q3/8/8/8/8/8/K7 w - - 0 1", WHITE, 58},
          // Distance 14: 16 for closeness; h2-h8 and its own king on g1: 8 squares.
          {"rook far from the enemy king", "k7/8/8/8/8/8/8/6KR w - - 0 1", WHITE, 32},
          // b1 and d1 both reach c2: the union has 13 squares, not 14.
          {"bishops share a square once", "k7/8/8/8/8/8/8/1B1B3K w - - 0 1", WHITE, 30 + 52},
          {"knight at distance 3", "8/8/8/8/8/1k6/8/N6K w - - 0 1", WHITE, 14},
          {"knight at distance 4", "8/8/8/8/8/2k5/8/N6K w - - 0 1", WHITE, 12},
          {"knight at distance 7", "8/8/8/8/4k3/8/8/N6K w - - 0 1", WHITE, 12},
          {"knight at distance 8", "8/8/8/4k3/8/8/8/N6K w - - 0 1", WHITE, 10},
          {"knight at distance 14", "7k/8/8/8/8/8/8/N6K w - - 0 1", WHITE, 8},
          {"pawns and king add nothing", "k7/8/8/8/8/8/PPPPPPPP/4K3 w - - 0 1", WHITE, 0},
          {"black pieces measure from the white king", "k7/8/8/8/8/8/1n6/K7 w - - 0 1", BLACK, 14},
          // Malformed boards: no opposing king leaves only mobility (a2-a8, b1-e1).
          {"no opposing king", "8/8/8/8/8/8/8/R3K3 w - - 0 1", WHITE, 22},
          {"no pieces and no opposing king", "8/8/8/8/8/8/8/R3K3 w - - 0 1", BLACK, 0},
          // Two black kings: the lower square (a8) counts, distance 7 from a1.
          {"several opposing kings", "k6k/8/8/8/8/8/8/N3K3 w - - 0 1", WHITE, 12},
      });
}

// The castled flag alone decides; the bonus halves once no opposing queen is left.
TEST(CastlingBonus, Cases) {
  expectTermCases(
      &Evaluator::castlingBonus,
      {
          {"castled, opponent has a queen", "3qk3/8/8/8/8/8/8/5RK1 w - - 0 1", WHITE, 20, true},
          {"castled, opponent has two queens", "q2qk3/8/8/8/8/8/8/5RK1 w - - 0 1", WHITE, 20, true},
          {"castled, opponent's queen gone", "4k3/8/8/8/8/8/8/5RK1 w - - 0 1", WHITE, 10, true},
          {"castled, king wandered off", "3qk3/8/8/8/4K3/8/8/5R2 w - - 0 1", WHITE, 20, true},
          {"not castled, king on g1", "3qk3/8/8/8/8/8/8/5RK1 w - - 0 1", WHITE, 0},
          {"own queen does not count", "4k3/8/8/8/8/8/8/3Q1RK1 w - - 0 1", WHITE, 10, true},
          {"white's castling is not black's", "3qk3/8/8/8/8/8/8/3Q1RK1 w - - 0 1", BLACK, 0, true},
      });
}

// Castling on the board sets the flag; taking the last queen halves the bonus.
TEST(CastlingBonus, FollowsMovesOnTheBoard) {
  const Evaluator eval;
  // Only a move sets the flag, never a FEN.
  EXPECT_FALSE(fromFen("3qk3/8/8/8/8/8/8/5RK1 w - - 0 1").hasCastled(WHITE));
  const Board castled = fromMoves("e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1");
  EXPECT_EQ(eval.castlingBonus(castled, WHITE), 20);
  const Board queenless = fromMoves("e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1 d8h4 f3h4");
  EXPECT_EQ(eval.castlingBonus(queenless, WHITE), 10);
}

}  // namespace
