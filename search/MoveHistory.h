#pragma once
#include <array>
#include <cstdint>

#include "core/Board.h"
#include "core/Move.h"
#include "search/Score.h"
#include "search/ScoredMove.h"

// Scores the history table is allowed to reach: far beyond any ordinary
// search, and small enough that entry * 100 + 100 stays inside int32.
inline constexpr int32_t HISTORY_LIMIT = 1 << 24;
static_assert(static_cast<int64_t>(HISTORY_LIMIT) * 100 + 100 < INT32_MAX);

// What the search learns of quiet moves during one search: two killer moves
// a ply (quiet moves that cut off there) and the history of quiet moves that
// raised a node's score, by piece kind and destination. Both start empty in
// every search; ply MAX_PLY's killers are never written. A killer is kept
// whole, with the label it had where it cut off.
struct MoveHistory {
  Table<int32_t, std::array<ScoredMove, 2>, MAX_PLY + 1> killers;
  ByPieceType<BySquare<int32_t>> history;

  void reset();
  bool isKiller(const Move& move, int32_t ply) const {
    return sameMove(move, killers[ply][0].move) || sameMove(move, killers[ply][1].move);
  }
  // What the history holds for a move of this piece to this square.
  int32_t of(Piece piece, Square to) const { return history[pieceType[piece]][to]; }
  // A quiet move that cut off becomes killer 0 of its ply, the old one killer 1.
  void updateKillers(const Board& board, const ScoredMove& move, int32_t ply);
  // A quiet move that raised the score earns its remaining depth.
  void updateHistory(const Board& board, const ScoredMove& move, int32_t depth);
};
