#include "eval/Evaluator.h"

using namespace eval_terms;

// Difference of the two per-colour sums; every term is colour-blind to who
// moves, so White's minus Black's sum, negated for Black, is the score. The
// pawns' share comes from the pawn cache.
int32_t Evaluator::evaluate(const Board& board) const {
  const Bitboard occupied = occupancy(board);
  const int32_t whiteMinusBlack = withPhase(board, [&](const TablePhase& rows) {
    return colorTerms<WHITE>(board, occupied, rows) - colorTerms<BLACK>(board, occupied, rows) +
           pawnCache.whiteMinusBlack(board.pieces(WHITE_PAWN), board.pieces(BLACK_PAWN),
                                     phaseSlot(board.moveCounter()));
  });
  return board.sideToMove() == WHITE ? whiteMinusBlack : -whiteMinusBlack;
}

// Cheap estimate: material plus placement, side to move minus opponent.
int32_t Evaluator::quickEvaluate(const Board& board) const {
  const int32_t whiteMinusBlack = withPhase(board, [&](const auto& rows) {
    return quickTerms<WHITE>(board, rows) - quickTerms<BLACK>(board, rows);
  });
  return board.sideToMove() == WHITE ? whiteMinusBlack : -whiteMinusBlack;
}

// Per-colour material, king included.
int32_t Evaluator::materialScore(const Board& board, Color color) const {
  return forColor(color, [&]<Color C>() { return material<C>(board); });
}

// Per-colour sum of blended piece-square values.
int32_t Evaluator::pieceSquareScore(const Board& board, Color color) const {
  return withPhase(board, [&](const auto& rows) {
    return forColor(color, [&]<Color C>() { return pieceSums<C>(board, 0, rows).placement; });
  });
}

// Per-colour bishop-pair bonus or penalty.
int32_t Evaluator::bishopPairScore(const Board& board, Color color) const {
  return forColor(color, [&]<Color C>() { return bishopPair<C>(board); });
}

// Per-colour pawn term: doubled, isolated, unsupported and passed pawns.
int32_t Evaluator::pawnStructureScore(const Board& board, Color color) const {
  return forColor(color, [&]<Color C>() { return pawns<C>(board); });
}

// Per-colour castling reward; kept as long as the board's flag is set.
int32_t Evaluator::castlingBonus(const Board& board, Color color) const {
  return forColor(color, [&]<Color C>() { return castling<C>(board); });
}

// Per-colour king tropism and slider mobility over the full occupancy.
int32_t Evaluator::activityScore(const Board& board, Color color) const {
  const Bitboard occupied = occupancy(board);
  return forColor(color,
                  [&]<Color C>() { return pieceSums<C>(board, occupied, TablePhase(0)).activity; });
}
