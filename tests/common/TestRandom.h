#pragma once
// The tests' one source of generated inputs.
#include <cstdint>

// Xorshift64: small, fast and the same stream on every build and word size,
// so a failing generated input can be found again from its seed.
class TestRandom {
 public:
  explicit TestRandom(uint64_t seed) : state(seed) {}

  uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }

  // The high half, the better-mixed one.
  uint32_t next32() { return static_cast<uint32_t>(next() >> 32); }

 private:
  uint64_t state;
};
