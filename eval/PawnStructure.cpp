#include "eval/Evaluator.h"

// Per-colour pawn term: doubled, isolated, unsupported and passed pawns.
int32_t Evaluator::pawnStructureScore(const Board& board, int32_t color) const {
  return eval_terms::pawnStructure(board, color);
}
