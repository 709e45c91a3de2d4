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

// Doubled, isolated and unsupported penalties plus passed-pawn bonus.
inline int32_t pawnStructure(const Board& board, int color) {
  const Bitboard own = board.pieceBitboard[colorPieces[color][PAWN]];
  const Bitboard enemy = board.pieceBitboard[colorPieces[color ^ 1][PAWN]];
  int32_t score = 0;
  for (Bitboard b = own; b; b &= b - 1) {
    const int sq = bitScanForward(b);
    const Bitboard others = own ^ (b & (~b + 1));  // own pawns without sq
    if (others & fileNoSq[squareFile[sq]]) {
      score -= DOUBLED_PAWN_PENALTY;
    }
    if (!((others | enemy) & passedMask[color][sq])) {
      score += PASSED_PAWN_BONUS[color][squareRank[sq]];
    }
    if (!(others & adjacentFiles[sq])) {
      score -= ISOLATED_PAWN_PENALTY;
    } else if (!(others & kingAttacks[sq])) {
      score -= UNSUPPORTED_PAWN_PENALTY;
    }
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
