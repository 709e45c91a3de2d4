#pragma once
#include <cstdint>

// What a "go" asks for; the agent records it, the search is given the limits
// that follow from it.
enum class SearchMode : int32_t {
  TIME_CONTROL = 0,
  FIXED_DEPTH = 1,
  MOVES_TO_GO = 2,
  MOVE_TIME = 3,
  SEARCH_MOVES = 4,
  INFINITE_SEARCH = 5
};
using enum SearchMode;

// How deep and how long one search may go, fixed once when its "go" is handled.
struct SearchLimits {
  bool fixedDepth;
  bool infinite;
  int32_t maxDepth;
  // Milliseconds a timed search may use; 0 for the others.
  int64_t searchTime;
};

// The clock of the side to move as a "go" gave it.
struct GoClock {
  int64_t time;
  int64_t increment;
  int32_t movesToGo;
  int64_t moveTime;
};

// Milliseconds a timed search may use under the given clock.
int64_t timeBudgetFor(SearchMode mode, int64_t time, int64_t increment, int32_t movesToGo,
                      int64_t moveTime);
// The limits of a search in `mode`: "go depth" searches to `depth`, the clock
// and "movetime" searches by their budget, "infinite" until stopped, and the
// other forms to depth 5.
SearchLimits searchLimitsFor(SearchMode mode, int32_t depth, const GoClock& clock);
