// Search speed: nodes per second of fixed-depth searches over a fixed set of
// positions, and of the same positions under a per-move time limit, which
// shows what reading the clock costs a timed search.
#include <benchmark/benchmark.h>

#include "agent/SearchAgent.h"
#include "core/Board.h"
#include "search/SimplePVSearch.h"

namespace {

struct BenchPosition {
  const char* fen;
  int32_t depth;
};

const BenchPosition POSITIONS[] = {
    {START_FEN, 10},
    {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 9},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 7},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 14},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 8},
    {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 12},
};

constexpr int64_t MOVE_TIME_MS = 400;

// One search of one position from a cleared table; returns its node count.
uint64_t searchOnce(SearchAgent& agent, const BenchPosition& p, bool timed) {
  agent.hashTable->clear();
  agent.searchBoard.loadFromFen(p.fen);
  agent.searching.store(true);
  SimplePVSearch search(&agent);
  search.uciOutput = false;
  if (timed) {
    search.fixedDepth = false;
    search.searchTime = MOVE_TIME_MS;
  } else {
    search.fixedDepth = true;
    search.maxDepth = p.depth;
  }
  search.search();
  return search.nodes;
}

SearchAgent& benchAgent() {
  initCore();
  SearchAgent& agent = SearchAgent::getInstance();
  static bool sized = false;
  if (!sized) {
    agent.resizeHashTable(64);
    sized = true;
  }
  return agent;
}

void runAll(benchmark::State& state, bool timed) {
  SearchAgent& agent = benchAgent();
  uint64_t nodes = 0;
  for (auto _ : state) {
    for (const BenchPosition& p : POSITIONS) nodes += searchOnce(agent, p, timed);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

void BM_SearchFixedDepth(benchmark::State& state) { runAll(state, false); }
void BM_SearchMoveTime(benchmark::State& state) { runAll(state, true); }

}  // namespace

BENCHMARK(BM_SearchFixedDepth)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_SearchMoveTime)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK_MAIN();
