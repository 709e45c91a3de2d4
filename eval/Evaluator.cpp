#include "eval/Evaluator.h"

// Difference of the two per-colour sums; every term is colour-blind to who moves.
int32_t Evaluator::evaluate(const Board& board) const {
  const int side = board.sideToMove;
  const Bitboard occupied = eval_terms::occupancy(board);
  return eval_terms::fullTerms(board, side, occupied) -
         eval_terms::fullTerms(board, side ^ 1, occupied);
}

// Cheap estimate: material plus placement, side to move minus opponent.
int32_t Evaluator::quickEvaluate(const Board& board) const {
  const int side = board.sideToMove;
  return (eval_terms::material(board, side) - eval_terms::material(board, side ^ 1)) +
         (eval_terms::pieceSquare(board, side) - eval_terms::pieceSquare(board, side ^ 1));
}

// Per-colour material, king included.
int32_t Evaluator::materialScore(const Board& board, int32_t color) const {
  return eval_terms::material(board, color);
}

// Per-colour sum of blended piece-square values.
int32_t Evaluator::pieceSquareScore(const Board& board, int32_t color) const {
  return eval_terms::pieceSquare(board, color);
}

// Per-colour bishop-pair bonus or penalty.
int32_t Evaluator::bishopPairScore(const Board& board, int32_t color) const {
  return eval_terms::bishopPair(board, color);
}
