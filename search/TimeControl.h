#pragma once
#include <atomic>
#include <cstdint>

#include "base/Clock.h"
#include "core/Move.h"
#include "search/RootMoves.h"
#include "search/Score.h"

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

// The depth of every search that names none.
inline constexpr int32_t DEFAULT_MAX_DEPTH = 80;
// Deepest iteration any "go depth" can ask for; the iteration log holds this
// many entries.
inline constexpr int32_t MAX_ITERATIONS = MAX_PLY;
// The most best lines a search finds ("MultiPV").
inline constexpr int32_t MAX_MULTI_PV = 256;
// Nodes between two readings of the clocks in a timed search; at the
// engine's node rates this is a fraction of a millisecond.
inline constexpr uint64_t CLOCK_POLL_NODES = 512;

// How deep and how long one search may go, fixed once when its "go" is
// handled. The defaults are an untimed search to the default depth.
struct SearchLimits {
  // No clock is read in the tree: "go depth", "go infinite" and the forms
  // that search to depth 5. (A timed search has neither this nor infinite.)
  bool untimed = true;
  // Runs until "stop", and writes "bestmove" only then.
  bool infinite = false;
  int32_t maxDepth = DEFAULT_MAX_DEPTH;
  // Milliseconds a timed search may use; 0 for the others.
  int64_t searchTime = 0;
  // Nodes after which the search stops (0: no such limit).
  uint64_t nodes = 0;
  // Moves within which a mate found for the side to move ends the search
  // (0: no such limit).
  int32_t mate = 0;
  // Searches on the opponent's time: no clock counts and no "bestmove" is
  // written until the ponder flag says the move was played or "stop" comes.
  bool ponder = false;
  // "bestmove" names the reply the search expects, when it has one.
  bool namePonderMove = false;
  // The best lines to find and report (1 to MAX_MULTI_PV).
  int32_t multiPv = 1;
  // Each line reports its win/draw/loss odds.
  bool showWdl = false;
};

// Where a pondering search stands, shared with whoever runs it: the guessed
// move was played (the clock then counts from the readings given with it),
// or the ponder was ended by "stop".
enum PonderState : int32_t { PONDER_NONE = 0, PONDERING = 1, PONDER_HIT = 2 };
struct PonderSignal {
  std::atomic<int32_t> state{PONDER_NONE};
  // Written before the state becomes PONDER_HIT, read after it is seen.
  int64_t hitCpuUs = 0;
  int64_t hitWallUs = 0;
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

// One search's clock: when it started, its deadline, the poll the node
// searches call, and the rules that end a timed search between iterations.
class TimeKeeper {
 public:
  void setLimits(const SearchLimits& newLimits) {
    limits = newLimits;
    timed = !limits.untimed && !limits.infinite && !limits.ponder;
    nodeLimit = limits.nodes != 0 ? limits.nodes : UINT64_MAX;
    polled = timed || limits.nodes != 0 || limits.ponder;
  }
  // The flag a pondering search watches (nullptr: none; the search then
  // behaves as if "ponderhit" never came).
  void setPonderSignal(PonderSignal* signal) { ponderSignal = signal; }
  const SearchLimits& getLimits() const { return limits; }
  bool isTimed() const { return timed; }
  // Still waiting for "ponderhit".
  bool isPondering() const { return limits.ponder && !ponderHit; }

  // Elapsed time counts from these readings, taken when the "go" was read
  // (0 for both: from now); the deadline follows from the budget.
  void start(int64_t cpuUs, int64_t wallUs);
  // Whichever of processor time and wall time has run further since start.
  // Idle, that is the processor time; under load a GUI's wall clock is
  // never overrun.
  int64_t elapsedUs() const {
    const int64_t cpu = processTimeUs() - startCpuUs;
    const int64_t wall = wallClockUs() - startWallUs;
    return cpu > wall ? cpu : wall;
  }
  int64_t elapsedMs() const { return elapsedUs() / 1000; }

  // The poll inside the tree: a timed search past its deadline, with the
  // clocks read at most once every CLOCK_POLL_NODES nodes and not before
  // the first node. Once true it stays true.
  bool expired(uint64_t nodes) {
    if (!polled || nodes == 0) return false;
    if (timeUp) return true;
    if (nodes >= nextPoll) {
      // A node limit is met exactly: the last poll falls on it.
      nextPoll = nodes + CLOCK_POLL_NODES < nodeLimit ? nodes + CLOCK_POLL_NODES : nodeLimit;
      timeUp = pollNow(nodes);
    }
    return timeUp;
  }
  // The same with a fresh reading, between iterations.
  bool expiredNow(uint64_t nodes);
#if MORVANE_ONE_THREAD
  // Where the one-threaded web build's command loop gets its turn: a look at
  // the clock every CLOCK_POLL_NODES nodes (yieldToCommands hands over once
  // the search's turn has lasted long enough).
  void giveTurn(uint64_t nodes) {
    if (nodes >= nextTurn) {
      nextTurn = nodes + CLOCK_POLL_NODES;
      yieldToCommands();
    }
  }
#endif

  // The iteration log, for one run of iterations: when iteration j (depth
  // j + 1) ended, in milliseconds since the start, and the score it was
  // accepted with. Starting a run forgets the easy move too.
  void startIterations() {
    easyMove = EMPTY_MOVE;
    iterationsEnded = 0;
    firstTimedIteration = 0;
  }
  void iterationEnded(int32_t j, int64_t ms) {
    endMs[j] = ms;
    iterationsEnded = j + 1;
  }
  void iterationAccepted(int32_t j, int32_t score) { scores[j] = score; }
  int32_t scoreOf(int32_t j) const { return scores[j]; }

  // The rules after accepted iteration j of a timed search, given the root
  // list sorted by score (its first node count is that of the move searched
  // first), the iteration's best move and all nodes: true ends the search.
  // The easy move found at depth 2 is remembered for the later iterations.
  bool stopsAfterIteration(int32_t j, const RootMoves& root, const Move& best, uint64_t nodes);

 private:
  // The reading behind expired(): the ponder flag, the node limit, the clock.
  bool pollNow(uint64_t nodes);

  SearchLimits limits;
  bool timed = false;
  // Anything to look at in the tree: a clock, a node limit or a ponder.
  bool polled = false;
  uint64_t nodeLimit = UINT64_MAX;
  PonderSignal* ponderSignal = nullptr;
  bool ponderHit = false;
  // Iterations ended so far, and the first whose end time counts from the
  // ponderhit: only iterations from there on forecast the next one's time.
  int32_t iterationsEnded = 0;
  int32_t firstTimedIteration = 0;
  int64_t startCpuUs = 0;
  int64_t startWallUs = 0;
  // Elapsed microseconds at which a timed search stops.
  int64_t deadline = 0;
  uint64_t nextPoll = 0;
#if MORVANE_ONE_THREAD
  uint64_t nextTurn = 0;
#endif
  bool timeUp = false;
  int64_t endMs[MAX_ITERATIONS];
  int32_t scores[MAX_ITERATIONS];
  Move easyMove = EMPTY_MOVE;
};

// The clock as the time rule should read it when every move costs up to
// `overheadMs` that the engine cannot see: that much is kept back for this
// move and for each move the budget counts on after it (the moves to go, or
// the clock's divisor), and once from "movetime". 0 leaves the clock as it is.
GoClock reserveOverhead(const GoClock& clock, int64_t overheadMs);

// The forecast after an iteration: with the last three iterations ending
// `older`, `previous` and `last` ms into the search, whether the next one is
// predicted to end past `budget` ms (the prediction last * e^(e^r * last /
// budget), r = 0.4 older / previous + 0.6 previous / last, truncated). False
// when a time or the budget is 0. Integer arithmetic: the same decision on
// every processor.
bool forecastOverruns(int64_t older, int64_t previous, int64_t last, int64_t budget);

// Milliseconds a timed search may use under the given clock.
int64_t timeBudgetFor(SearchMode mode, int64_t time, int64_t increment, int32_t movesToGo,
                      int64_t moveTime);
// The limits of a search in `mode`: "go depth" searches to `depth`, the clock
// and "movetime" searches by their budget, "infinite" until stopped, and the
// other forms to depth 5. A clock search with `lagMs` of learnt lag gets the
// smaller of its budgets with and without it.
SearchLimits searchLimitsFor(SearchMode mode, int32_t depth, const GoClock& clock, int64_t lagMs = 0);
