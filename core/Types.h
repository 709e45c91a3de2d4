#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// The engine's vocabulary: square, colour and piece codes and the small
// constant tables that translate between them. Everything here is constexpr,
// so no table depends on static-initialisation order.

using Bitboard = uint64_t;
using Square = int32_t;
using PieceColor = int32_t;
using PieceTypeByColor = int32_t;
using PieceType = int32_t;

// clang-format off
inline constexpr Square A1 = 0,  B1 = 1,  C1 = 2,  D1 = 3,  E1 = 4,  F1 = 5,  G1 = 6,  H1 = 7;
inline constexpr Square A2 = 8,  B2 = 9,  C2 = 10, D2 = 11, E2 = 12, F2 = 13, G2 = 14, H2 = 15;
inline constexpr Square A3 = 16, B3 = 17, C3 = 18, D3 = 19, E3 = 20, F3 = 21, G3 = 22, H3 = 23;
inline constexpr Square A4 = 24, B4 = 25, C4 = 26, D4 = 27, E4 = 28, F4 = 29, G4 = 30, H4 = 31;
inline constexpr Square A5 = 32, B5 = 33, C5 = 34, D5 = 35, E5 = 36, F5 = 37, G5 = 38, H5 = 39;
inline constexpr Square A6 = 40, B6 = 41, C6 = 42, D6 = 43, E6 = 44, F6 = 45, G6 = 46, H6 = 47;
inline constexpr Square A7 = 48, B7 = 49, C7 = 50, D7 = 51, E7 = 52, F7 = 53, G7 = 54, H7 = 55;
inline constexpr Square A8 = 56, B8 = 57, C8 = 58, D8 = 59, E8 = 60, F8 = 61, G8 = 62, H8 = 63;
// clang-format on
inline constexpr Square SQUARE_NONE = 64;

inline constexpr PieceColor WHITE = 0;
inline constexpr PieceColor BLACK = 1;
inline constexpr PieceColor COLOR_NONE = 2;

inline constexpr PieceTypeByColor WHITE_PAWN = 0;
inline constexpr PieceTypeByColor WHITE_KNIGHT = 1;
inline constexpr PieceTypeByColor WHITE_BISHOP = 2;
inline constexpr PieceTypeByColor WHITE_ROOK = 3;
inline constexpr PieceTypeByColor WHITE_QUEEN = 4;
inline constexpr PieceTypeByColor WHITE_KING = 5;
inline constexpr PieceTypeByColor BLACK_PAWN = 6;
inline constexpr PieceTypeByColor BLACK_KNIGHT = 7;
inline constexpr PieceTypeByColor BLACK_BISHOP = 8;
inline constexpr PieceTypeByColor BLACK_ROOK = 9;
inline constexpr PieceTypeByColor BLACK_QUEEN = 10;
inline constexpr PieceTypeByColor BLACK_KING = 11;
inline constexpr PieceTypeByColor EMPTY = 12;

inline constexpr PieceType PAWN = 0;
inline constexpr PieceType KNIGHT = 1;
inline constexpr PieceType BISHOP = 2;
inline constexpr PieceType ROOK = 3;
inline constexpr PieceType QUEEN = 4;
inline constexpr PieceType KING = 5;
inline constexpr PieceType PIECE_TYPE_NONE = 6;

// Letter of each piece code; the empty square prints as a blank.
inline constexpr char PIECE_CHARS[] = "PNBRQKpnbrqk ";

inline constexpr PieceColor pieceColor[13] = {WHITE, WHITE, WHITE, WHITE, WHITE, WHITE, BLACK,
                                              BLACK, BLACK, BLACK, BLACK, BLACK, COLOR_NONE};

inline constexpr PieceType pieceType[13] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING, PAWN,
                                            KNIGHT, BISHOP, ROOK, QUEEN, KING, PIECE_TYPE_NONE};

// Code of a colour's piece of a kind: looked up, never computed.
inline constexpr PieceTypeByColor colorPieces[2][7] = {
    {WHITE_PAWN, WHITE_KNIGHT, WHITE_BISHOP, WHITE_ROOK, WHITE_QUEEN, WHITE_KING, EMPTY},
    {BLACK_PAWN, BLACK_KNIGHT, BLACK_BISHOP, BLACK_ROOK, BLACK_QUEEN, BLACK_KING, EMPTY}};

namespace types_detail {
// Builds a 64-entry table from a function of the square.
template <typename T, typename F>
constexpr std::array<T, 64> bySquare(F f) {
  std::array<T, 64> table{};
  for (int s = 0; s < 64; ++s) table[static_cast<std::size_t>(s)] = f(s);
  return table;
}
}  // namespace types_detail

inline constexpr std::array<Bitboard, 64> squareBit =
    types_detail::bySquare<Bitboard>([](int s) { return Bitboard{1} << s; });
inline constexpr std::array<int32_t, 64> squareRank =
    types_detail::bySquare<int32_t>([](int s) { return s >> 3; });
inline constexpr std::array<int32_t, 64> squareFile =
    types_detail::bySquare<int32_t>([](int s) { return s & 7; });
inline constexpr Bitboard rankMask[8] = {0xFFULL,       0xFF00ULL,       0xFF0000ULL,
                                         0xFF000000ULL, 0xFF00000000ULL, 0xFF0000000000ULL,
                                         0xFF000000000000ULL, 0xFF00000000000000ULL};

// clang-format off
inline constexpr const char* squareName[64] = {
    "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1",
    "a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2",
    "a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3",
    "a4", "b4", "c4", "d4", "e4", "f4", "g4", "h4",
    "a5", "b5", "c5", "d5", "e5", "f5", "g5", "h5",
    "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6",
    "a7", "b7", "c7", "d7", "e7", "f7", "g7", "h7",
    "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8"};
// clang-format on

// Lowest set square, 64 for the empty set (std::countr_zero gives exactly that).
inline constexpr Square bitScanForward(Bitboard b) { return std::countr_zero(b); }

inline constexpr int32_t popCount(Bitboard b) { return std::popcount(b); }

// The index formula of square text: file code + 8 * rank code - 489. No range
// check: callers that take outside text use isSquareText first.
inline constexpr Square squareFromChars(char file, char rank) {
  return static_cast<int32_t>(file) + 8 * static_cast<int32_t>(rank) - 489;
}

// True when the two characters name a square a1..h8.
inline constexpr bool isSquareText(char file, char rank) {
  return file >= 'a' && file <= 'h' && rank >= '1' && rank <= '8';
}

// The other colour of WHITE or BLACK.
inline constexpr PieceColor opponentOf(PieceColor c) { return c ^ 1; }
