#pragma once
#include <cstdint>

#include "search/ScoredMove.h"

// One legal move of the root: its label, its score (the ordering's until the
// first iteration searched it, the search's after) and the nodes spent below
// the list position it holds.
struct RootMove {
  Move move;
  MoveType type;
  int32_t score;
  uint64_t nodes;
};

// The root list, sorted afresh by each iteration.
struct RootMoves {
  RootMove moves[MAX_MOVES];
  uint64_t size = 0;

  // The legal moves of a scored list, in its order, with no nodes yet.
  void setFrom(const ScoredMoveList& list);
  // Highest score first, equal scores in their order. Only the moves move:
  // the node counts stay with the list positions, so that a count is
  // attached anew to whichever move the next count sort finds there.
  void sortByScore() { sortByScore(0, size); }
  // The same over the positions first to last - 1 alone (the lines of a
  // search for several best lines: the moves not yet taken by a line).
  void sortByScore(uint64_t first, uint64_t last);
  // Most nodes first, equal counts in their order, each count with its move.
  void sortByNodeCount() { sortByNodeCount(0); }
  void sortByNodeCount(uint64_t first);
};
