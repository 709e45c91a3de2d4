#include <gtest/gtest.h>

#include <type_traits>

#include "core/AttackTests.h"
#include "core/Attacks.h"
#include "core/Board.h"
#include "core/Move.h"
#include "core/Types.h"

// A code of one kind never passes for another: these would not compile.
namespace {
template <typename T, typename Index> constexpr bool indexes = requires(const T& table, Index index) {
  table[index];
};
}  // namespace
static_assert(indexes<decltype(fileNoSq), Square>);
static_assert(!indexes<decltype(fileNoSq), File>);  // a file number for a square
static_assert(!indexes<decltype(fileNoSq), int>);
static_assert(!indexes<decltype(squareBit), Piece>);
static_assert(!indexes<decltype(pieceColor), Square>);
static_assert(!indexes<decltype(colorPieces), PieceType>);
static_assert(!std::is_convertible_v<int, Square> && !std::is_convertible_v<Piece, Square>);
static_assert(!std::is_convertible_v<Square, Color> && !std::is_convertible_v<PieceType, Piece>);
// Swapped arguments.
static_assert(std::is_invocable_v<decltype(&isSquareAttacked), const Board&, Color, Square>);
static_assert(!std::is_invocable_v<decltype(&isSquareAttacked), const Board&, Square, Color>);
static_assert(!std::is_invocable_v<decltype(&makeSquare), Rank, File>);

TEST(Types, SquareText) {
  struct Case {
    const char* text;
    Square square;
  };
  const Case cases[] = {{"a1", A1}, {"h8", H8}, {"e3", E3}, {"e4", E4}, {"a8", A8}, {"h1", H1}};
  for (const Case& c : cases) {
    EXPECT_EQ(squareFromChars(c.text[0], c.text[1]), c.square) << c.text;
    EXPECT_STREQ(squareName[c.square], c.text);
  }
  EXPECT_FALSE(isSquareText('i', '1'));
  EXPECT_FALSE(isSquareText('a', '9'));
  EXPECT_FALSE(isSquareText('a', '0'));
  EXPECT_TRUE(isSquareText('h', '8'));
}

// A full list drops further moves in the optimised builds; the checked build
// stops at the first one.
TEST(MoveList, FullListDropsFurtherMoves) {
  MoveList list;
  for (uint64_t i = 0; i < MAX_MOVES; ++i)
    list.add(A1, static_cast<Square>(i % 64), EMPTY, TYPE_UNCLASSIFIED);
  EXPECT_EQ(list.size, MAX_MOVES);
#ifdef NDEBUG
  for (uint64_t i = 0; i < 10; ++i) list.add(B1, A1, EMPTY, TYPE_UNCLASSIFIED);
  EXPECT_EQ(list.size, MAX_MOVES);
  EXPECT_EQ(list.moves[MAX_MOVES - 1].to, static_cast<Square>((MAX_MOVES - 1) % 64));
#else
  EXPECT_DEATH(list.add(B1, A1, EMPTY, TYPE_UNCLASSIFIED), "a move list never fills up");
#endif
}

// Coordinate text both ways: what the engine prints and what it reads.
TEST(MoveText, BothWays) {
  struct Case {
    Move move;
    const char* text;
  };
  const Case cases[] = {
      {{E2, E4, EMPTY}, "e2e4"},         {{E7, E8, WHITE_QUEEN}, "e7e8q"},
      {{A7, A8, WHITE_KNIGHT}, "a7a8n"}, {{B2, B1, BLACK_ROOK}, "b2b1r"},
      {{H2, H1, BLACK_BISHOP}, "h2h1b"}, {{E1, G1, EMPTY}, "e1g1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(moveText(c.move), c.text);
    const std::optional<Move> read =
        moveFromText(c.text, pieceColor[c.move.promotionPiece] == BLACK ? BLACK : WHITE);
    ASSERT_TRUE(read.has_value()) << c.text;
    EXPECT_TRUE(sameMove(*read, c.move)) << c.text;
  }
  for (const Move& none : {EMPTY_MOVE, Move{SQUARE_NONE, E4, EMPTY}, Move{E2, SQUARE_NONE, EMPTY}})
    EXPECT_EQ(moveText(none), "");
  // Too short or off the board: no move; a letter that is no piece: no promotion.
  for (const char* bad : {"", "e2", "e2e", "e9e4", "i2e4", "E2E4"})
    EXPECT_FALSE(moveFromText(bad, WHITE)) << bad;
  EXPECT_EQ(moveFromText("e7e8x", WHITE)->promotionPiece, EMPTY);
  EXPECT_EQ(moveFromText("e2e1q", BLACK)->promotionPiece, BLACK_QUEEN);
}
