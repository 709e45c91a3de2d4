#pragma once
#include <time.h>

#include <cstdint>

// The process's one clock: processor time of the whole process and a wall
// clock that never jumps back, read as 64-bit microseconds on every build so
// 32-bit builds never wrap. Perft, the self-test and the search all read it.

namespace clock_detail {
inline int64_t readUs(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + static_cast<int64_t>(ts.tv_nsec) / 1000;
}
}  // namespace clock_detail

// Processor time of the whole process, in microseconds.
inline int64_t processTimeUs() { return clock_detail::readUs(CLOCK_PROCESS_CPUTIME_ID); }
// The same in whole milliseconds, for the timings perft and the self-test print.
inline int64_t processTimeMs() { return processTimeUs() / 1000; }
// Wall time that never jumps back: what a GUI's clock charges the engine.
inline int64_t wallClockUs() { return clock_detail::readUs(CLOCK_MONOTONIC); }

// A count over `ms` milliseconds as a rate per second; under one millisecond
// counts as one.
inline uint64_t perSecond(uint64_t count, int64_t ms) {
  const uint64_t divisor = ms > 1 ? static_cast<uint64_t>(ms) : 1;
  if (count > UINT64_MAX / 1000) return count / divisor * 1000;
  return count * 1000 / divisor;
}
