#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "common/TestRandom.h"
#include "search/TimeControl.h"

namespace {

// The forecast as the engine computed it before, in long double: the
// reference the integer forecast must agree with.
bool longDoubleForecast(int64_t older, int64_t previous, int64_t last, int64_t budget) {
  const long double t2 = static_cast<long double>(older);
  const long double t1 = static_cast<long double>(previous);
  const long double t0 = static_cast<long double>(last);
  const long double total = static_cast<long double>(budget);
  const long double r = 0.4L * t2 / t1 + 0.6L * t1 / t0;
  const long double predicted = t0 * std::exp(std::exp(r) * t0 / total);
  if (!std::isfinite(predicted) || predicted >= 9.2233720368547758e18L ||
      predicted <= -9.2233720368547758e18L)
    return false;
  return static_cast<int64_t>(predicted) > budget;
}

// A number from 0 to `max` whose logarithm is spread evenly, so that every
// scale from 1 ms to the largest is met as often.
int64_t spread(TestRandom& rng, int64_t max) {
  const int bits = static_cast<int>(rng.next() % 41);
  const int64_t value = static_cast<int64_t>(rng.next() & ((uint64_t{1} << bits) - 1));
  return std::min(value, max);
}

struct Tally {
  uint64_t cases = 0;
  uint64_t stops = 0;
  uint64_t disagreements = 0;
  std::string first;

  void check(int64_t t2, int64_t t1, int64_t t0, int64_t budget) {
    const bool expected = longDoubleForecast(t2, t1, t0, budget);
    ++cases;
    stops += expected;
    if (forecastOverruns(t2, t1, t0, budget) == expected) return;
    if (disagreements++ == 0) {
      std::ostringstream out;
      out << t2 << " " << t1 << " " << t0 << " budget " << budget << ": expected " << expected;
      first = out.str();
    }
  }
};

// The integer forecast decides as the long double one did: on every small
// input (zeros included), on searches as they run (times growing, the last
// near the budget, from a millisecond to hours) and on any times at all up
// to 35 years, a budget to match.
TEST(Forecast, DecidesAsTheFormerLongDoubleFormula) {
  Tally small;
  for (int64_t t2 = 0; t2 <= 8; ++t2)
    for (int64_t t1 = 0; t1 <= 8; ++t1)
      for (int64_t t0 = 0; t0 <= 24; ++t0)
        for (int64_t budget = 0; budget <= 80; ++budget) small.check(t2, t1, t0, budget);
  EXPECT_EQ(small.disagreements, 0u) << small.first;

  TestRandom rng(0x2545F4914F6CDD1DULL);
  Tally running;
  for (int i = 0; i < 200000; ++i) {
    const int64_t budget = 1 + spread(rng, 20000000);
    const int64_t t0 = 1 + static_cast<int64_t>(rng.next() % static_cast<uint64_t>(2 * budget));
    const int64_t t1 = 1 + static_cast<int64_t>(rng.next() % static_cast<uint64_t>(t0));
    const int64_t t2 = static_cast<int64_t>(rng.next() % static_cast<uint64_t>(t1 + 1));
    running.check(t2, t1, t0, budget);
  }
  EXPECT_EQ(running.disagreements, 0u) << running.first;

  Tally wide;
  const int64_t max = int64_t{1} << 40;
  for (int i = 0; i < 200000; ++i)
    wide.check(spread(rng, max), spread(rng, max), spread(rng, max), spread(rng, max));
  EXPECT_EQ(wide.disagreements, 0u) << wide.first;

  // Each sweep meets both decisions often.
  for (const Tally* t : {&small, &running, &wide}) {
    EXPECT_GT(t->stops, t->cases / 100);
    EXPECT_LT(t->stops, t->cases - t->cases / 100);
  }
}

// Where the forecast lands right at the budget: the truncated prediction
// must exceed it, so equal is no stop.
TEST(Forecast, StopsOnlyWhenTheTruncatedPredictionExceedsTheBudget) {
  // 301 e^(e^r * 301 / 676), r = 0.4 * 100 / 200 + 0.6 * 200 / 301, is
  // 676.79: truncated, the budget itself. At 675 it is 677.7.
  EXPECT_FALSE(forecastOverruns(100, 200, 301, 676));
  EXPECT_TRUE(forecastOverruns(100, 200, 301, 675));
  EXPECT_FALSE(forecastOverruns(0, 0, 0, 1000));
  EXPECT_FALSE(forecastOverruns(1, 2, 3, 0));
}

}  // namespace
