#include "search/RootMoves.h"

#include <utility>

void RootMoves::setFrom(const ScoredMoveList& list) {
  size = list.size;
  for (uint64_t i = 0; i < size; ++i)
    moves[i] = {list.moves[i].move, list.moves[i].type, list.moves[i].score, 0};
}

// Stable bubble sort, highest score first; the counts stay in place.
void RootMoves::sortByScore() {
  const uint64_t n = size;
  for (uint64_t pass = 0; pass < n; ++pass) {
    bool swapped = false;
    for (uint64_t i = 0; i + 1 < n; ++i) {
      if (moves[i].score < moves[i + 1].score) {
        std::swap(moves[i], moves[i + 1]);
        std::swap(moves[i].nodes, moves[i + 1].nodes);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

// The same sort keyed by node counts, each count travelling with its move.
void RootMoves::sortByNodeCount() {
  const uint64_t n = size;
  for (uint64_t pass = 0; pass < n; ++pass) {
    bool swapped = false;
    for (uint64_t i = 0; i + 1 < n; ++i) {
      if (static_cast<int64_t>(moves[i].nodes) < static_cast<int64_t>(moves[i + 1].nodes)) {
        std::swap(moves[i], moves[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}
