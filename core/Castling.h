#pragma once
#include <cstdint>

#include "core/Types.h"

// The castlings as data: every square a castling reads or moves is written
// here once; reading FEN, making, unmaking, generating and testing castling
// moves all look them up. A board keeps its own four (Chess960 puts king and
// rooks elsewhere); the standard ones are the table below.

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
  // Where the move record goes: the king's destination for the standard
  // castlings (king on e, rook in the corner: e1g1), the rook's square for
  // every other (the king takes its own rook), since a king one step from
  // its destination, or already on it, would otherwise read as a king step.
  Square moveTo;
  // Every square between king and destination and between rook and
  // destination, but the king's and the rook's own.
  Bitboard mustBeEmpty;
  // The squares the king crosses and lands on; its own square is tested
  // where the king stands (an odd board may hold a second king).
  Bitboard mustNotBeAttacked;
  // The rook stands on b and shields the king's destination c from a1: the
  // one castling whose rook may hide an attack on where the king lands.
  bool rookShields;
};

namespace castling_detail {
constexpr Bitboard rankSpan(Square a, Square b) {
  Bitboard span = 0;
  for (Square s = a < b ? a : b; s <= (a < b ? b : a); ++s) span |= squareBit[s];
  return span;
}
}  // namespace castling_detail

// The castling of colour c to one side with the king and rook on these
// squares of c's first rank; the destinations are the standard ones.
constexpr Castling makeCastling(Color c, CastlingSide side, Square kingFrom, Square rookFrom) {
  using castling_detail::rankSpan;
  const bool kingSide = side == CastlingSide::KING_SIDE;
  const Rank rank = c == WHITE ? RANK_1 : RANK_8;
  const Square kingTo = makeSquare(kingSide ? FILE_G : FILE_C, rank);
  const Square rookTo = makeSquare(kingSide ? FILE_F : FILE_D, rank);
  const bool standard =
      squareFile[kingFrom] == FILE_E && squareFile[rookFrom] == (kingSide ? FILE_H : FILE_A);
  const Bitboard mover = squareBit[kingFrom] | squareBit[rookFrom];
  return {kingFrom,
          kingTo,
          rookFrom,
          rookTo,
          standard ? kingTo : rookFrom,
          (rankSpan(kingFrom, kingTo) | rankSpan(rookFrom, rookTo)) & ~mover,
          rankSpan(kingFrom, kingTo) & ~squareBit[kingFrom],
          !kingSide && squareFile[rookFrom] == FILE_B};
}

inline constexpr Castling STANDARD_CASTLINGS[2][2] = {
    {makeCastling(WHITE, CastlingSide::KING_SIDE, E1, H1),
     makeCastling(WHITE, CastlingSide::QUEEN_SIDE, E1, A1)},
    {makeCastling(BLACK, CastlingSide::KING_SIDE, E8, H8),
     makeCastling(BLACK, CastlingSide::QUEEN_SIDE, E8, A8)}};

static_assert(STANDARD_CASTLINGS[WHITE][0].mustBeEmpty == (squareBit[F1] | squareBit[G1]) &&
              STANDARD_CASTLINGS[WHITE][1].mustBeEmpty ==
                  (squareBit[B1] | squareBit[C1] | squareBit[D1]) &&
              STANDARD_CASTLINGS[WHITE][1].mustNotBeAttacked == (squareBit[C1] | squareBit[D1]) &&
              STANDARD_CASTLINGS[BLACK][0].mustNotBeAttacked == (squareBit[F8] | squareBit[G8]) &&
              STANDARD_CASTLINGS[BLACK][0].moveTo == G8 && !STANDARD_CASTLINGS[WHITE][1].rookShields);
