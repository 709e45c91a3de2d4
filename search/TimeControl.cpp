#include "search/TimeControl.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <iterator>

namespace {

struct TimeDivisor {
  int64_t lower;
  int64_t upper;
  int64_t divisor;
};

// Rows are tried in order; remaining times outside all of them divide by 30.
constexpr TimeDivisor TIME_DIVISORS[] = {
    {180000, 900000, 27}, {60000, 180000, 25}, {10000, 30000, 23},
    {5000, 10000, 21},    {1000, 5000, 19},    {0, 1000, 17},
};
constexpr int64_t DEFAULT_DIVISOR = 30;

// Kept back from the remaining time for the process's own latency: the
// search overruns its deadline by a poll, unwinds and writes its reply.
constexpr int64_t SAFETY_RESERVE_MS = 50;
// The end-of-iteration rules. The search ends once more than this many
// iterations just before the last one gave its score.
constexpr int32_t STABLE_ITERATIONS = 3;
// At depth 2 a first root move this far ahead of the second is the easy move.
constexpr int32_t EASY_MOVE_MARGIN = 450;
// From depth 8 an easy move still best, whose subtree took at least this
// share of the nodes, ends the search once a fifteenth of the budget is used.
constexpr uint64_t EASY_MOVE_NODE_PERCENT = 80;
constexpr int64_t EASY_MOVE_BUDGET_DIVISOR = 15;

// Anything above this many milliseconds (about 31 years) means "no limit".
constexpr int64_t MAX_CLOCK_MS = 1000000000000LL;

// Moves to go beyond this keep no more overhead in reserve.
constexpr int64_t MAX_RESERVED_MOVES = 100;

// A gap above this is no lag but a clock the GUI set afresh.
constexpr int64_t MAX_LAG_MS = 1000;
// Moves' worth of lag kept on the clock against a reply later than the last,
// and the largest share of the clock it may take: a lag learnt early in a
// game never leaves a short clock without a budget.
constexpr int64_t LAG_RESERVE_MOVES = 4;
constexpr int64_t LAG_RESERVE_SHARE = 4;

int64_t divisorFor(int64_t time) {
  for (const TimeDivisor& row : TIME_DIVISORS)
    if (row.lower <= time && time < row.upper) return row.divisor;
  return DEFAULT_DIVISOR;
}

}  // namespace

// The share of the remaining time for this move. An increment adds three
// quarters of itself, but never lifts the budget past half the clock; no
// budget ever reaches into the last min(50 ms, a quarter) of the clock
// (at least 1 ms of it).
int64_t timeBudgetFor(SearchMode mode, int64_t time, int64_t increment, int32_t movesToGo,
                      int64_t moveTime) {
  // Every clock value is bounded before any arithmetic: a negative clock is
  // no time left, and nothing can overflow.
  if (mode == MOVE_TIME) return std::clamp<int64_t>(moveTime, 0, MAX_CLOCK_MS);
  time = std::clamp<int64_t>(time, 0, MAX_CLOCK_MS);
  increment = std::clamp<int64_t>(increment, 0, MAX_CLOCK_MS);
  const int64_t divisor = movesToGo > 0 ? movesToGo : divisorFor(time);
  const int64_t base = time / divisor;
  int64_t budget = base;
  if (increment > 0) budget = std::min(base + increment * 3 / 4, std::max(base, time / 2));
  const int64_t reserve = std::min(SAFETY_RESERVE_MS, std::max<int64_t>(time / 4, 1));
  budget = std::min(budget, time - reserve);
  return std::max<int64_t>(budget, 0);
}

// Kept back once per move: a sudden-death clock of a second with a few
// milliseconds of lag a move has to last every move of the game, not only
// this one, so the reserve covers the moves the budget expects to come.
GoClock reserveOverhead(const GoClock& clock, int64_t overheadMs) {
  if (overheadMs <= 0) return clock;
  const auto less = [](int64_t ms, int64_t reserve) {
    ms = std::clamp<int64_t>(ms, INT64_MIN / 2, MAX_CLOCK_MS);
    return ms > reserve ? ms - reserve : std::min<int64_t>(ms, 0);
  };
  const int64_t time = std::clamp<int64_t>(clock.time, 0, MAX_CLOCK_MS);
  const int64_t moves =
      clock.movesToGo > 0 ? std::min<int64_t>(clock.movesToGo, MAX_RESERVED_MOVES) : divisorFor(time);
  GoClock reserved = clock;
  reserved.time = less(clock.time, overheadMs * (1 + moves));
  reserved.moveTime = less(clock.moveTime, overheadMs);
  return reserved;
}

void ClockLag::observe(int64_t before, int64_t increment, int64_t after, int64_t engineMs) {
  const int64_t charged = std::clamp<int64_t>(before, 0, MAX_CLOCK_MS) +
                          std::clamp<int64_t>(increment, 0, MAX_CLOCK_MS) -
                          std::clamp<int64_t>(after, 0, MAX_CLOCK_MS);
  const int64_t gap = charged - std::clamp<int64_t>(engineMs, 0, MAX_CLOCK_MS);
  if (gap > MAX_LAG_MS) return;
  gaps[next] = std::max<int64_t>(gap, 0);
  next = (next + 1) % LAG_WINDOW;
}

void ClockLag::reset() {
  std::fill(std::begin(gaps), std::end(gaps), int64_t{0});
  next = 0;
}

int64_t ClockLag::estimate() const {
  int64_t largest = 0;
  int64_t second = 0;
  for (const int64_t gap : gaps) {
    if (gap > largest) {
      second = largest;
      largest = gap;
    } else if (gap > second) {
      second = gap;
    }
  }
  return second;
}

GoClock allowForLag(const GoClock& clock, int64_t lagMs) {
  if (lagMs <= 0) return clock;
  GoClock allowed = clock;
  const int64_t time = std::clamp<int64_t>(clock.time, 0, MAX_CLOCK_MS);
  const int64_t increment = std::clamp<int64_t>(clock.increment, 0, MAX_CLOCK_MS);
  const int64_t lag = std::min(lagMs, MAX_LAG_MS);
  allowed.time = time - std::min(LAG_RESERVE_MOVES * lag, time / LAG_RESERVE_SHARE);
  allowed.increment = std::max<int64_t>(increment - lag, 0);
  return allowed;
}

// Only the clock and "movetime" searches are timed; every other form is
// bounded by depth or by "stop".
SearchLimits searchLimitsFor(SearchMode mode, int32_t depth, const GoClock& clock, int64_t lagMs) {
  const auto budget = [mode](const GoClock& c) {
    return timeBudgetFor(mode, c.time, c.increment, c.movesToGo, c.moveTime);
  };
  switch (mode) {
    case FIXED_DEPTH: return {true, false, depth, 0};
    case TIME_CONTROL:
      // A lower clock can fall into a smaller divisor: the lag never buys time.
      return {false, false, DEFAULT_MAX_DEPTH,
              std::min(budget(clock), budget(allowForLag(clock, lagMs)))};
    case MOVE_TIME: return {false, false, DEFAULT_MAX_DEPTH, budget(clock)};
    case INFINITE_SEARCH: return {true, true, DEFAULT_MAX_DEPTH, 0};
    default: return {true, false, 5, 0};
  }
}

void TimeKeeper::start(int64_t cpuUs, int64_t wallUs) {
  startCpuUs = wallUs != 0 ? cpuUs : processTimeUs();
  startWallUs = wallUs != 0 ? wallUs : wallClockUs();
  const int64_t budget = std::max<int64_t>(limits.searchTime, 0);
  // Budgets too large to count in microseconds are simply "never".
  deadline = budget > INT64_MAX / 1000 ? INT64_MAX : budget * 1000;
  nextPoll = 0;
#if MORVANE_ONE_THREAD
  nextTurn = 0;
#endif
  timeUp = false;
}

bool TimeKeeper::expiredNow(uint64_t nodes) {
  if (!polled || nodes == 0) return false;
  if (!timeUp) timeUp = pollNow(nodes);
  return timeUp;
}

// After "ponderhit" the search is the one the "go" line asked for without
// "ponder", its clock started when the move was played.
bool TimeKeeper::pollNow(uint64_t nodes) {
  if (limits.ponder && !ponderHit && ponderSignal != nullptr &&
      ponderSignal->state.load(std::memory_order_acquire) == PONDER_HIT) {
    ponderHit = true;
    startCpuUs = ponderSignal->hitCpuUs;
    startWallUs = ponderSignal->hitWallUs;
    timed = !limits.untimed && !limits.infinite;
    firstTimedIteration = iterationsEnded;
  }
  if (nodes >= nodeLimit) return true;
  return timed && elapsedUs() >= deadline;
}

// A stable score, a lone legal move, an easy move or a predicted overrun of
// the budget ends the search.
bool TimeKeeper::stopsAfterIteration(int32_t j, const RootMoves& root, const Move& best,
                                     uint64_t nodes) {
  const int32_t depth = j + 1;
  int32_t same = 0;
  for (int32_t i = j - 1; i >= 0 && scores[i] == scores[j]; --i) ++same;
  if (same > STABLE_ITERATIONS) return true;

  if (depth == 2) {
    if (root.size >= 2 && root.moves[0].score > root.moves[1].score + EASY_MOVE_MARGIN)
      easyMove = root.moves[0].move;
    return false;
  }
  if (depth > 5 && root.size == 1) return true;
  if (depth <= 3) return false;

  const int64_t budget = limits.searchTime;
  if (depth >= 8 && sameMove(easyMove, best) &&
      root.moves[0].nodes >= nodes * EASY_MOVE_NODE_PERCENT / 100) {
    if (endMs[j] > budget / EASY_MOVE_BUDGET_DIVISOR) return true;
  }

  // Predicted end of the next iteration from the growth of the last three,
  // when all three were timed from the same start (a ponderhit restarts it).
  if (j - 2 < firstTimedIteration) return false;
  return forecastOverruns(endMs[j - 2], endMs[j - 1], endMs[j], budget);
}

// The forecast in integers, so that every processor and compiler makes the
// same decision (long double is the x87 unit's 64 bits of mantissa on x86
// and 113 bits on aarch64, and the C libraries' exp differ in their last
// bits). It is t0 e^x with x = e^r t0 / T, r = 0.4 t2 / t1 +
// 0.6 t1 / t0: the search stops when that, truncated, exceeds T, that is
// when T + 1 <= t0 e^x, and not when the forecast is past the 64-bit range
// (9223372036854775800 and up). Taken in logarithms twice, both comparisons
// need only binary logarithms of integers and fixed-point numbers (52
// fraction bits), computed bit by bit to within a few units of the last bit.
namespace {

constexpr int FRACTION_BITS = 52;
constexpr int64_t ONE = int64_t{1} << FRACTION_BITS;
// log2(e) and log2(ln 2), rounded to the fraction bits.
constexpr int64_t LOG2_E = 6497320848556798;
constexpr int64_t LOG2_LN_2 = -2381352040160690;
// Past this the forecast holds no 64-bit count: it never stops the search.
constexpr uint64_t FORECAST_LIMIT = 9223372036854775800ULL;
// Times beyond 2^40 ms (35 years) count as 2^40: the ratios and shifts below
// stay within 64 bits.
constexpr int64_t MAX_FORECAST_MS = int64_t{1} << 40;
// A ratio of two times counts up to this; r is then at least 51, and the
// forecast far past the 64-bit range, whatever the other times.
constexpr uint64_t MAX_RATIO = 128;

// a * b / 2^FRACTION_BITS, truncated, from the four 32-bit partial products
// (32-bit x86 has no 128-bit type); the quotient must fit 64 bits.
uint64_t multiplyFixed(uint64_t a, uint64_t b) {
  const uint64_t aLow = a & 0xFFFFFFFFu;
  const uint64_t aHigh = a >> 32;
  const uint64_t bLow = b & 0xFFFFFFFFu;
  const uint64_t bHigh = b >> 32;
  const uint64_t low = aLow * bLow;
  const uint64_t cross1 = aLow * bHigh;
  const uint64_t cross2 = aHigh * bLow;
  const uint64_t middle = (low >> 32) + (cross1 & 0xFFFFFFFFu) + (cross2 & 0xFFFFFFFFu);
  const uint64_t high = aHigh * bHigh + (cross1 >> 32) + (cross2 >> 32) + (middle >> 32);
  const uint64_t bottom = (middle << 32) | (low & 0xFFFFFFFFu);
  return (high << (64 - FRACTION_BITS)) | (bottom >> FRACTION_BITS);
}

// log2(n) for n >= 1 in fixed point: the whole part is the highest bit, each
// fraction bit whether the square of the mantissa reaches 2.
int64_t log2Fixed(uint64_t n) {
  assert(n >= 1);
  const int high = 63 - std::countl_zero(n);
  uint64_t mantissa = high >= FRACTION_BITS ? n >> (high - FRACTION_BITS) : n << (FRACTION_BITS - high);
  int64_t result = int64_t{high} * ONE;
  for (int64_t bit = ONE >> 1; bit != 0; bit >>= 1) {
    mantissa = multiplyFixed(mantissa, mantissa);
    if (mantissa >= 2 * static_cast<uint64_t>(ONE)) {
      mantissa >>= 1;
      result += bit;
    }
  }
  return result;
}

// log2(ln y) for a fixed-point log2(y) > 0.
int64_t log2OfLn(int64_t log2y) {
  assert(log2y > 0);
  return log2Fixed(static_cast<uint64_t>(log2y)) - FRACTION_BITS * ONE + LOG2_LN_2;
}

// a / b in fixed point, at most MAX_RATIO; b >= 1.
uint64_t ratioFixed(uint64_t a, uint64_t b) {
  if (a / b >= MAX_RATIO) return MAX_RATIO << FRACTION_BITS;
  uint64_t quotient = a / b;
  uint64_t remainder = a % b;
  for (int i = 0; i < FRACTION_BITS; ++i) {
    remainder <<= 1;
    quotient <<= 1;
    if (remainder >= b) {
      remainder -= b;
      quotient |= 1;
    }
  }
  return quotient;
}

}  // namespace

bool forecastOverruns(int64_t older, int64_t previous, int64_t last, int64_t budget) {
  assert(older >= 0 && previous >= 0 && last >= 0 && budget >= 0);
  // A time or a budget of 0 gives no forecast: no stop.
  if (previous <= 0 || last <= 0 || budget <= 0) return false;
  const uint64_t t2 = static_cast<uint64_t>(std::clamp<int64_t>(older, 0, MAX_FORECAST_MS));
  const uint64_t t1 = static_cast<uint64_t>(std::min(previous, MAX_FORECAST_MS));
  const uint64_t t0 = static_cast<uint64_t>(std::min(last, MAX_FORECAST_MS));
  const uint64_t total = static_cast<uint64_t>(std::min(budget, MAX_FORECAST_MS));
  // The growth, the more recent weighing more: 0.4 t2 / t1 + 0.6 t1 / t0.
  const uint64_t r = (2 * ratioFixed(t2, t1) + 3 * ratioFixed(t1, t0)) / 5;
  const int64_t log2T0 = log2Fixed(t0);
  // log2 x = r log2(e) + log2 t0 - log2 T.
  const int64_t log2X = static_cast<int64_t>(multiplyFixed(r, LOG2_E)) + log2T0 - log2Fixed(total);
  // T + 1 <= t0 e^x, that is x >= ln((T + 1) / t0): always when t0 > T.
  const int64_t log2Needed = log2Fixed(total + 1) - log2T0;
  if (log2Needed > 0 && log2X < log2OfLn(log2Needed)) return false;
  // And t0 e^x below the limit: x < ln(FORECAST_LIMIT / t0).
  return log2X < log2OfLn(log2Fixed(FORECAST_LIMIT) - log2T0);
}
