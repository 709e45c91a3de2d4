#pragma once
#include <cstdint>

#include "core/Types.h"

// The four castlings as data: every square a castling reads or moves is
// written here once; reading FEN, making, unmaking, generating and testing
// castling moves all look them up.

// Sized so a side can never stand in for a square, a colour or a rights value.
enum class CastlingSide : uint8_t { KING_SIDE = 0, QUEEN_SIDE = 1 };

// In the order the generator writes them.
inline constexpr CastlingSide CASTLING_SIDES[2] = {CastlingSide::KING_SIDE, CastlingSide::QUEEN_SIDE};

// The side's bit in castleRights (1 king side, 2 queen side); the key tables
// index by these values, so they are fixed.
inline constexpr int32_t castlingRight(CastlingSide side) { return 1 << static_cast<int32_t>(side); }
inline constexpr int32_t BOTH_CASTLING_RIGHTS =
    castlingRight(CastlingSide::KING_SIDE) | castlingRight(CastlingSide::QUEEN_SIDE);

struct Castling {
  Square kingFrom;
  Square kingTo;
  Square rookFrom;
  Square rookTo;
  // Between king and rook.
  Bitboard mustBeEmpty;
  // The squares the king crosses and lands on; its own square is tested
  // where the king stands (an odd board may hold a second king).
  Bitboard mustNotBeAttacked;
};

// clang-format off
inline constexpr Castling castlings[2][2] = {
    {{E1, G1, H1, F1, squareBit[F1] | squareBit[G1], squareBit[F1] | squareBit[G1]},
     {E1, C1, A1, D1, squareBit[B1] | squareBit[C1] | squareBit[D1], squareBit[C1] | squareBit[D1]}},
    {{E8, G8, H8, F8, squareBit[F8] | squareBit[G8], squareBit[F8] | squareBit[G8]},
     {E8, C8, A8, D8, squareBit[B8] | squareBit[C8] | squareBit[D8], squareBit[C8] | squareBit[D8]}}};
// clang-format on

inline constexpr const Castling& castlingOf(Color c, CastlingSide side) {
  return castlings[c][static_cast<int32_t>(side)];
}

// The rook corners: a move that leaves or takes one of them, or moves or
// takes a king, is the only kind that can change a castling right.
inline constexpr Bitboard CASTLING_ROOK_SQUARES =
    squareBit[castlings[0][0].rookFrom] | squareBit[castlings[0][1].rookFrom] |
    squareBit[castlings[1][0].rookFrom] | squareBit[castlings[1][1].rookFrom];
