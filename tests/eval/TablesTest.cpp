#include <gtest/gtest.h>

#include <string>

#include "common/TestBoards.h"
#include "eval/Evaluator.h"
#include "eval/TermCases.h"

namespace {

// Black rows mirror the white ones except the rook; the empty row is zero;
// only pawn and king differ between the two tables.
TEST(PieceSquareTables, Structure) {
  for (Square sq = A1; sq <= H8; ++sq) {
    EXPECT_EQ(PST_OPENING[EMPTY][sq], 0);
    EXPECT_EQ(PST_ENDGAME[EMPTY][sq], 0);
    for (PieceType kind = PAWN; kind <= KING; ++kind) {
      const Piece white = colorPieces[WHITE][kind];
      const Piece black = colorPieces[BLACK][kind];
      if (kind != ROOK) {
        EXPECT_EQ(PST_OPENING[black][sq], PST_OPENING[white][flipRank(sq)]);
        EXPECT_EQ(PST_ENDGAME[black][sq], PST_ENDGAME[white][flipRank(sq)]);
      }
      if (kind != PAWN && kind != KING) {
        EXPECT_EQ(PST_OPENING[white][sq], PST_ENDGAME[white][sq]);
        EXPECT_EQ(PST_OPENING[black][sq], PST_ENDGAME[black][sq]);
      }
    }
  }
  // The rook rows break the mirror exactly on d1, e1, d8 and e8.
  for (Square sq = A1; sq <= H8; ++sq) {
    const bool centreBackRank = sq == D1 || sq == E1 || sq == D8 || sq == E8;
    EXPECT_EQ(PST_OPENING[BLACK_ROOK][sq] != PST_OPENING[WHITE_ROOK][flipRank(sq)], centreBackRank)
        << squareName[sq];
  }
}

struct BlendCase {
  Piece piece;
  Square square;
  int moveCounter;
  int expected;
};

// The blend truncates each half on its own; past move 40 it is the end-game value.
TEST(PieceSquareValue, BlendsByPhase) {
  const BlendCase cases[] = {
      {WHITE_KNIGHT, A1, 0, -50},  {WHITE_KNIGHT, A1, 1, -49}, {WHITE_KNIGHT, A1, 40, -50},
      {WHITE_KNIGHT, A1, 41, -50}, {WHITE_PAWN, E2, 0, -20},   {WHITE_PAWN, E2, 1, -19},
      {WHITE_PAWN, E2, 20, -11},   {WHITE_PAWN, E2, 40, -2},   {WHITE_PAWN, E2, 500, -2},
      {WHITE_KING, G1, 0, 30},     {WHITE_KING, G1, 20, 20},   {WHITE_KING, G1, 39, 9},
      {WHITE_KING, G1, 41, 10},    {BLACK_KING, E5, 0, -40},   {BLACK_KING, E5, 20, 10},
      {BLACK_KING, E5, 40, 60},    {BLACK_PAWN, D7, 1, -19},   {EMPTY, E4, 10, 0},
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(std::string(1, PIECE_CHARS[c.piece]) + squareName[c.square] +
                 " n=" + std::to_string(c.moveCounter));
    EXPECT_EQ(pieceSquareValue(c.piece, c.square, c.moveCounter), c.expected);
  }
}

// The precomputed phase slices agree with the two-division blend everywhere.
TEST(PieceSquareValue, EveryPhasePieceAndSquare) {
  for (int n = 0; n <= 60; ++n) {
    for (Piece piece = WHITE_PAWN; piece <= EMPTY; ++piece) {
      for (Square sq = A1; sq <= H8; ++sq) {
        const int open = PST_OPENING[piece][sq];
        const int end = PST_ENDGAME[piece][sq];
        const int expected = n > 40 ? end : ((40 - n) * open) / 40 + (n * end) / 40;
        ASSERT_EQ(pieceSquareValue(piece, sq, n), expected)
            << "piece " << piece << " square " << sq << " n " << n;
      }
    }
  }
}

// The FEN full-move number is the phase from the very first evaluation.
TEST(PieceSquareScore, PhaseFromFenMoveNumber) {
  expectTermCases(&Evaluator::pieceSquareScore,
                  {
                      {"no counters moved: opening value", "7k/8/8/8/8/8/8/6K1 w - - 0 0", WHITE, 30},
                      {"no counters at all gives 0 as well", "7k/8/8/8/8/8/8/6K1 w - -", WHITE, 30},
                      {"halfway", "7k/8/8/8/8/8/8/6K1 w - - 0 20", WHITE, 20},
                      {"the last blended phase", "7k/8/8/8/8/8/8/6K1 w - - 0 40", WHITE, 10},
                      {"pure end-game values", "7k/8/8/8/8/8/8/6K1 w - - 0 41", WHITE, 10},
                      {"pawn and king at the end game", "7k/8/8/8/4P3/8/8/6K1 w - - 0 41", WHITE, 20},
                      {"pawn and king at the opening", "7k/8/8/8/4P3/8/8/6K1 w - - 0 0", WHITE, 50},
                  });
}

// A pair needs a bishop on each square colour; the count alone does not matter.
TEST(BishopPairScore, NeedsBothSquareColours) {
  expectTermCases(&Evaluator::bishopPairScore,
                  {
                      {"c1 dark, f1 light", "4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", WHITE, 15},
                      {"the other side has none", "4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", BLACK, -15},
                      {"b1 and d1, both light", "4k3/8/8/8/8/8/8/1B1BK3 w - - 0 1", WHITE, -15},
                      {"one bishop", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", WHITE, -15},
                      {"none", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", WHITE, -15},
                      {"black's pair", "2b1kb2/8/8/8/8/8/8/B1B1K3 w - - 0 1", BLACK, 15},
                      {"a1 and c1, both dark", "2b1kb2/8/8/8/8/8/8/B1B1K3 w - - 0 1", WHITE, -15},
                      {"a1 dark, b1 light", "4k3/8/8/8/8/8/8/BB2K3 w - - 0 1", WHITE, 15},
                      {"three, both colours", "4k3/8/8/8/8/8/8/B1BBK3 w - - 0 1", WHITE, 15},
                  });
}

// King and bishop against a bare king is not scaled toward a draw.
TEST(Evaluate, KingAndBishopAgainstKingIsNotADraw) {
  const Board board = fromFen("4k3/8/8/8/8/8/8/2B1K3 w - - 0 1");
  const Evaluator eval;
  const int placement = eval.pieceSquareScore(board, WHITE) - eval.pieceSquareScore(board, BLACK);
  const int activity = eval.activityScore(board, WHITE) - eval.activityScore(board, BLACK);
  EXPECT_EQ(eval.evaluate(board), 325 + placement + activity);
  // c1 bishop -10 blended at move 1 truncates to -9, kings e1/e8 cancel;
  // bishop closeness 5 (distance 9) and 7 squares of reach (b2, a3, d2, e3,
  // f4, g5, h6).
  EXPECT_EQ(placement, -9);
  EXPECT_EQ(activity, 15 + 28);
  EXPECT_EQ(eval.evaluate(board), 359);
}

}  // namespace
