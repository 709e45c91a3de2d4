#pragma once
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

// The engine's vocabulary: square, file, rank, colour, piece-code and
// piece-kind codes as distinct enums, the tables indexed by them, and the
// board masks. A code of one kind never passes for another: an int, a file or
// a piece code does not index a by-square table, and swapped arguments do
// not compile. The values are the codes the tables and keys are laid out by.
// Everything here is constexpr, so no table depends on static-initialisation
// order.

using Bitboard = uint64_t;

// clang-format off
enum Square : int32_t {
  A1, B1, C1, D1, E1, F1, G1, H1,
  A2, B2, C2, D2, E2, F2, G2, H2,
  A3, B3, C3, D3, E3, F3, G3, H3,
  A4, B4, C4, D4, E4, F4, G4, H4,
  A5, B5, C5, D5, E5, F5, G5, H5,
  A6, B6, C6, D6, E6, F6, G6, H6,
  A7, B7, C7, D7, E7, F7, G7, H7,
  A8, B8, C8, D8, E8, F8, G8, H8,
  SQUARE_NONE
};
// clang-format on
enum File : int32_t { FILE_A, FILE_B, FILE_C, FILE_D, FILE_E, FILE_F, FILE_G, FILE_H };
enum Rank : int32_t { RANK_1, RANK_2, RANK_3, RANK_4, RANK_5, RANK_6, RANK_7, RANK_8 };
enum Color : int32_t { WHITE, BLACK, COLOR_NONE };
// A piece code: colour and kind together, EMPTY for an empty square.
enum Piece : int32_t {
  WHITE_PAWN,
  WHITE_KNIGHT,
  WHITE_BISHOP,
  WHITE_ROOK,
  WHITE_QUEEN,
  WHITE_KING,
  BLACK_PAWN,
  BLACK_KNIGHT,
  BLACK_BISHOP,
  BLACK_ROOK,
  BLACK_QUEEN,
  BLACK_KING,
  EMPTY
};
enum PieceType : int32_t { PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING, PIECE_TYPE_NONE };

// Stepping through the codes of one kind in loops.
#define MORVANE_STEP_OPERATORS(T)                                                           \
  constexpr T& operator++(T& v) { return v = static_cast<T>(static_cast<int32_t>(v) + 1); } \
  constexpr T& operator--(T& v) { return v = static_cast<T>(static_cast<int32_t>(v) - 1); }
MORVANE_STEP_OPERATORS(Square)
MORVANE_STEP_OPERATORS(File)
MORVANE_STEP_OPERATORS(Rank)
MORVANE_STEP_OPERATORS(Color)
MORVANE_STEP_OPERATORS(Piece)
MORVANE_STEP_OPERATORS(PieceType)
#undef MORVANE_STEP_OPERATORS

// A square a number of squares further on (8 is one rank up).
constexpr Square operator+(Square s, int32_t delta) {
  return static_cast<Square>(static_cast<int32_t>(s) + delta);
}
constexpr Square operator-(Square s, int32_t delta) {
  return static_cast<Square>(static_cast<int32_t>(s) - delta);
}
// How many squares further on one square lies than another.
constexpr int32_t operator-(Square a, Square b) {
  return static_cast<int32_t>(a) - static_cast<int32_t>(b);
}

constexpr Square makeSquare(File f, Rank r) { return static_cast<Square>(8 * r + f); }
// The square with the rank seen from the other side (a1 <-> a8).
constexpr Square flipRank(Square s) { return static_cast<Square>(s ^ 56); }
constexpr bool isSquare(int32_t index) { return index >= 0 && index < 64; }

// The other colour of WHITE or BLACK.
constexpr Color opponentOf(Color c) { return static_cast<Color>(c ^ 1); }

// A table indexed by one kind of code only; the checked build asserts that
// every index lies inside it.
template <typename Index, typename T, std::size_t N> struct Table {
  T values[N];
  constexpr T& operator[](Index i) {
    assert(static_cast<std::size_t>(i) < N);
    return values[static_cast<std::size_t>(i)];
  }
  constexpr const T& operator[](Index i) const {
    assert(static_cast<std::size_t>(i) < N);
    return values[static_cast<std::size_t>(i)];
  }
  constexpr T* begin() { return values; }
  constexpr T* end() { return values + N; }
  constexpr const T* begin() const { return values; }
  constexpr const T* end() const { return values + N; }
};
template <typename T> using BySquare = Table<Square, T, 64>;
template <typename T> using ByFile = Table<File, T, 8>;
template <typename T> using ByRank = Table<Rank, T, 8>;
template <typename T> using ByColor = Table<Color, T, 2>;
template <typename T> using ByPiece = Table<Piece, T, 13>;
template <typename T> using ByPieceType = Table<PieceType, T, 6>;

namespace types_detail {
// A by-square table from a function of the square.
template <typename T, typename F> constexpr BySquare<T> bySquare(F f) {
  BySquare<T> table{};
  for (Square s = A1; s <= H8; ++s) table[s] = f(s);
  return table;
}
}  // namespace types_detail

// Material value of each piece code: what the evaluation counts and what the
// exchange evaluation trades.
inline constexpr ByPiece<int32_t> PIECE_VALUE = {{
    100, 325, 325, 500, 975, 10000,  // white pawn .. king
    100, 325, 325, 500, 975, 10000,  // black pawn .. king
    0,                               // empty
}};

// Letter of each piece code; the empty square prints as a blank.
inline constexpr char PIECE_CHARS[] = "PNBRQKpnbrqk ";

inline constexpr ByPiece<Color> pieceColor = {
    {WHITE, WHITE, WHITE, WHITE, WHITE, WHITE, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, COLOR_NONE}};
inline constexpr ByPiece<PieceType> pieceType = {
    {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING, PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING, PIECE_TYPE_NONE}};

// The piece codes of one colour by kind; the seventh entry, for no kind, is EMPTY.
using PieceCodes = Table<PieceType, Piece, 7>;
// Code of a colour's piece of a kind: looked up, never computed.
inline constexpr ByColor<PieceCodes> colorPieces = {{
    {{WHITE_PAWN, WHITE_KNIGHT, WHITE_BISHOP, WHITE_ROOK, WHITE_QUEEN, WHITE_KING, EMPTY}},
    {{BLACK_PAWN, BLACK_KNIGHT, BLACK_BISHOP, BLACK_ROOK, BLACK_QUEEN, BLACK_KING, EMPTY}},
}};
static_assert([] {
  for (Color c = WHITE; c <= BLACK; ++c)
    for (PieceType t = PAWN; t <= KING; ++t)
      if (pieceColor[colorPieces[c][t]] != c || pieceType[colorPieces[c][t]] != t) return false;
  return pieceColor[EMPTY] == COLOR_NONE && pieceType[EMPTY] == PIECE_TYPE_NONE;
}());

inline constexpr BySquare<Bitboard> squareBit =
    types_detail::bySquare<Bitboard>([](Square s) { return Bitboard{1} << s; });
inline constexpr BySquare<Rank> squareRank =
    types_detail::bySquare<Rank>([](Square s) { return static_cast<Rank>(s >> 3); });
inline constexpr BySquare<File> squareFile =
    types_detail::bySquare<File>([](Square s) { return static_cast<File>(s & 7); });

// The board masks, each written once.
inline constexpr Bitboard FILE_A_SQUARES = 0x0101010101010101ULL;
inline constexpr Bitboard FILE_H_SQUARES = 0x8080808080808080ULL;
inline constexpr Bitboard RANK_1_SQUARES = 0x00000000000000FFULL;
inline constexpr ByFile<Bitboard> fileSquares = {
    {FILE_A_SQUARES, FILE_A_SQUARES << 1, FILE_A_SQUARES << 2, FILE_A_SQUARES << 3, FILE_A_SQUARES << 4,
     FILE_A_SQUARES << 5, FILE_A_SQUARES << 6, FILE_A_SQUARES << 7}};
inline constexpr ByRank<Bitboard> rankSquares = {
    {RANK_1_SQUARES, RANK_1_SQUARES << 8, RANK_1_SQUARES << 16, RANK_1_SQUARES << 24,
     RANK_1_SQUARES << 32, RANK_1_SQUARES << 40, RANK_1_SQUARES << 48, RANK_1_SQUARES << 56}};
inline constexpr Bitboard LIGHT_SQUARES = 0x55aa55aa55aa55aaULL;
inline constexpr Bitboard DARK_SQUARES = 0xaa55aa55aa55aa55ULL;

// clang-format off
inline constexpr BySquare<const char*> squareName = {{
    "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1",
    "a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2",
    "a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3",
    "a4", "b4", "c4", "d4", "e4", "f4", "g4", "h4",
    "a5", "b5", "c5", "d5", "e5", "f5", "g5", "h5",
    "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6",
    "a7", "b7", "c7", "d7", "e7", "f7", "g7", "h7",
    "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8"}};
// clang-format on

// The lowest square of a set, SQUARE_NONE for the empty set (std::countr_zero
// of 0 is 64, exactly that code).
constexpr Square bitScanForward(Bitboard b) { return static_cast<Square>(std::countr_zero(b)); }

constexpr int32_t popCount(Bitboard b) { return std::popcount(b); }

// True when the two characters name a square a1..h8.
constexpr bool isSquareText(char file, char rank) {
  return file >= 'a' && file <= 'h' && rank >= '1' && rank <= '8';
}

// The square two characters name; callers that take outside text test
// isSquareText first.
constexpr Square squareFromChars(char file, char rank) {
  return makeSquare(static_cast<File>(file - 'a'), static_cast<Rank>(rank - '1'));
}
