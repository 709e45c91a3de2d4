#pragma once
#include <cstdint>

#include "base/Platform.h"

// The process's one clock: processor time of the whole process and a wall
// clock that never jumps back, read as 64-bit microseconds on every build so
// 32-bit builds never wrap. Perft, the self-test and the search all read it:
// processTimeUs() and wallClockUs() from the platform layer.

// The same in whole milliseconds, for the timings perft and the self-test print.
inline int64_t processTimeMs() { return processTimeUs() / 1000; }

// A count over `ms` milliseconds as a rate per second; under one millisecond
// counts as one.
inline uint64_t perSecond(uint64_t count, int64_t ms) {
  const uint64_t divisor = ms > 1 ? static_cast<uint64_t>(ms) : 1;
  if (count > UINT64_MAX / 1000) return count / divisor * 1000;
  return count * 1000 / divisor;
}
