#include "search/MoveHistory.h"

#include <algorithm>

void MoveHistory::reset() {
  for (auto& row : killers) row[0] = row[1] = EMPTY_MOVE;
  for (auto& row : history) std::fill(std::begin(row), std::end(row), 0);
}

// Promotions and castling never become killers.
void MoveHistory::updateKillers(const Board& board, const Move& move, int32_t ply) {
  if (move.from == SQUARE_NONE || board.squares[move.to] != EMPTY) return;
  if (move.type == TYPE_PROMO || move.type == TYPE_CASTLE) return;
  if (sameMove(move, killers[ply][0])) return;
  killers[ply][1] = killers[ply][0];
  killers[ply][0] = move;
}

// Saturating, so a long analysis never overflows the ordering arithmetic.
void MoveHistory::updateHistory(const Board& board, const Move& move, int32_t depth) {
  if (move.from == SQUARE_NONE || board.squares[move.to] != EMPTY) return;
  if (move.type == TYPE_PROMO) return;
  int32_t& entry = history[pieceType[board.squares[move.from]]][move.to];
  entry = std::min(entry + std::max(depth, 0), HISTORY_LIMIT);
}
