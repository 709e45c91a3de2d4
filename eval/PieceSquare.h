#pragma once

// Piece-square tables (material values are core's PIECE_VALUE), laid out for direct indexing by
// piece code (0..12) and square (0 = a1 .. 63 = h8). Everything here is
// compile-time data: the white rows are written as a board is seen from
// White (rank 8 first) and the black rows are derived by flipping the ranks,
// except the rook, whose black row is its own table.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "core/Types.h"

using PieceSquareTable = ByPiece<BySquare<int32_t>>;
using SquareRow = BySquare<int32_t>;

inline constexpr int32_t PHASE_MOVES = 40;
inline constexpr int32_t BISHOP_PAIR_BONUS = 15;

namespace pst_detail {

// clang-format off
// Rows as printed (rank 8 first); turned into square order below.
using PrintedRow = std::array<int32_t, 64>;

inline constexpr PrintedRow PAWN_OPENING = {
      0,   0,   0,   0,   0,   0,   0,   0,
     50,  50,  50,  50,  50,  50,  50,  50,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   5,   5,   0,   0,   0,
      0,  -5, -10,  20,  20, -10,  -5,   0,
      5,  -5, -10,   0,   0, -10,  -5,   5,
      5,  10,  10, -20, -20,  10,  10,   5,
      0,   0,   0,   0,   0,   0,   0,   0,
};

inline constexpr PrintedRow PAWN_ENDGAME = {
      0,   0,   0,   0,   0,   0,   0,   0,
     50,  50,  50,  50,  50,  50,  50,  50,
     10,  10,  20,  30,  30,  20,  10,  10,
      5,   5,  10,  25,  25,  10,   5,   5,
      0,   5,   5,  10,  10,   5,   5,   0,
      1,  -1,  -1,   0,   0,  -1,  -1,   1,
      1,   1,   1,  -2,  -2,   1,   1,   1,
      0,   0,   0,   0,   0,   0,   0,   0,
};

inline constexpr PrintedRow KNIGHT = {
    -50, -40, -30, -30, -30, -30, -40, -50,
    -40, -20,   0,   0,   0,   0, -20, -40,
    -30,   0,  10,  15,  15,  10,   0, -30,
    -30,   5,  15,  20,  20,  15,   5, -30,
    -30,   0,  15,  20,  20,  15,   0, -30,
    -30,   5,  10,  15,  15,  10,   5, -30,
    -40, -20,   0,   5,   5,   0, -20, -40,
    -50, -40, -30, -30, -30, -30, -40, -50,
};

inline constexpr PrintedRow BISHOP = {
    -20, -10, -10, -10, -10, -10, -10, -20,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   5,   5,  10,  10,   5,   5, -10,
    -10,   0,  10,  10,  10,  10,   0, -10,
    -10,  10,  10,  10,  10,  10,  10, -10,
    -10,   5,   0,   0,   0,   0,   5, -10,
    -20, -10, -10, -10, -10, -10, -10, -20,
};

inline constexpr PrintedRow WHITE_ROOK_ROW = {
      0,   0,   0,   5,   5,   0,   0,   0,
      5,  10,  10,  10,  10,  10,  10,   5,
     -5,   0,   0,   0,   0,   0,   0,  -5,
     -5,   0,   0,   0,   0,   0,   0,  -5,
     -5,   0,   0,   0,   0,   0,   0,  -5,
     -5,   0,   0,   0,   0,   0,   0,  -5,
     -5,   0,   0,   0,   0,   0,   0,  -5,
      0,   0,   0,   0,   0,   0,   0,   0,
};

// Absolute ranks, rank 8 first: deliberately not the mirror of the white row.
inline constexpr PrintedRow BLACK_ROOK_ROW = {
      0,   0,   0,   5,   5,   0,   0,   0,
     -5,   0,   0,   0,   0,   0,   0,  -5,
     -5,   0,   0,   0,   0,   0,   0,  -5,
     -5,   0,   0,   0,   0,   0,   0,  -5,
     -5,   0,   0,   0,   0,   0,   0,  -5,
     -5,   0,   0,   0,   0,   0,   0,  -5,
      5,  10,  10,  10,  10,  10,  10,   5,
      0,   0,   0,   0,   0,   0,   0,   0,
};

inline constexpr PrintedRow QUEEN = {
    -20, -10, -10,  -5,  -5, -10, -10, -20,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
     -5,   0,   5,   5,   5,   5,   0,  -5,
      0,   0,   5,   5,   5,   5,   0,  -5,
    -10,   5,   5,   5,   5,   5,   0, -10,
    -10,   0,   5,   0,   0,   0,   0, -10,
    -20, -10, -10,  -5,  -5, -10, -10, -20,
};

inline constexpr PrintedRow KING_OPENING = {
    -30, -40, -40, -50, -50, -40, -40, -30,
    -30, -40, -40, -50, -50, -40, -40, -30,
    -30, -40, -40, -50, -50, -40, -40, -30,
    -30, -40, -40, -50, -50, -40, -40, -30,
    -20, -30, -30, -40, -40, -30, -30, -20,
    -10, -20, -20, -20, -20, -20, -20, -10,
     20,  20,   0,   0,   0,   0,  20,  20,
     20,  30,  10,   0,   0,  10,  30,  20,
};

inline constexpr PrintedRow KING_ENDGAME = {
      0,  10,  20,  30,  30,  20,  10,   0,
     10,  20,  30,  40,  40,  30,  20,  10,
     20,  30,  40,  50,  50,  40,  30,  20,
     30,  40,  50,  60,  60,  50,  40,  30,
     30,  40,  50,  60,  60,  50,  40,  30,
     20,  30,  40,  50,  50,  40,  30,  20,
     10,  20,  30,  40,  40,  30,  20,  10,
      0,  10,  20,  30,  30,  20,  10,   0,
};

// clang-format on

// Printed layout (rank 8 first) to square order (a1 first).
constexpr SquareRow toSquareOrder(const PrintedRow& printed) {
  SquareRow row{};
  for (Square sq = A1; sq <= H8; ++sq) {
    row[sq] = printed[static_cast<std::size_t>((7 - squareRank[sq]) * 8 + squareFile[sq])];
  }
  return row;
}

// A black piece on file f, rank r takes the white value of file f, rank 9 - r.
constexpr SquareRow mirrorRanks(const SquareRow& white) {
  SquareRow row{};
  for (Square sq = A1; sq <= H8; ++sq) {
    row[sq] = white[flipRank(sq)];
  }
  return row;
}

constexpr PieceSquareTable buildTable(const PrintedRow& pawn, const PrintedRow& king) {
  const ByPieceType<SquareRow> whiteRows = {{
      toSquareOrder(pawn),           toSquareOrder(KNIGHT), toSquareOrder(BISHOP),
      toSquareOrder(WHITE_ROOK_ROW), toSquareOrder(QUEEN),  toSquareOrder(king),
  }};
  PieceSquareTable table{};
  for (PieceType kind = PAWN; kind <= KING; ++kind) {
    table[colorPieces[WHITE][kind]] = whiteRows[kind];
    table[colorPieces[BLACK][kind]] = mirrorRanks(whiteRows[kind]);
  }
  table[BLACK_ROOK] = toSquareOrder(BLACK_ROOK_ROW);  // its own row
  return table;                                       // the empty row stays zero
}

}  // namespace pst_detail

inline constexpr PieceSquareTable PST_OPENING =
    pst_detail::buildTable(pst_detail::PAWN_OPENING, pst_detail::KING_OPENING);
inline constexpr PieceSquareTable PST_ENDGAME =
    pst_detail::buildTable(pst_detail::PAWN_ENDGAME, pst_detail::KING_ENDGAME);

// Blend of the two tables by game phase; each product is divided on its own
// (truncating toward zero), so equal table values can lose one in magnitude.
constexpr int32_t blendPieceSquare(Piece piece, Square square, int32_t moveCounter) {
  if (moveCounter > PHASE_MOVES) {
    return PST_ENDGAME[piece][square];
  }
  return ((PHASE_MOVES - moveCounter) * PST_OPENING[piece][square]) / PHASE_MOVES +
         (moveCounter * PST_ENDGAME[piece][square]) / PHASE_MOVES;
}

// Table slot of a move counter, which is never negative (the board's
// invariants): one per phase 0..40, then one for every counter past the
// blend. Saying so lets the slot's divisions below be shifts.
constexpr int32_t phaseSlot(int32_t moveCounter) {
  assert(moveCounter >= 0);
  if (moveCounter < 0) __builtin_unreachable();
  return moveCounter > PHASE_MOVES ? PHASE_MOVES + 1 : moveCounter;
}

// Phases sharing one 8-byte entry per piece and square, and the number of
// such groups that hold every slot.
inline constexpr int32_t PHASE_GROUP = 8;
inline constexpr int32_t PHASE_GROUPS = (PHASE_MOVES + 2 + PHASE_GROUP - 1) / PHASE_GROUP;

// The blend precomputed for every slot, eight adjacent phases side by side: a
// search moves the counter by one per ply, so a piece on a square keeps to one
// or two entries over a whole search instead of one table row per phase. A
// byte holds every blended value, which keeps the whole table at 40 KiB.
struct alignas(64) PhasedPieceSquare {
  int8_t value[PHASE_GROUPS][13][64][PHASE_GROUP];
};

constexpr PhasedPieceSquare buildPhased() {
  PhasedPieceSquare table{};
  for (int32_t slot = 0; slot <= PHASE_MOVES + 1; ++slot) {
    for (Piece piece = WHITE_PAWN; piece <= EMPTY; ++piece) {
      for (Square square = A1; square <= H8; ++square) {
        const int32_t value = blendPieceSquare(piece, square, slot);
        if (value < -128 || value > 127) throw "a blended value does not fit a byte";
        table.value[slot / PHASE_GROUP][piece][square][slot % PHASE_GROUP] =
            static_cast<int8_t>(value);
      }
    }
  }
  return table;
}

inline constexpr PhasedPieceSquare PHASED_PST = buildPhased();

// The entry of piece 0 on square 0 at a slot; piece p on square s is
// PHASE_GROUP * (64 * p + s) further on.
constexpr const int8_t* phasedEntry(int32_t slot) {
  return &PHASED_PST.value[slot / PHASE_GROUP][0][0][slot % PHASE_GROUP];
}

// Blended value of one piece on one square (move ordering reads it too).
constexpr int32_t pieceSquareValue(Piece piece, Square square, int32_t moveCounter) {
  const int32_t slot = phaseSlot(moveCounter);
  return PHASED_PST.value[slot / PHASE_GROUP][piece][square][slot % PHASE_GROUP];
}

static_assert(PST_OPENING[WHITE_KNIGHT][A1] == -50 && PST_OPENING[BLACK_KNIGHT][H8] == -50);
static_assert(pieceSquareValue(WHITE_KNIGHT, A1, 1) == -49 && blendPieceSquare(WHITE_KNIGHT, A1, 1) == -49);
static_assert(pieceSquareValue(WHITE_PAWN, E2, 1) == -19 && pieceSquareValue(WHITE_PAWN, E4, 1) == 19);
static_assert(pieceSquareValue(WHITE_KING, G1, 41) == 10 && pieceSquareValue(WHITE_KING, G1, 1000) == 10);
static_assert(PST_OPENING[WHITE_ROOK][D8] == 5 && PST_OPENING[BLACK_ROOK][D8] == 5 &&
              PST_OPENING[BLACK_ROOK][D1] == 0);
