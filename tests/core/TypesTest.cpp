#include <gtest/gtest.h>

#include "core/Move.h"
#include "core/Types.h"

TEST(Types, BitScanForward) {
  EXPECT_EQ(bitScanForward(0), 64);
  EXPECT_EQ(bitScanForward(squareBit[H8]), 63);
  EXPECT_EQ(bitScanForward(squareBit[A1] | squareBit[H8]), 0);
  EXPECT_EQ(bitScanForward(0xF0ULL), 4);
  EXPECT_EQ(popCount(0xF0F0ULL), 8);
}

TEST(Types, SquareText) {
  struct Case { const char* text; Square square; };
  const Case cases[] = {{"a1", A1}, {"h8", H8}, {"e3", 20}, {"e4", E4}, {"a8", A8}, {"h1", H1}};
  for (const Case& c : cases) {
    EXPECT_EQ(squareFromChars(c.text[0], c.text[1]), c.square) << c.text;
    EXPECT_STREQ(squareName[c.square], c.text);
  }
  EXPECT_FALSE(isSquareText('i', '1'));
  EXPECT_FALSE(isSquareText('a', '9'));
  EXPECT_FALSE(isSquareText('a', '0'));
  EXPECT_TRUE(isSquareText('h', '8'));
}

// The three piece tables agree with each other.
TEST(Types, PieceTablesAgree) {
  EXPECT_EQ(pieceColor[EMPTY], COLOR_NONE);
  EXPECT_EQ(pieceType[EMPTY], PIECE_TYPE_NONE);
  for (PieceColor c = WHITE; c <= BLACK; ++c) {
    for (PieceType t = PAWN; t <= KING; ++t) {
      EXPECT_EQ(pieceColor[colorPieces[c][t]], c);
      EXPECT_EQ(pieceType[colorPieces[c][t]], t);
    }
    EXPECT_EQ(colorPieces[c][PIECE_TYPE_NONE], EMPTY);
  }
}

TEST(MoveList, FullListDropsFurtherMoves) {
  MoveList list;
  list.size = 0;
  for (uint64_t i = 0; i < MAX_MOVES + 10; ++i) list.add(A1, static_cast<int32_t>(i % 64), EMPTY, TYPE_UNCLASSIFIED);
  EXPECT_EQ(list.size, MAX_MOVES);
  EXPECT_EQ(list.moves[MAX_MOVES - 1].to, static_cast<int32_t>((MAX_MOVES - 1) % 64));
}
