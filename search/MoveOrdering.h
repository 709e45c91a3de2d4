#pragma once
#include <cstdint>

#include "core/Board.h"
#include "core/Move.h"
#include "search/Score.h"

// Scores the history table is allowed to reach: far beyond any ordinary
// search, and small enough that entry * 100 + 100 stays inside int32.
inline constexpr int32_t HISTORY_LIMIT = 1 << 24;
static_assert(static_cast<int64_t>(HISTORY_LIMIT) * 100 + 100 < INT32_MAX);

// What move ordering learns during one search: two killer moves a ply (quiet
// moves that cut off there) and the history of quiet moves that raised a
// node's score, by piece kind and destination. Both start empty in every
// search; ply MAX_PLY's killers are never written.
struct MoveOrdering {
  Move killers[MAX_PLY + 1][2];
  int32_t history[PIECE_TYPE_NONE][64];

  void reset();
  // Scores and labels the records from `first` on: captures by the exchange
  // on their square, quiet moves by history or by the placement they gain,
  // moves the generator labelled by their kind's bonus.
  void scoreMoves(const Board& board, MoveList& list, uint64_t first) const {
    scoreMoves<false>(board, list, first);
  }
  // The same, but a capture the generator left unclassified keeps its kind
  // and gets a score no lower than its exchange score would give (what it
  // takes, unanswered); resolveCapture gives it the exact one. The picker
  // resolves only the captures that come up for selection.
  template <bool LAZY_CAPTURES>
  void scoreMoves(const Board& board, MoveList& list, uint64_t first) const;
  void resolveCapture(const Board& board, Move& move) const;
  bool isKiller(const Move& move, int32_t ply) const {
    return sameMove(move, killers[ply][0]) || sameMove(move, killers[ply][1]);
  }
  // A quiet move that cut off becomes killer 0 of its ply, the old one killer 1.
  void updateKillers(const Board& board, const Move& move, int32_t ply);
  // A quiet move that raised the score earns its remaining depth.
  void updateHistory(const Board& board, const Move& move, int32_t depth);
};

// Stable bubble sorts of the root list: by ordering score, and by node counts
// that travel with their moves.
void sortByScore(MoveList& list);
void sortByNodeCount(MoveList& list, uint64_t* counts);
// A legal move chosen without searching, for a "go" that cannot get a search
// thread: the best capture by exchange, else the quiet move the placement
// tables like best; EMPTY_MOVE when there is no legal move.
Move moveWithoutSearch(Board board);
