/*
 * Runs perft on each suite position at every depth it lists, on up to eight threads that claim
 * positions through a shared atomic counter, and compares the counts only after all of them have
 * joined.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/Board.h"
#include "core/PerftSuite.h"
#include "core/Perft.h"

namespace {
struct Result {
  std::string fen;
  int depth;
  uint64_t expected;
  uint64_t got;
};
}  // namespace

// Every listed depth of every suite position. Positions are shared out over a
// few threads; each thread works on boards of its own.
TEST(PerftSlow, WholeSuiteAllDepths) {
  const auto cases = loadPerftSuite(std::string(MORVANE_TEST_DATA) + "/perft_suite.epd");
  ASSERT_GE(cases.size(), 100u);
  // hardware_concurrency() may return 0 when the count is unknown; the lower bound still leaves
  // one worker.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::atomic<size_t> next{0};
  std::vector<std::vector<Result>> results(threads);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (size_t i = next++; i < cases.size(); i = next++) {
        Board board;
        board.loadFromFen(cases[i].fen);
        for (size_t d = 0; d < cases[i].counts.size(); ++d) {
          const uint64_t got = perft(board, static_cast<int>(d) + 1);
          // counts[0] is depth 1, hence d + 1. Thread t appends to results[t] alone, so no lock is
          // needed.
          results[t].push_back({cases[i].fen, static_cast<int>(d) + 1, cases[i].counts[d], got});
        }
      }
    });
  }
  for (std::thread& th : pool) th.join();
  size_t checked = 0;
  for (const auto& list : results) {
    for (const Result& r : list) {
      EXPECT_EQ(r.got, r.expected) << r.fen << " depth " << r.depth;
      ++checked;
    }
  }
  EXPECT_GT(checked, 400u);
}
