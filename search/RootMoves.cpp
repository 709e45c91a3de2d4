#include "search/RootMoves.h"

#include <algorithm>

namespace {

// A stable sort that keeps to the stack: std::stable_sort takes a buffer from
// the heap, which a search never does. Each record is rotated into place
// after the records before it that it does not come before, so equal
// records keep their order.
template <typename ComesFirst> void stableSort(RootMove* first, RootMove* last, ComesFirst comesFirst) {
  for (RootMove* next = first; next != last; ++next)
    std::rotate(std::upper_bound(first, next, *next, comesFirst), next, next + 1);
}

}  // namespace

void RootMoves::setFrom(const ScoredMoveList& list) {
  size = list.size;
  for (uint64_t i = 0; i < size; ++i)
    moves[i] = {list.moves[i].move, list.moves[i].type, list.moves[i].score, 0};
}

void RootMoves::sortByScore(uint64_t first, uint64_t last) {
  uint64_t nodesAt[MAX_MOVES];
  for (uint64_t i = first; i < last; ++i) nodesAt[i] = moves[i].nodes;
  stableSort(moves + first, moves + last,
             [](const RootMove& a, const RootMove& b) { return a.score > b.score; });
  for (uint64_t i = first; i < last; ++i) moves[i].nodes = nodesAt[i];
}

// Counts compared as signed numbers, as they always have been.
void RootMoves::sortByNodeCount(uint64_t first) {
  stableSort(moves + first, moves + size, [](const RootMove& a, const RootMove& b) {
    return static_cast<int64_t>(a.nodes) > static_cast<int64_t>(b.nodes);
  });
}
