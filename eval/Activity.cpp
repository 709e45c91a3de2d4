#include "eval/Evaluator.h"

// Per-colour castling reward; kept as long as the board's flag is set.
int32_t Evaluator::castlingBonus(const Board& board, int32_t color) const {
  return eval_terms::castling(board, color);
}

// Per-colour king tropism and slider mobility over the full occupancy.
int32_t Evaluator::activityScore(const Board& board, int32_t color) const {
  return eval_terms::activity(board, color, eval_terms::occupancy(board));
}
