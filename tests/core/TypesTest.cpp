#include <gtest/gtest.h>

#include "core/MoveIterator.h"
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

TEST(MoveIterator, FreshIteratorIsEmpty) {
  MoveIterator it;
  EXPECT_EQ(it.list.size, 0u);
  EXPECT_EQ(it.list.current, 0u);
  EXPECT_EQ(it.list.savedCurrent, 0u);
  EXPECT_EQ(it.list.stage, 0);
  EXPECT_TRUE(sameMove(it.list.moves[0], EMPTY_MOVE));
  EXPECT_EQ(it.list.moves[MAX_MOVES - 1].from, SQUARE_NONE);
}

// A copy, made or assigned, owns its own list: writing to it leaves the original alone.
TEST(MoveIterator, CopiesOwnTheirList) {
  MoveIterator own;
  appendMove(own.list, G1, F3, EMPTY, TYPE_NORMAL);
  MoveIterator copy(own);
  MoveIterator assigned;
  assigned = own;
  for (MoveIterator* it : {&copy, &assigned}) {
    ASSERT_EQ(it->list.size, 1u);
    EXPECT_EQ(it->list.moves[0].to, F3);
    appendMove(it->list, E2, E4, EMPTY, TYPE_QUIET);
  }
  EXPECT_EQ(own.list.size, 1u);
}

TEST(MoveIterator, FullListDropsFurtherMoves) {
  MoveIterator::MoveList list;
  MoveIterator::resetList(list);
  for (uint64_t i = 0; i < MAX_MOVES + 10; ++i) appendMove(list, A1, static_cast<int32_t>(i % 64), EMPTY, TYPE_NORMAL);
  EXPECT_EQ(list.size, MAX_MOVES);
  EXPECT_EQ(list.moves[MAX_MOVES - 1].to, static_cast<int32_t>((MAX_MOVES - 1) % 64));
}
