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

// What the GUI's clock charges beyond what the engine measured of its own
// searches: the pipes, the GUI itself and, on a busy machine, the wait for a
// processor. Learnt from consecutive clock searches of one game. A steady lag
// shows in every gap, a clock the GUI read late or set back shows in one: the
// estimate is the second largest of the last LAG_WINDOW gaps, so two late
// replies within that many moves make the engine careful and one does not.
class ClockLag {
 public:
  static constexpr int LAG_WINDOW = 8;

  // One move: the side's clock at its "go" (`before`) plus the increment,
  // minus the clock at the next "go" (`after`), is what the GUI charged; the
  // engine itself measured `engineMs` from "go" to "bestmove".
  void observe(int64_t before, int64_t increment, int64_t after, int64_t engineMs);
  void reset();
  int64_t estimate() const;

 private:
  // The last gaps, oldest overwritten first; unused slots hold 0.
  int64_t gaps[LAG_WINDOW] = {};
  int next = 0;
};

// The clock as the budget should see it when every move costs `lagMs` more
// than the engine measures: the increment is worth that much less, and a few
// moves' worth of lag, at most a quarter of the clock, stays on it. No lag
// leaves the clock as it is.
GoClock allowForLag(const GoClock& clock, int64_t lagMs);

// Milliseconds a timed search may use under the given clock.
int64_t timeBudgetFor(SearchMode mode, int64_t time, int64_t increment, int32_t movesToGo,
                      int64_t moveTime);
// The limits of a search in `mode`: "go depth" searches to `depth`, the clock
// and "movetime" searches by their budget, "infinite" until stopped, and the
// other forms to depth 5. A clock search with `lagMs` of learnt lag gets the
// smaller of its budgets with and without it.
SearchLimits searchLimitsFor(SearchMode mode, int32_t depth, const GoClock& clock,
                             int64_t lagMs = 0);
