#pragma once

// The pawn term of the static evaluation: doubled, isolated and unsupported
// pawns and the passed-pawn bonus, answered for all pawns of a colour at once.

#include <cstdint>

#include "core/Types.h"

inline constexpr int32_t DOUBLED_PAWN_PENALTY = 5;
inline constexpr int32_t ISOLATED_PAWN_PENALTY = 5;
inline constexpr int32_t UNSUPPORTED_PAWN_PENALTY = 3;

// By colour and absolute rank index; the 190s sit on the promotion rank.
inline constexpr int32_t PASSED_PAWN_BONUS[2][8] = {
    {0, 0, 0, 1, 10, 50, 100, 190},
    {190, 100, 50, 10, 1, 0, 0, 0},
};

namespace eval_terms {

// Whole-board shifts with the files that would wrap masked off.
inline constexpr Bitboard FILE_A_SQUARES = 0x0101010101010101ULL;
inline constexpr Bitboard FILE_H_SQUARES = 0x8080808080808080ULL;
inline constexpr Bitboard RANK_1_SQUARES = 0x00000000000000FFULL;

inline Bitboard northFill(Bitboard b) {
  b |= b << 8;
  b |= b << 16;
  return b | (b << 32);
}
inline Bitboard southFill(Bitboard b) {
  b |= b >> 8;
  b |= b >> 16;
  return b | (b >> 32);
}
inline Bitboard sideways(Bitboard b) {
  return ((b << 1) & ~FILE_A_SQUARES) | ((b >> 1) & ~FILE_H_SQUARES);
}

// Colour C's pawns `own` against the opponent's `enemy`. Each per-pawn rule is
// answered set-wise; the sums equal those of the pawn-by-pawn rules.
template <int C>
inline int32_t pawnStructure(Bitboard own, Bitboard enemy) {
  if (own == 0) return 0;

  // Doubled: another own pawn on the file, not counting one on rank 1.
  const Bitboard counted = own & ~RANK_1_SQUARES;
  const Bitboard doubled = own & (northFill(counted << 8) | southFill(counted >> 8));

  // Passed: no pawn of either colour ahead on the pawn's or a neighbouring file.
  const Bitboard blockers = own | enemy;
  const Bitboard ahead = C == WHITE ? southFill(blockers >> 8) : northFill(blockers << 8);
  Bitboard passed = own & ~(ahead | sideways(ahead));

  // Isolated: no own pawn on a neighbouring file; unsupported: none of the
  // eight surrounding squares holds an own pawn.
  const Bitboard files = northFill(own) | southFill(own);
  const Bitboard isolated = own & ~sideways(files);
  const Bitboard side = sideways(own);
  const Bitboard neighbours = side | (side << 8) | (side >> 8) | (own << 8) | (own >> 8);
  const Bitboard unsupported = own & ~isolated & ~neighbours;

  int32_t score = -DOUBLED_PAWN_PENALTY * popCount(doubled) -
                  ISOLATED_PAWN_PENALTY * popCount(isolated) -
                  UNSUPPORTED_PAWN_PENALTY * popCount(unsupported);
  for (; passed; passed &= passed - 1) {
    score += PASSED_PAWN_BONUS[C][squareRank[bitScanForward(passed)]];
  }
  return score;
}

}  // namespace eval_terms
