#include <gtest/gtest.h>

#include <string>

#include "common/TestBoards.h"
#include "core/Board.h"
#include "core/BoardInvariants.h"
#include "core/Perft.h"

TEST(PlayMoves, ListsAsGiven) {
  struct Case {
    const char* moves;
    int32_t counter;  // moveCounter afterwards (1 + moves made)
    Square square;
    int32_t piece;
  };
  const Case cases[] = {
      {"", 1, E2, WHITE_PAWN},
      {" ", 1, E2, WHITE_PAWN},
      {"e2e4  e7e5", 3, E5, BLACK_PAWN},
      {"   e2e4 e7e5   ", 3, E4, WHITE_PAWN},
      {"h2h4 g7g5 h4g5 h7h6 g5h6 g8f6 h6h7 h8g8 h7h8q", 10, H8, WHITE_QUEEN},
      // A promotion needs its letter: without one the move is skipped.
      {"h2h4 g7g5 h4g5 h7h6 g5h6 g8f6 h6h7 h8g8 h7h8", 9, H7, WHITE_PAWN},
      {"h2h4 g7g5 h4g5 h7h6 g5h6 g8f6 h6h7 h8g8 h7h8x", 9, H7, WHITE_PAWN},
      {"h2h4 g7g5 h4g5 h7h6 g5h6 g8f6 h6h7 h8g8 h7h8 h7h8r", 10, H8, WHITE_ROOK},
      {"h2h4 g7g5 h4g5 h7h6 g5h6 g8f6 h6h7 h8g8 h7g8n", 10, G8, WHITE_KNIGHT},
      // Malformed or illegal tokens are skipped; the rest of the list goes on.
      {"e2 e2e4", 2, E4, WHITE_PAWN},
      {"e2e9 e2e4", 2, E4, WHITE_PAWN},
      {"i2i4 e2e4", 2, E4, WHITE_PAWN},
      {"E2E4 e2e4", 2, E4, WHITE_PAWN},
      {"e2e5 e2e4", 2, E4, WHITE_PAWN},
      {"e7e5 e2e4", 2, E4, WHITE_PAWN},
      {"e3e4 d1d2 e1e2 e2e4", 2, E4, WHITE_PAWN},
      {"e2e4q", 1, E2, WHITE_PAWN},
      {"e2e4x", 2, E4, WHITE_PAWN},
      {"e2e4 e2e4 e7e5", 3, E5, BLACK_PAWN},
      {"e1g1 g1f3", 2, F3, WHITE_KNIGHT},
      {"e2e4 e7e5 e1e2 e8e7 e2e1 e7e8 e1g1", 7, E1, WHITE_KING},
  };
  for (const Case& c : cases) {
    const Board b = fromMoves(c.moves);
    EXPECT_EQ(b.moveCounter(), c.counter) << c.moves;
    EXPECT_EQ(b.pieceOn(c.square), c.piece) << c.moves;
    EXPECT_BOARD_VALID(b) << c.moves;
  }
}

// A king left in check by the move, and a move that does not escape check.
TEST(PlayMoves, RejectsMovesLeavingKingAttacked) {
  Board b;
  b.loadFromFen("8/8/8/8/8/4k3/4r3/4K3 w - - 0 1");
  const Board before = b;
  b.playMoves("e1e2 e1d2 e1f2");
  EXPECT_TRUE(sameBoard(b, before));
  b.playMoves("e1d1");
  EXPECT_EQ(b.pieceOn(D1), WHITE_KING);
  b.loadFromFen("4k3/8/8/8/8/8/4r3/4K3 w - - 0 1");
  b.playMoves("e1e2");  // the undefended rook may be taken
  EXPECT_EQ(b.pieceOn(E2), WHITE_KING);
  // A pinned piece may not leave the line.
  b.loadFromFen("4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1");
  b.playMoves("e2d3");
  EXPECT_EQ(b.pieceOn(E2), WHITE_BISHOP);
  EXPECT_BOARD_VALID(b);
}

// A pawn on the last rank, which the engine refuses in a FEN but a board
// can be given, is inert and safe.
TEST(PlayMoves, PawnOnLastRankStaysSafe) {
  Board b = fromFen("rnbqkbrP/pppppp1p/5n2/8/8/8/PPPPPPP1/RNBQKBNR b KQq - 0 5");
  ASSERT_EQ(b.pieceOn(H8), WHITE_PAWN);
  EXPECT_BOARD_VALID(b);
  EXPECT_GT(perft(b, 3), 0u);
  EXPECT_BOARD_VALID(b);
}

// 1500 plies of knight shuffles: every move is made, the history never runs
// into the search reserve, and recent repetitions still count.
TEST(PlayMoves, LongGameRebasesHistory) {
  std::string moves;
  for (int i = 0; i < 375; ++i) moves += "g1f3 g8f6 f3g1 f6g8 ";
  Board b = fromMoves(moves);
  EXPECT_BOARD_VALID(b);
  EXPECT_EQ(b.sideToMove(), WHITE);
  EXPECT_EQ(b.pieceOn(G1), WHITE_KNIGHT);
  EXPECT_GE(b.moveCounter(), REBASED_HISTORY_LENGTH);
  EXPECT_LE(b.moveCounter(), MAX_GAME_MOVE_COUNTER);
  EXPECT_EQ(b.keyHistory(b.moveCounter()), b.getKey());
  EXPECT_TRUE(b.isRepetition());
  // Exactly at the rebase: 767 plies reach moveCounter 768, the next one rebases.
  std::string shuffle;
  const char* cycle[4] = {"g1f3 ", "g8f6 ", "f3g1 ", "f6g8 "};
  for (int i = 0; i < 768; ++i) shuffle += cycle[i % 4];
  Board edge = fromMoves(shuffle);
  EXPECT_EQ(edge.moveCounter(), REBASED_HISTORY_LENGTH + 1);
  EXPECT_TRUE(edge.isRepetition());
  EXPECT_BOARD_VALID(edge);
  // After the rebase a position that stood once before is not yet a
  // repetition; its third occurrence is.
  Board counted = fromMoves(shuffle + "e2e3 e7e6 g1f3 g8f6 f3g1 f6g8");
  EXPECT_FALSE(counted.isRepetition());
  counted.playMoves("g1f3 g8f6 f3g1 f6g8");
  EXPECT_TRUE(counted.isRepetition());
}

// A FEN's full-move number near the top still leaves the whole reserve.
TEST(PlayMoves, HighFenMoveNumberKeepsReserve) {
  Board b = fromFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 900");
  EXPECT_EQ(b.moveCounter(), MAX_FEN_MOVE_NUMBER);
  std::string moves;
  for (int i = 0; i < 200; ++i) moves += "a1a2 e8e7 a2a1 e7e8 ";
  b.playMoves(moves);
  EXPECT_LE(b.moveCounter(), MAX_GAME_MOVE_COUNTER);
  EXPECT_BOARD_VALID(b);
}
