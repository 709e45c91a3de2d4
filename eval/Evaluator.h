#pragma once

// Static evaluation: centipawns from the side to move's view, computed from
// the board alone (no incremental state, nothing allocated); what depends on
// the pawns alone is remembered per pawn structure.

#include <cstdint>

#include "core/Board.h"
#include "eval/EvalTerms.h"
#include "eval/PawnCache.h"
#include "eval/PieceSquare.h"

class Evaluator {
 public:
  // Full score: material, pawns, castling, placement, bishop pair, activity.
  int32_t evaluate(const Board& board) const;
  // Material and placement only, for the pruning decisions of the search.
  int32_t quickEvaluate(const Board& board) const;

  int32_t materialScore(const Board& board, Color color) const;
  int32_t pieceSquareScore(const Board& board, Color color) const;
  int32_t bishopPairScore(const Board& board, Color color) const;
  int32_t pawnStructureScore(const Board& board, Color color) const;
  int32_t castlingBonus(const Board& board, Color color) const;
  int32_t activityScore(const Board& board, Color color) const;

 private:
  // Remembering changes no score, so evaluating stays a const operation.
  mutable PawnCache pawnCache;
};
