// Static evaluations per second over the positions of the perft suite.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/Board.h"
#include "eval/Evaluator.h"

namespace {

// The suite positions, built once; few enough to stay in cache as a search's board does.
const std::vector<Board>& positions() {
  static const std::vector<Board> boards = [] {
    initCore();
    std::vector<Board> all;
    std::ifstream in(std::string(MORVANE_BENCH_DATA) + "/perft_suite.epd");
    for (std::string line; std::getline(in, line);) {
      const std::string fen = line.substr(0, line.find(';'));
      if (fen.find_first_not_of(' ') == std::string::npos) continue;
      all.emplace_back();
      all.back().loadFromFen(fen);
    }
    return all;
  }();
  return boards;
}

// Full evaluation, one call per position per pass.
void BM_Evaluate(benchmark::State& state) {
  const std::vector<Board>& boards = positions();
  const Evaluator eval;
  for (auto _ : state) {
    for (const Board& board : boards) benchmark::DoNotOptimize(eval.evaluate(board));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * boards.size()));
}
BENCHMARK(BM_Evaluate);

// Material and placement only, as the zero-window search uses it.
void BM_QuickEvaluate(benchmark::State& state) {
  const std::vector<Board>& boards = positions();
  const Evaluator eval;
  for (auto _ : state) {
    for (const Board& board : boards) benchmark::DoNotOptimize(eval.quickEvaluate(board));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * boards.size()));
}
BENCHMARK(BM_QuickEvaluate);

}  // namespace

BENCHMARK_MAIN();
