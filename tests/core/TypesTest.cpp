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

TEST(Types, PieceTables) {
  EXPECT_EQ(PIECE_CHARS[EMPTY], ' ');
  EXPECT_EQ(PIECE_CHARS[BLACK_KING], 'k');
  EXPECT_EQ(PIECE_CHARS[WHITE_KNIGHT], 'N');
  EXPECT_EQ(pieceColor[EMPTY], COLOR_NONE);
  EXPECT_EQ(pieceColor[BLACK_PAWN], BLACK);
  EXPECT_EQ(pieceType[EMPTY], 6);
  EXPECT_EQ(pieceType[BLACK_QUEEN], QUEEN);
  for (PieceColor c = WHITE; c <= BLACK; ++c) {
    for (PieceType t = PAWN; t <= KING; ++t) {
      EXPECT_EQ(pieceColor[colorPieces[c][t]], c);
      EXPECT_EQ(pieceType[colorPieces[c][t]], t);
    }
    EXPECT_EQ(colorPieces[c][6], EMPTY);
  }
}

TEST(Types, SquareTables) {
  for (Square s = 0; s < 64; ++s) {
    EXPECT_EQ(squareBit[s], 1ULL << s);
    EXPECT_EQ(squareRank[s] * 8 + squareFile[s], s);
    EXPECT_NE(rankMask[squareRank[s]] & squareBit[s], 0u);
  }
  EXPECT_EQ(rankMask[7], 0xFF00000000000000ULL);
}

TEST(MoveIterator, FreshIteratorIsEmpty) {
  MoveIterator it;
  EXPECT_EQ(it.list, &it.ownList);
  EXPECT_EQ(it.list->size, 0u);
  EXPECT_EQ(it.list->current, 0u);
  EXPECT_EQ(it.list->savedCurrent, 0u);
  EXPECT_EQ(it.list->stage, 0);
  EXPECT_TRUE(sameMove(it.list->moves[0], EMPTY_MOVE));
  EXPECT_EQ(it.list->moves[MAX_MOVES - 1].from, SQUARE_NONE);
}

TEST(MoveIterator, CallerListAndCopies) {
  MoveIterator::MoveList list;
  MoveIterator::resetList(list);
  appendMove(list, E2, E4, EMPTY, TYPE_QUIET);
  MoveIterator it(&list);
  EXPECT_EQ(it.list, &list);
  EXPECT_EQ(it.ownList.size, 0u);
  MoveIterator own;
  appendMove(*own.list, G1, F3, EMPTY, TYPE_NORMAL);
  MoveIterator copy(own);
  EXPECT_EQ(copy.list, &copy.ownList);
  EXPECT_EQ(copy.list->size, 1u);
  EXPECT_EQ(copy.list->moves[0].to, F3);
}

TEST(MoveIterator, FullListDropsFurtherMoves) {
  MoveIterator::MoveList list;
  MoveIterator::resetList(list);
  for (uint64_t i = 0; i < MAX_MOVES + 10; ++i) appendMove(list, A1, static_cast<int32_t>(i % 64), EMPTY, 0);
  EXPECT_EQ(list.size, MAX_MOVES);
  EXPECT_EQ(list.moves[MAX_MOVES - 1].to, static_cast<int32_t>((MAX_MOVES - 1) % 64));
}
