#pragma once

// The per-colour terms of the static evaluation as inline functions, so that
// evaluate() compiles into one straight pass over the bitboards while the
// Evaluator members stay thin wrappers over the same code.

#include <array>
#include <cstdint>

#include "core/Attacks.h"
#include "core/Board.h"
#include "core/Types.h"
#include "eval/PieceSquare.h"

inline constexpr int32_t DOUBLED_PAWN_PENALTY = 5;
inline constexpr int32_t ISOLATED_PAWN_PENALTY = 5;
inline constexpr int32_t UNSUPPORTED_PAWN_PENALTY = 3;

// By colour and absolute rank index; the 190s sit on the promotion rank.
inline constexpr int32_t PASSED_PAWN_BONUS[2][8] = {
    {0, 0, 0, 1, 10, 50, 100, 190},
    {190, 100, 50, 10, 1, 0, 0, 0},
};

inline constexpr int32_t CASTLED_BONUS = 20;
inline constexpr int32_t CASTLED_BONUS_NO_QUEEN = 10;

// By piece kind (pawn, knight, bishop, rook, queen, king).
inline constexpr int32_t TROPISM_WEIGHT[6] = {0, 2, 3, 4, 5, 0};
inline constexpr int32_t MOBILITY_WEIGHT[6] = {0, 0, 4, 2, 1, 0};

namespace eval_terms {

// Closeness 7 - distance/4 to a king square; row 64 stands for "no king"
// and is all zero, so a board without an opposing king scores no tropism and
// the lookup never leaves the table.
struct ClosenessTable {
  uint8_t value[65][64];
};

// Filled at compile time from the file and rank gaps of every square pair.
constexpr ClosenessTable buildCloseness() {
  ClosenessTable table{};
  for (int king = 0; king < 64; ++king) {
    for (int sq = 0; sq < 64; ++sq) {
      const int fileGap = king % 8 > sq % 8 ? king % 8 - sq % 8 : sq % 8 - king % 8;
      const int rankGap = king / 8 > sq / 8 ? king / 8 - sq / 8 : sq / 8 - king / 8;
      table.value[king][sq] = static_cast<uint8_t>(7 - (fileGap + rankGap) / 4);
    }
  }
  return table;
}

inline constexpr ClosenessTable CLOSENESS = buildCloseness();

// Sum of PIECE_VALUE over the colour's pieces, king included.
inline int32_t material(const Board& board, int color) {
  int32_t score = 0;
  for (int kind = PAWN; kind <= KING; ++kind) {
    const int piece = colorPieces[color][kind];
    score += popCount(board.pieceBitboard[piece]) * PIECE_VALUE[piece];
  }
  return score;
}

// Blended table values of every piece of the colour at the board's phase.
inline int32_t pieceSquare(const Board& board, int color) {
  const int32_t phase = board.moveCounter;
  int32_t score = 0;
  if (phase < 0) {  // never on a board the core builds; kept exact anyway
    for (int kind = PAWN; kind <= KING; ++kind) {
      const int piece = colorPieces[color][kind];
      for (Bitboard b = board.pieceBitboard[piece]; b; b &= b - 1) {
        score += blendPieceSquare(piece, bitScanForward(b), phase);
      }
    }
    return score;
  }
  const auto& rows = phasedRows(phase);
  for (int kind = PAWN; kind <= KING; ++kind) {
    const int piece = colorPieces[color][kind];
    const int16_t* row = rows[piece];
    for (Bitboard b = board.pieceBitboard[piece]; b; b &= b - 1) {
      score += row[bitScanForward(b)];
    }
  }
  return score;
}

// +15 with bishops on both square colours, -15 otherwise.
inline int32_t bishopPair(const Board& board, int color) {
  const Bitboard bishops = board.pieceBitboard[colorPieces[color][BISHOP]];
  return (bishops & LIGHT_SQUARES) && (bishops & DARK_SQUARES) ? BISHOP_PAIR_BONUS
                                                               : -BISHOP_PAIR_BONUS;
}

// Set-wise helpers for the pawn term: whole-board shifts with the files that
// would wrap masked off.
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

// Doubled, isolated and unsupported penalties plus passed-pawn bonus. Each
// per-pawn test is answered for all pawns at once; the sums equal those of
// the pawn-by-pawn rules.
inline int32_t pawnStructure(const Board& board, int color) {
  const Bitboard own = board.pieceBitboard[colorPieces[color][PAWN]];
  if (own == 0) return 0;
  const Bitboard enemy = board.pieceBitboard[colorPieces[color ^ 1][PAWN]];

  // Doubled: another own pawn on the file, not counting one on rank 1.
  const Bitboard counted = own & ~RANK_1_SQUARES;
  const Bitboard doubled = own & (northFill(counted << 8) | southFill(counted >> 8));

  // Passed: no pawn of either colour ahead on the pawn's or a neighbouring file.
  const Bitboard blockers = own | enemy;
  const Bitboard ahead = color == WHITE ? southFill(blockers >> 8) : northFill(blockers << 8);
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
    score += PASSED_PAWN_BONUS[color][squareRank[bitScanForward(passed)]];
  }
  return score;
}

// Reward for having castled, halved once the opponent has no queen.
inline int32_t castling(const Board& board, int color) {
  if (!board.hasCastled[color]) {
    return 0;
  }
  return board.pieceBitboard[colorPieces[color ^ 1][QUEEN]] ? CASTLED_BONUS
                                                            : CASTLED_BONUS_NO_QUEEN;
}

// King tropism of knights, bishops, rooks and queens plus slider mobility.
inline int32_t activity(const Board& board, int color, Bitboard occupied) {
  // Lowest opposing king (several only on a malformed board); 64 if none.
  const int king = bitScanForward(board.pieceBitboard[colorPieces[color ^ 1][KING]]);
  const uint8_t* close = CLOSENESS.value[king];
  const auto* pieces = colorPieces[color];
  int32_t score = 0;

  for (Bitboard b = board.pieceBitboard[pieces[KNIGHT]]; b; b &= b - 1) {
    score += TROPISM_WEIGHT[KNIGHT] * close[bitScanForward(b)];
  }
  Bitboard bishopReach = 0;
  for (Bitboard b = board.pieceBitboard[pieces[BISHOP]]; b; b &= b - 1) {
    const int sq = bitScanForward(b);
    score += TROPISM_WEIGHT[BISHOP] * close[sq];
    bishopReach |= bishopAttacks(sq, occupied);
  }
  score += MOBILITY_WEIGHT[BISHOP] * popCount(bishopReach);
  for (Bitboard b = board.pieceBitboard[pieces[ROOK]]; b; b &= b - 1) {
    const int sq = bitScanForward(b);
    score += TROPISM_WEIGHT[ROOK] * close[sq] +
             MOBILITY_WEIGHT[ROOK] * popCount(rookAttacks(sq, occupied));
  }
  for (Bitboard b = board.pieceBitboard[pieces[QUEEN]]; b; b &= b - 1) {
    const int sq = bitScanForward(b);
    score += TROPISM_WEIGHT[QUEEN] * close[sq] +
             MOBILITY_WEIGHT[QUEEN] * popCount(queenAttacks(sq, occupied));
  }
  return score;
}

// Both colours together: the blockers for every attack set.
inline Bitboard occupancy(const Board& board) {
  return board.colorBitboard[WHITE] | board.colorBitboard[BLACK];
}

// Everything evaluate() counts for one colour.
inline int32_t fullTerms(const Board& board, int color, Bitboard occupied) {
  return material(board, color) + pawnStructure(board, color) + castling(board, color) +
         pieceSquare(board, color) + bishopPair(board, color) + activity(board, color, occupied);
}

}  // namespace eval_terms
