#include <gtest/gtest.h>

#include <type_traits>

#include "core/Attacks.h"
#include "core/Board.h"
#include "core/Move.h"
#include "core/Types.h"

// A code of one kind never passes for another: these would not compile.
namespace {
template <typename T, typename Index>
constexpr bool indexes = requires(const T& table, Index index) { table[index]; };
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
static_assert(std::is_invocable_v<decltype(&Board::isSquareAttacked), const Board&, Color, Square>);
static_assert(!std::is_invocable_v<decltype(&Board::isSquareAttacked), const Board&, Square, Color>);
static_assert(!std::is_invocable_v<decltype(&makeSquare), Rank, File>);

TEST(Types, SquareText) {
  struct Case { const char* text; Square square; };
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

TEST(MoveList, FullListDropsFurtherMoves) {
  MoveList list;
  for (uint64_t i = 0; i < MAX_MOVES + 10; ++i)
    list.add(A1, static_cast<Square>(i % 64), EMPTY, TYPE_UNCLASSIFIED);
  EXPECT_EQ(list.size, MAX_MOVES);
  EXPECT_EQ(list.moves[MAX_MOVES - 1].to, static_cast<Square>((MAX_MOVES - 1) % 64));
}
