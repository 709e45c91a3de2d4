/*
 * Fills the killer and history tables in place; both updates ignore an absent move or an occupied
 * destination, so en passant passes as quiet.
 */
#include "search/MoveHistory.h"

#include <algorithm>

void MoveHistory::reset() {
  for (auto& row : killers) row[0] = row[1] = NO_SCORED_MOVE;
  for (auto& row : history) std::fill(std::begin(row), std::end(row), 0);
}

// Promotions and castling never become killers.
void MoveHistory::updateKillers(const Board& board, const ScoredMove& scored, int32_t ply) {
  const Move& move = scored.move;
  if (move.from == SQUARE_NONE || board.pieceOn(move.to) != EMPTY) return;
  if (scored.type == TYPE_PROMO || scored.type == TYPE_CASTLE) return;
  // Otherwise a repeated cut-off would put one move in both slots.
  if (sameMove(move, killers[ply][0].move)) return;
  killers[ply][1] = killers[ply][0];
  killers[ply][0] = scored;
}

// Saturating, so a long analysis never overflows the ordering arithmetic.
void MoveHistory::updateHistory(const Board& board, const ScoredMove& scored, int32_t depth) {
  const Move& move = scored.move;
  if (move.from == SQUARE_NONE || board.pieceOn(move.to) != EMPTY) return;
  if (scored.type == TYPE_PROMO) return;
  int32_t& entry = history[pieceType[board.pieceOn(move.from)]][move.to];
  // With 16777210 stored, depth 9 gives 16777216, the limit; a negative depth adds nothing.
  entry = std::min(entry + std::max(depth, 0), HISTORY_LIMIT);
}
