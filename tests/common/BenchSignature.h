#pragma once
#include <cstdint>

// The search signature: the node total of the bench positions
// (search/BenchPositions.h), each searched to its depth from an empty table.
// A commit that means to change the search changes it here and says in its
// message what it was, what it is and why.
inline constexpr uint64_t BENCH_SIGNATURE = 514468;
