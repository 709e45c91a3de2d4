#pragma once

// The per-colour terms of the static evaluation as inline functions over a
// colour known at compile time, so that evaluate() compiles into one straight
// pass over the bitboards per colour while the Evaluator members for a single
// term reuse the same code (the compiler drops what a member does not read).

#include <cstddef>
#include <cstdint>

#include "core/Attacks.h"
#include "core/Board.h"
#include "core/Types.h"
#include "eval/PawnStructure.h"
#include "eval/PieceSquare.h"
#include "eval/weights/Activity.h"
#include "eval/weights/Material.h"

namespace eval_terms {

// Closeness to a king square (CLOSENESS_NEAREST less one per CLOSENESS_STEP
// of distance); row 64 stands for "no king" and is all zero, so a board
// without an opposing king scores no tropism and the lookup never leaves the
// table.
using ClosenessTable = Table<Square, BySquare<uint8_t>, 65>;

// Filled at compile time from the file and rank gaps of every square pair.
constexpr ClosenessTable buildCloseness() {
  ClosenessTable table{};
  for (Square king = A1; king <= H8; ++king) {
    for (Square sq = A1; sq <= H8; ++sq) {
      const int fileGap = squareFile[king] > squareFile[sq] ? squareFile[king] - squareFile[sq]
                                                            : squareFile[sq] - squareFile[king];
      const int rankGap = squareRank[king] > squareRank[sq] ? squareRank[king] - squareRank[sq]
                                                            : squareRank[sq] - squareRank[king];
      table[king][sq] = static_cast<uint8_t>(CLOSENESS_NEAREST - (fileGap + rankGap) / CLOSENESS_STEP);
    }
  }
  return table;
}

inline constexpr ClosenessTable CLOSENESS = buildCloseness();

// Both colours together: the blockers for every attack set.
inline Bitboard occupancy(const Board& board) { return board.occupancy(WHITE) | board.occupancy(BLACK); }

// Sum of PIECE_VALUE over colour C's pieces, king included (pawns left out
// for the pawn cache, which counts them).
template <Color C, bool WITH_PAWNS = true> inline int32_t material(const Board& board) {
  int32_t score = 0;
  for (PieceType kind = WITH_PAWNS ? PAWN : KNIGHT; kind <= KING; ++kind) {
    const Piece piece = colorPieces[C][kind];
    score += popCount(board.pieces(piece)) * PIECE_VALUE[piece];
  }
  return score;
}

// +15 with bishops on both square colours, -15 otherwise.
template <Color C> inline int32_t bishopPair(const Board& board) {
  const Bitboard bishops = board.pieces(colorPieces[C][BISHOP]);
  return (bishops & LIGHT_SQUARES) && (bishops & DARK_SQUARES) ? BISHOP_PAIR_BONUS : -BISHOP_PAIR_BONUS;
}

// Reward for having castled, halved once the opponent has no queen.
template <Color C> inline int32_t castling(const Board& board) {
  if (!board.hasCastled(C)) {
    return 0;
  }
  return board.pieces(colorPieces[opponentOf(C)][QUEEN]) ? CASTLED_BONUS : CASTLED_BONUS_NO_QUEEN;
}

// Placement and activity of one colour's pieces, gathered in one walk over
// each piece bitboard.
struct PieceSums {
  int32_t placement;  // blended table values of all six kinds
  int32_t activity;   // king tropism of knights to queens plus slider mobility
};

// Placement values at the board's phase, read from the precomputed table.
struct TablePhase {
  const int8_t* entry;  // the phase's value of piece 0 on square 0

  explicit TablePhase(int32_t moveCounter) : entry(phasedEntry(phaseSlot(moveCounter))) {}
  int32_t operator()(Piece piece, Square square) const {
    // The square widened first, so that its scaling folds into the address.
    return entry[PHASE_GROUP * 64 * piece + PHASE_GROUP * static_cast<std::ptrdiff_t>(square)];
  }
};

// The walk for colour C with the placement values `rows` of the board's
// phase; the pawns' placement only when asked for (the pawn cache has it).
template <Color C, bool WITH_PAWNS = true, typename Rows>
inline PieceSums pieceSums(const Board& board, Bitboard occupied, const Rows& rows) {
  const ByPiece<Bitboard>& pieces = board.pieceSets();
  // Lowest opposing king (several only on a malformed board); SQUARE_NONE if none.
  const BySquare<uint8_t>& close = CLOSENESS[bitScanForward(pieces[colorPieces[opponentOf(C)][KING]])];
  int32_t placement = 0;
  int32_t activity = 0;

  if constexpr (WITH_PAWNS) {
    for (Bitboard b = pieces[colorPieces[C][PAWN]]; b; b &= b - 1) {
      placement += rows(colorPieces[C][PAWN], bitScanForward(b));
    }
  }
  for (Bitboard b = pieces[colorPieces[C][KNIGHT]]; b; b &= b - 1) {
    const Square sq = bitScanForward(b);
    placement += rows(colorPieces[C][KNIGHT], sq);
    activity += TROPISM_WEIGHT[KNIGHT] * close[sq];
  }
  Bitboard bishopReach = 0;
  for (Bitboard b = pieces[colorPieces[C][BISHOP]]; b; b &= b - 1) {
    const Square sq = bitScanForward(b);
    placement += rows(colorPieces[C][BISHOP], sq);
    activity += TROPISM_WEIGHT[BISHOP] * close[sq];
    bishopReach |= bishopAttacks(sq, occupied);
  }
  activity += MOBILITY_WEIGHT[BISHOP] * popCount(bishopReach);
  for (Bitboard b = pieces[colorPieces[C][ROOK]]; b; b &= b - 1) {
    const Square sq = bitScanForward(b);
    placement += rows(colorPieces[C][ROOK], sq);
    activity +=
        TROPISM_WEIGHT[ROOK] * close[sq] + MOBILITY_WEIGHT[ROOK] * popCount(rookAttacks(sq, occupied));
  }
  for (Bitboard b = pieces[colorPieces[C][QUEEN]]; b; b &= b - 1) {
    const Square sq = bitScanForward(b);
    placement += rows(colorPieces[C][QUEEN], sq);
    activity += TROPISM_WEIGHT[QUEEN] * close[sq] +
                MOBILITY_WEIGHT[QUEEN] * popCount(queenAttacks(sq, occupied));
  }
  for (Bitboard b = pieces[colorPieces[C][KING]]; b; b &= b - 1) {
    placement += rows(colorPieces[C][KING], bitScanForward(b));
  }
  return {placement, activity};
}

// Pawn term of colour C from the board.
template <Color C> inline int32_t pawns(const Board& board) {
  return pawnStructure<C>(board.pieces(colorPieces[C][PAWN]),
                          board.pieces(colorPieces[opponentOf(C)][PAWN]));
}

// Everything evaluate() counts for colour C but the pawns' material,
// placement and pawn term, which the pawn cache answers.
template <Color C, typename Rows>
inline int32_t colorTerms(const Board& board, Bitboard occupied, const Rows& rows) {
  const PieceSums sums = pieceSums<C, false>(board, occupied, rows);
  return material<C, false>(board) + castling<C>(board) + sums.placement + bishopPair<C>(board) +
         sums.activity;
}

// Material and placement of colour C, the quick estimate's per-colour part.
template <Color C, typename Rows> inline int32_t quickTerms(const Board& board, const Rows& rows) {
  return material<C>(board) + pieceSums<C>(board, 0, rows).placement;
}

// The phase is the board's move counter, plies from the FEN's move number
// on, not its material: deliberately, so a FEN's move number sets the phase
// from the first evaluation and every ply of a search moves it on by one.
// The term `terms` with the placement values of the board's phase.
template <typename Terms> inline int32_t withPhase(const Board& board, Terms terms) {
  return terms(TablePhase(board.moveCounter()));
}

// A term for a colour given at run time, for the single-term members.
template <typename Term> inline int32_t forColor(Color color, Term term) {
  return color == WHITE ? term.template operator()<WHITE>() : term.template operator()<BLACK>();
}

}  // namespace eval_terms
