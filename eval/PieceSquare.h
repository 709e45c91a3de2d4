#pragma once

// Piece-square tables built from the placement weights
// (eval/weights/Placement.h), laid out for direct indexing by piece code
// (0..12) and square (0 = a1 .. 63 = h8). Everything here is compile-time
// data: the black rows are derived from the white ones by flipping the
// ranks, except the rook, whose black row is its own table.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "core/Types.h"
#include "eval/weights/Placement.h"

using PieceSquareTable = ByPiece<BySquare<int32_t>>;
using SquareRow = BySquare<int32_t>;

namespace pst_detail {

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
      toSquareOrder(pawn),
      toSquareOrder(KNIGHT),
      toSquareOrder(BISHOP),
      toSquareOrder(WHITE_ROOK_ROW),
      toSquareOrder(QUEEN),
      toSquareOrder(king),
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
        table.value[slot / PHASE_GROUP][piece][square][slot % PHASE_GROUP] = static_cast<int8_t>(value);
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
static_assert(pieceSquareValue(WHITE_KNIGHT, A1, 1) == -49 &&
              blendPieceSquare(WHITE_KNIGHT, A1, 1) == -49);
static_assert(pieceSquareValue(WHITE_PAWN, E2, 1) == -19 && pieceSquareValue(WHITE_PAWN, E4, 1) == 19);
static_assert(pieceSquareValue(WHITE_KING, G1, 41) == 10 &&
              pieceSquareValue(WHITE_KING, G1, 1000) == 10);
static_assert(PST_OPENING[WHITE_ROOK][D8] == 5 && PST_OPENING[BLACK_ROOK][D8] == 5 &&
              PST_OPENING[BLACK_ROOK][D1] == 0);
