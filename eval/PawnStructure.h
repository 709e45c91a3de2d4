#pragma once

// The pawn term of the static evaluation: doubled, isolated and unsupported
// pawns and the passed-pawn bonus, answered for all pawns of a colour at once.

#include <array>
#include <cstdint>

#include "core/Types.h"
#include "eval/weights/Pawns.h"

namespace eval_terms {

// Whole-board shifts with the files that would wrap masked off.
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

// The files holding a square of b, one bit per file (bit 0 = a-file).
inline uint32_t occupiedFiles(Bitboard b) {
  b |= b >> 32;
  b |= b >> 16;
  b |= b >> 8;
  return static_cast<uint32_t>(b & 0xFF);
}

// For every set of occupied files, the squares of the files neither of whose
// neighbours is occupied: a pawn there has no friend on an adjacent file.
constexpr std::array<Bitboard, 256> buildIsolatedFiles() {
  std::array<Bitboard, 256> table{};
  for (uint32_t files = 0; files < 256; ++files) {
    for (uint32_t file = 0; file < 8; ++file) {
      const uint32_t neighbours = ((1U << file) << 1 | (1U << file) >> 1) & 0xFF;
      if ((files & neighbours) == 0) table[files] |= FILE_A_SQUARES << file;
    }
  }
  return table;
}
inline constexpr std::array<Bitboard, 256> ISOLATED_FILES = buildIsolatedFiles();

// The ranks on which a passed pawn of each colour earns a bonus.
inline constexpr ByColor<Bitboard> PASSED_BONUS_RANKS = {{0xFFFFFFFFFF000000ULL, 0x000000FFFFFFFFFFULL}};
static_assert([] {
  for (Color color = WHITE; color <= BLACK; ++color) {
    for (Rank rank = RANK_1; rank <= RANK_8; ++rank) {
      const bool walked = (PASSED_BONUS_RANKS[color] >> (8 * rank) & 1) != 0;
      if (walked != (PASSED_PAWN_BONUS[color][rank] != 0)) return false;
    }
  }
  return true;
}());

// Colour C's pawns `own` against the opponent's `enemy`. Each per-pawn rule is
// answered set-wise; the sums equal those of the pawn-by-pawn rules.
template <Color C> inline int32_t pawnStructure(Bitboard own, Bitboard enemy) {
  if (own == 0) return 0;

  // Doubled: another own pawn on the file, not counting one on rank 1.
  const Bitboard counted = own & ~RANK_1_SQUARES;
  const Bitboard doubled = own & (northFill(counted << 8) | southFill(counted >> 8));

  // Passed: no pawn of either colour ahead on the pawn's or a neighbouring
  // file; only the ranks with a bonus are walked.
  const Bitboard blockers = own | enemy;
  const Bitboard ahead = C == WHITE ? southFill(blockers >> 8) : northFill(blockers << 8);
  Bitboard passed = own & ~(ahead | sideways(ahead)) & PASSED_BONUS_RANKS[C];

  // Isolated: no own pawn on a neighbouring file; unsupported: none of the
  // eight surrounding squares holds an own pawn.
  const Bitboard isolated = own & ISOLATED_FILES[occupiedFiles(own)];
  const Bitboard side = sideways(own);
  const Bitboard row = own | side;
  const Bitboard neighbours = side | (row << 8) | (row >> 8);
  const Bitboard unsupported = own & ~isolated & ~neighbours;

  int32_t score = -DOUBLED_PAWN_PENALTY * popCount(doubled) -
                  ISOLATED_PAWN_PENALTY * popCount(isolated) -
                  UNSUPPORTED_PAWN_PENALTY * popCount(unsupported);
  for (; passed; passed &= passed - 1) {
    score += PASSED_PAWN_BONUS[C][static_cast<Rank>(bitScanForward(passed) >> 3)];
  }
  return score;
}

}  // namespace eval_terms
