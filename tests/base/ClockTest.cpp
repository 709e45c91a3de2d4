// Rates over milliseconds, as every report line gives them.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/Clock.h"

// Under a millisecond counts as one; no whole-second rounding anywhere; a
// count too large to multiply first is divided first.
TEST(Clock, RatePerSecond) {
  struct Case {
    uint64_t count;
    int64_t ms;
    uint64_t rate;
  };
  const Case cases[] = {
      {20000000, 1500, 13333333},
      {20000000, 500, 40000000},
      {20000000, 0, 20000000000},
      {20000000, -3, 20000000000},
      {9000, 1001, 8991},
      {9000, 7, 1285714},
      {9000, 3999, 2250},
      {0, 10, 0},
      {UINT64_MAX, 1000, UINT64_MAX / 1000 * 1000},
  };
  for (const Case& c : cases) EXPECT_EQ(perSecond(c.count, c.ms), c.rate) << c.count << " " << c.ms;
}
