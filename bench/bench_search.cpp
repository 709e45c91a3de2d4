// Search speed: nodes per second of fixed-depth searches over the bench
// positions (search/BenchPositions.h); of the same trees with the clock polled as in a timed search;
// and of the same positions under a per-move time limit.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <atomic>
#include <string>

#include "base/Output.h"
#include "core/Board.h"
#include "search/BenchPositions.h"
#include "search/SimplePVSearch.h"

namespace {

// The bench positions, each this much deeper than "bench" searches it, so
// that every search runs long enough to time.
constexpr int32_t EXTRA_DEPTH = 2;

constexpr int64_t MOVE_TIME_MS = 400;

enum class Limit { FIXED_DEPTH, TIMED_SAME_DEPTH, MOVE_TIME };

// One search of one position from a cleared table; returns its node count.
// TIMED_SAME_DEPTH runs the fixed-depth tree with the clock polled and a
// budget too large to end it: the difference to FIXED_DEPTH is the clock.
uint64_t searchOnce(TranspositionTable& table, const BenchPosition& p, Limit limit) {
  table.clear();
  Board position;
  position.loadFromFen(p.fen);
  std::atomic<bool> searching{true};
  SearchContext context;
  context.table = &table;
  context.searching = &searching;
  context.position = &position;
  SimplePVSearch search(context);
  search.setLimits({.untimed = limit == Limit::FIXED_DEPTH,
                    .maxDepth = limit == Limit::MOVE_TIME ? DEFAULT_MAX_DEPTH : p.depth + EXTRA_DEPTH,
                    .searchTime = limit == Limit::MOVE_TIME ? MOVE_TIME_MS : 100000000});
  // The reports go to a string, kept short, instead of the terminal.
  static std::string reports;
  reports.clear();
  captureOutput(&reports);
  const SearchResult result = search.search();
  captureOutput(nullptr);
  return result.nodes;
}

// The benchmarks' one 64 MB table, in memory before the first search.
TranspositionTable& benchTable() {
  initCore();
  static TranspositionTable table(64);
  table.makeResident();
  return table;
}

void runAll(benchmark::State& state, Limit limit) {
  TranspositionTable& table = benchTable();
  uint64_t nodes = 0;
  for (auto _ : state) {
    for (const BenchPosition& p : BENCH_POSITIONS) nodes += searchOnce(table, p, limit);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

// The machine is shared, so single runs are noisy: the two kinds of search
// alternate per position and the fastest of several runs of each counts.
void BM_ClockCostPaired(benchmark::State& state) {
  TranspositionTable& table = benchTable();
  constexpr int RUNS = 3;
  double fixedSeconds = 0;
  double timedSeconds = 0;
  uint64_t fixedNodes = 0;
  uint64_t timedNodes = 0;
  for (auto _ : state) {
    for (const BenchPosition& p : BENCH_POSITIONS) {
      double bestFixed = 1e30;
      double bestTimed = 1e30;
      for (int r = 0; r < RUNS; ++r) {
        int64_t t0 = processTimeUs();
        const uint64_t nf = searchOnce(table, p, Limit::FIXED_DEPTH);
        int64_t t1 = processTimeUs();
        const uint64_t nt = searchOnce(table, p, Limit::TIMED_SAME_DEPTH);
        int64_t t2 = processTimeUs();
        bestFixed = std::min(bestFixed, static_cast<double>(t1 - t0) / 1e6);
        bestTimed = std::min(bestTimed, static_cast<double>(t2 - t1) / 1e6);
        if (r == 0) {
          fixedNodes += nf;
          timedNodes += nt;
        }
      }
      fixedSeconds += bestFixed;
      timedSeconds += bestTimed;
    }
  }
  const double fixedNps = static_cast<double>(fixedNodes) / fixedSeconds;
  const double timedNps = static_cast<double>(timedNodes) / timedSeconds;
  state.counters["fixed_nps"] = fixedNps;
  state.counters["timed_nps"] = timedNps;
  state.counters["timed/fixed"] = timedNps / fixedNps;
}

void BM_SearchFixedDepth(benchmark::State& state) { runAll(state, Limit::FIXED_DEPTH); }
void BM_SearchTimedSameDepth(benchmark::State& state) { runAll(state, Limit::TIMED_SAME_DEPTH); }
void BM_SearchMoveTime(benchmark::State& state) { runAll(state, Limit::MOVE_TIME); }

}  // namespace

BENCHMARK(BM_ClockCostPaired)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SearchFixedDepth)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_SearchTimedSameDepth)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_SearchMoveTime)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK_MAIN();
