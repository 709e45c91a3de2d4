/*
 * Times the perft counter from two positions, the start to depth 6 and a busier middlegame to
 * depth 5, through one helper that prepares the board before the timed loop.
 */
#include <benchmark/benchmark.h>

#include "core/Board.h"
#include "core/Perft.h"

namespace {
// Perft leaves per second from one position to one depth.
void runPerft(benchmark::State& state, const char* fen, int depth) {
  initCore();
  Board board;
  board.loadFromFen(fen);
  uint64_t leaves = 0;
  for (auto _ : state) {
    leaves = perft(board, depth);
    benchmark::DoNotOptimize(leaves);
  }
  state.counters["leaves"] = static_cast<double>(leaves);
  // The count is that of a single pass, so this counter kind multiplies it by the iterations
  // before dividing by the time: 3 * leaves / elapsed.
  state.counters["leaves/s"] =
      benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PerftStart6(benchmark::State& state) { runPerft(state, START_FEN, 6); }
void BM_PerftKiwipete5(benchmark::State& state) {
  runPerft(state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5);
}
}  // namespace

BENCHMARK(BM_PerftStart6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PerftKiwipete5)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
