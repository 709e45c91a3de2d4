// The time budget, the stop poll and the rules applied after each iteration.
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>
#include <vector>

#include "tests/search/SearchTestUtil.h"

using namespace search_test;

TEST(TimeControl, BudgetFromTheClock) {
  struct Case {
    SearchMode mode;
    int64_t time;
    int64_t increment;
    int32_t movesToGo;
    int64_t moveTime;
    int64_t budget;
  };
  const Case cases[] = {
      {TIME_CONTROL, 60000, 0, 0, 0, 2400},    // 60000 / 25
      {TIME_CONTROL, 45000, 0, 0, 0, 1500},    // 45000 / 30
      {TIME_CONTROL, 800, 0, 0, 0, 47},        // 800 / 17
      {TIME_CONTROL, 60000, 0, 20, 0, 3000},   // movestogo 20
      {MOVE_TIME, 60000, 0, 0, 5000, 5000},    // movetime, whatever the clock
      {TIME_CONTROL, 900000, 0, 0, 0, 30000},  // beyond the table: 30
      {TIME_CONTROL, 179999, 0, 0, 0, 7199},
      {TIME_CONTROL, 180000, 0, 0, 0, 6666},
      {TIME_CONTROL, 5000, 0, 0, 0, 238},
      {TIME_CONTROL, 0, 0, 0, 0, 0},
      {TIME_CONTROL, -500, 0, 0, 0, 0},
      {MOVE_TIME, 0, 0, 0, -7, 0},
      // Safety reserve: never the whole remaining time.
      {TIME_CONTROL, 1000, 0, 1, 0, 950},
      {TIME_CONTROL, 60000, 0, 1, 0, 59950},
      {TIME_CONTROL, 40, 0, 1, 0, 30},
      {TIME_CONTROL, 3, 0, 1, 0, 2},
      // Increments: three quarters added, at most half the clock.
      {TIME_CONTROL, 60000, 1000, 0, 0, 3150},
      {TIME_CONTROL, 100, 2000, 0, 0, 50},
      {TIME_CONTROL, 2000, 2000, 0, 0, 1000},
      {TIME_CONTROL, 2147483647, 0, 0, 0, 71582788},
      // Out-of-range clocks are bounded before any arithmetic.
      {TIME_CONTROL, INT64_MIN, 0, 0, 0, 0},
      {TIME_CONTROL, INT64_MIN, INT64_MIN, INT32_MIN, 0, 0},
      {TIME_CONTROL, -1, INT64_MAX, 0, 0, 0},
      {TIME_CONTROL, INT64_MAX, INT64_MAX, 0, 0, 500000000000},
      {TIME_CONTROL, INT64_MAX, 0, INT32_MAX, 0, 465},
      {MOVE_TIME, 0, 0, 0, INT64_MIN, 0},
      {MOVE_TIME, 0, 0, 0, INT64_MAX, 1000000000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(timeBudgetFor(c.mode, c.time, c.increment, c.movesToGo, c.moveTime), c.budget)
        << c.time << " +" << c.increment << " mtg " << c.movesToGo;
  }
}

TEST(TimeControl, BudgetNeverReachesTheEndOfTheClock) {
  for (int64_t time : {1, 2, 10, 49, 50, 51, 199, 200, 201, 1000, 5000, 100000}) {
    for (int64_t inc : {0, 10, 1000, 100000}) {
      for (int32_t mtg : {0, 1, 2, 40}) {
        const int64_t budget = timeBudgetFor(TIME_CONTROL, time, inc, mtg, 0);
        EXPECT_GE(budget, 0);
        EXPECT_LE(budget, time - std::min<int64_t>(50, std::max<int64_t>(time / 4, 1)))
            << time << " " << inc << " " << mtg;
      }
    }
  }
}

namespace {
// A keeper for a timed search with the given budget, started now.
TimeKeeper timedKeeper(int64_t budgetMs) {
  TimeKeeper keeper;
  keeper.setLimits({.untimed = false, .searchTime = budgetMs});
  keeper.start(0, 0);
  return keeper;
}
}  // namespace

TEST(TimeKeeper, PollsOnlyTimedSearchesAfterTheFirstNode) {
  TimeKeeper spent = timedKeeper(0);  // the deadline is now
  EXPECT_FALSE(spent.expired(0));     // nothing counted yet
  EXPECT_TRUE(spent.expired(1));
  EXPECT_TRUE(spent.expiredNow(1));
  for (const SearchLimits limits : {SearchLimits{.untimed = true, .searchTime = 0},
                                    SearchLimits{.untimed = false, .infinite = true}}) {
    TimeKeeper untimed;
    untimed.setLimits(limits);
    untimed.start(0, 0);
    EXPECT_FALSE(untimed.isTimed());
    EXPECT_FALSE(untimed.expired(5));
    EXPECT_FALSE(untimed.expiredNow(5));
  }
  // A deadline far ahead does not stop, however many polls.
  TimeKeeper later = timedKeeper(INT64_MAX);
  for (uint64_t n = 1; n < 5000; n += 7) ASSERT_FALSE(later.expired(n));
  // The search's poll is the stop flag first.
  SearchSetup setup;
  SimplePVSearch search(setup.context());
  SearchProbe::nodes(search) = 5;
  EXPECT_TRUE(SearchProbe::stopRequested(search, false));
  EXPECT_FALSE(SearchProbe::stopRequested(search, true));
}

// Elapsed time counts the wall clock too: a search that gets no processor
// (a busy machine, here a sleep) still reaches its deadline.
TEST(TimeKeeper, ElapsedTimeFollowsTheWallClock) {
  TimeKeeper keeper;
  keeper.setLimits({.untimed = false, .searchTime = 20});
  const int64_t cpuAtStart = processTimeUs();
  keeper.start(cpuAtStart, wallClockUs());
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  EXPECT_GE(keeper.elapsedMs(), 40);
  EXPECT_TRUE(keeper.expired(1));
  // Processor time alone would not have moved that far.
  EXPECT_LT(processTimeUs() - cpuAtStart, keeper.elapsedUs());
}

namespace {

// Rule inputs: root scores, the last accepted best move and node counts.
struct RulesFixture : ::testing::Test {
  void SetUp() override {
    keeper.setLimits({.untimed = false, .searchTime = 1000});
    root.size = 2;
    root.moves[0] = {Move{E2, E4, EMPTY}, TYPE_QUIET, 30, 500};
    root.moves[1] = {Move{D2, D4, EMPTY}, TYPE_QUIET, 20, 0};
    best = root.moves[0].move;
  }
  void budget(int64_t ms) { keeper.setLimits({.untimed = false, .searchTime = ms}); }
  // Iteration j with the given end times and scores (oldest first), logged
  // as the driver logs them; the easy move stays from call to call.
  bool stops(std::vector<int64_t> times, std::vector<int32_t> scores) {
    for (size_t i = 0; i < times.size(); ++i) {
      keeper.iterationEnded(static_cast<int32_t>(i), times[i]);
      keeper.iterationAccepted(static_cast<int32_t>(i), scores[i]);
    }
    return keeper.stopsAfterIteration(static_cast<int32_t>(times.size()) - 1, root, best, nodes);
  }
  // Whether the easy move is the best one: an iteration at depth 8 that took
  // more than a fifteenth of the budget, with four fifths of the nodes below
  // the first move, then stops the search (and would not otherwise).
  bool easyMoveIsBest() {
    const uint64_t firstNodes = root.moves[0].nodes;
    root.moves[0].nodes = 800;
    const bool stopped = stops({1, 2, 3, 4, 5, 6, 10, 67}, {1, 2, 3, 4, 5, 6, 7, 8});
    root.moves[0].nodes = firstNodes;
    return stopped;
  }
  TimeKeeper keeper;
  // The first root move's count is that of the move searched first.
  RootMoves root;
  Move best = EMPTY_MOVE;
  uint64_t nodes = 1000;
};

}  // namespace

TEST_F(RulesFixture, StableScoreStopsAfterFiveEqualIterations) {
  EXPECT_TRUE(stops({1, 2, 3, 4, 5}, {7, 7, 7, 7, 7}));
  EXPECT_FALSE(stops({1, 2, 3, 4}, {7, 7, 7, 7}));
  EXPECT_FALSE(stops({1, 2, 3, 4, 5}, {8, 7, 7, 7, 7}));
}

TEST_F(RulesFixture, EasyMoveIsTakenAtDepthTwo) {
  keeper.startIterations();
  root.moves[0].score = 470;
  EXPECT_FALSE(stops({1, 2}, {1, 2}));
  EXPECT_FALSE(easyMoveIsBest());  // 450 is not more than 450
  root.moves[0].score = 471 + 1;
  EXPECT_FALSE(stops({1, 2}, {1, 2}));
  EXPECT_TRUE(easyMoveIsBest());
  // A new run of iterations forgets it.
  keeper.startIterations();
  EXPECT_FALSE(easyMoveIsBest());
}

TEST_F(RulesFixture, LoneMoveStopsFromDepthSix) {
  root.size = 1;
  EXPECT_FALSE(stops({1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}));
  EXPECT_TRUE(stops({1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(stops({900, 901, 902}, {1, 2, 3}));  // depth 3 never predicts
}

TEST_F(RulesFixture, EasyMoveStopsEarlyWhenItTookMostNodes) {
  root.moves[0].score = 472;
  EXPECT_FALSE(stops({1, 2}, {1, 2}));  // the easy move, at depth 2
  root.moves[0].nodes = 800;            // 80 % of the nodes
  const std::vector<int32_t> s = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_TRUE(stops({1, 2, 3, 4, 5, 6, 10, 67}, s));  // 67 > 1000 / 15
  EXPECT_FALSE(stops({1, 2, 3, 4, 5, 6, 10, 66}, s));
  root.moves[0].nodes = 799;
  EXPECT_FALSE(stops({1, 2, 3, 4, 5, 6, 10, 67}, s));
}

TEST_F(RulesFixture, PredictionOfTheNextIteration) {
  // r = 0.4 * 100/200 + 0.6 * 200/400 = 0.5; 400 * e^(e^0.5 * 0.4) = 773.
  EXPECT_FALSE(stops({50, 100, 200, 400}, {1, 2, 3, 4}));
  // The budget enters the exponent too: 900 gives 832, 800 gives 912.
  budget(900);
  EXPECT_FALSE(stops({50, 100, 200, 400}, {1, 2, 3, 4}));
  budget(800);
  EXPECT_TRUE(stops({50, 100, 200, 400}, {1, 2, 3, 4}));
  // Zero times or a zero budget give no finite prediction: no stop.
  budget(1000);
  EXPECT_FALSE(stops({0, 0, 0, 0}, {1, 2, 3, 4}));
  EXPECT_FALSE(stops({0, 0, 0, 5}, {1, 2, 3, 4}));
  budget(0);
  EXPECT_FALSE(stops({0, 1, 2, 3}, {1, 2, 3, 4}));
}

TEST(TimeControl, ZeroBudgetKeepsTheFirstIterationOnly) {
  SearchSetup setup;
  SimplePVSearch search(setup.context());
  search.setLimits({.untimed = false, .searchTime = 0});
  search.search();
  // The second iteration stops at once and is dropped: the whole search's
  // figures come once more before "bestmove".
  const std::vector<ReportKind> kinds = {ReportKind::DEPTH, ReportKind::LINE, ReportKind::STATISTICS,
                                         ReportKind::STATISTICS, ReportKind::BEST_MOVE};
  ASSERT_EQ(setup.log.kinds(), kinds);
  EXPECT_EQ(setup.log.reports[0].report.depth, 1);
  EXPECT_NE(setup.log.reports[4].report.move.from, SQUARE_NONE);
  EXPECT_FALSE(setup.searching.load());
}

namespace {

// One side's clock through a game as a GUI with lag runs it: at each "go"
// the engine uses its whole budget and the GUI charges that plus the move's
// lag; a negative lag is a GUI that charged less. `reset` after a move sets
// the clock the next "go" gives instead of the charged one.
struct ClockSequence {
  const char* what;
  int64_t start;
  int64_t increment;
  std::vector<int64_t> lags;  // one per move before the last "go"
  std::vector<std::pair<size_t, int64_t>> resets;
  // The last "go"'s budget in thousandths of the one without lag.
  int64_t lowest, highest;
};

// The budgets of every "go" of the sequence, the last one included.
std::vector<int64_t> playSequence(const ClockSequence& c, int64_t* lastPlain) {
  ClockLag lag;
  std::vector<int64_t> budgets;
  int64_t clock = c.start;
  for (size_t move = 0; move <= c.lags.size(); ++move) {
    const GoClock go{clock, c.increment, 0, 0};
    const int64_t budget = searchLimitsFor(TIME_CONTROL, 5, go, lag.estimate()).searchTime;
    budgets.push_back(budget);
    *lastPlain = timeBudgetFor(TIME_CONTROL, clock, c.increment, 0, 0);
    if (move == c.lags.size()) break;
    int64_t next = clock + c.increment - budget - c.lags[move];
    for (const auto& [at, value] : c.resets)
      if (at == move) next = value;
    lag.observe(clock, c.increment, next, budget);
    clock = next;
  }
  return budgets;
}

}  // namespace

// A steady lag is followed; one late reading, a clock the GUI set afresh or
// a GUI that charges less is shrugged off; the budget never grows with lag.
TEST(TimeControl, ClockSequencesGiveTheirBudgets) {
  const std::vector<int64_t> none(9, 0);
  const ClockSequence sequences[] = {
      {"no lag", 60000, 10, none, {}, 1000, 1000},
      {"a GUI that charges less", 60000, 10, std::vector<int64_t>(9, -30), {}, 1000, 1000},
      // Loaded games: 150 to 250 ms a move against a 10 ms increment.
      {"steady lag", 60000, 10, {150, 250, 200, 180, 220, 160, 240, 200}, {}, 950, 990},
      {"steady lag on a short clock", 3000, 10, {150, 200, 150, 200}, {}, 600, 800},
      // The GUI's clock once a second lower than the engine's use explains.
      {"one late reading", 3000, 0, {1000}, {}, 1000, 1000},
      {"one late reading, five moves on", 3000, 0, {1000, 0, 0, 0, 0, 0}, {}, 1000, 1000},
      {"two late readings", 3000, 0, {900, 0, 0, 800}, {}, 600, 850},
      // "wtime 5000 winc 1000" seven times, then "wtime 50 winc 1000".
      {"a clock set afresh",
       5000,
       1000,
       {0, 0, 0, 0, 0, 0, 0},
       {{0, 5000}, {1, 5000}, {2, 5000}, {3, 5000}, {4, 5000}, {5, 5000}, {6, 50}},
       700,
       800},
  };
  for (const ClockSequence& c : sequences) {
    int64_t plain = 0;
    const std::vector<int64_t> budgets = playSequence(c, &plain);
    // In thousandths of the budget the same clock gives without lag.
    const int64_t share = budgets.back() * 1000 / std::max<int64_t>(plain, 1);
    EXPECT_GE(share, c.lowest) << c.what << ": " << budgets.back() << " of " << plain;
    EXPECT_LE(share, c.highest) << c.what << ": " << budgets.back() << " of " << plain;
  }
}

// The engine measured less than its budget while the GUI kept resetting the
// clock: the gaps are real, but a short clock keeps most of its budget.
TEST(TimeControl, LagNeverTakesMoreThanAQuarterOfTheClock) {
  ClockLag lag;
  for (int i = 0; i < 7; ++i) lag.observe(5000, 1000, 5000, 400);
  EXPECT_EQ(lag.estimate(), 600);
  lag.observe(5000, 1000, 50, 400);  // above a second: a reset, not lag
  EXPECT_EQ(lag.estimate(), 600);
  const GoClock clock{50, 1000, 0, 0};
  EXPECT_EQ(allowForLag(clock, 600).time, 38);
  EXPECT_EQ(allowForLag(clock, 600).increment, 400);
  EXPECT_EQ(searchLimitsFor(TIME_CONTROL, 5, clock, lag.estimate()).searchTime, 19);
  lag.reset();
  EXPECT_EQ(lag.estimate(), 0);
}

// Out-of-range readings are bounded before any arithmetic, and the budget
// never grows with lag, also where a lower clock falls into a smaller divisor.
TEST(TimeControl, LagShrinksTheBudgetAndNothingElse) {
  ClockLag lag;
  lag.observe(INT64_MIN, INT64_MIN, INT64_MAX, INT64_MIN);
  lag.observe(INT64_MAX, INT64_MAX, INT64_MIN, INT64_MAX);
  EXPECT_EQ(lag.estimate(), 0);
  EXPECT_EQ(allowForLag({INT64_MIN, INT64_MIN, 0, 0}, 15).time, 0);
  EXPECT_EQ(allowForLag({1000, 10, 0, 0}, INT64_MAX).time, 750);
  for (int64_t time : {0, 50, 200, 1000, 1003, 5010, 60000}) {
    for (int64_t inc : {0, 10, 1000}) {
      const GoClock c{time, inc, 0, 0};
      const int64_t plain = timeBudgetFor(TIME_CONTROL, time, inc, 0, 0);
      EXPECT_EQ(searchLimitsFor(TIME_CONTROL, 5, c, 0).searchTime, plain);
      for (int64_t lagMs : {1, 20, 300}) {
        EXPECT_LE(searchLimitsFor(TIME_CONTROL, 5, c, lagMs).searchTime, plain)
            << time << " +" << inc << " lag " << lagMs;
      }
    }
  }
}
