#pragma once
#include <cstdint>

// The one list of fixed searches: the "bench" command, the search signature
// test, the speed benchmark, the scripts that time the engine and the
// profile-guided build's training all search these. Each is searched from an
// empty table of BENCH_HASH_MB megabytes to its depth, with nothing kept from
// the one before, so the node total is the same on every build and after any
// earlier command. Changing a row changes the search signature.
struct BenchPosition {
  const char* fen;
  int32_t depth;
};

inline constexpr BenchPosition BENCH_POSITIONS[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 7},
    {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 6},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 8},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 5},
    {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 6},
};

// The table size the node counts belong to: the slot a key lands in, and so
// every collision, depends on it.
inline constexpr int64_t BENCH_HASH_MB = 16;
