#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/Board.h"
#include "core/Perft.h"
#include "core/PerftSuite.h"

namespace {
struct Result {
  std::string fen;
  int depth;
  uint64_t expected;
  uint64_t got;
};

// Positions are shared out over a few threads; each thread works on boards
// of its own. `count(board, case, results)` adds a case's results.
template <typename Cases, typename Count>
std::vector<Result> countInParallel(const Cases& cases, Count count) {
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::atomic<size_t> next{0};
  std::vector<std::vector<Result>> results(threads);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (size_t i = next++; i < cases.size(); i = next++) {
        Board board;
        board.loadFromFen(cases[i].fen);
        count(board, cases[i], results[t]);
      }
    });
  }
  for (std::thread& th : pool) th.join();
  std::vector<Result> all;
  for (const auto& list : results) all.insert(all.end(), list.begin(), list.end());
  for (const Result& r : all) EXPECT_EQ(r.got, r.expected) << r.fen << " depth " << r.depth;
  return all;
}
}  // namespace

// Every listed depth of every suite position.
TEST(PerftSlow, WholeSuiteAllDepths) {
  const auto cases = loadPerftSuite(std::string(MORVANE_TEST_DATA) + "/perft_suite.epd");
  ASSERT_GE(cases.size(), 100u);
  const auto results = countInParallel(cases, [](Board& board, const auto& c, std::vector<Result>& out) {
    for (size_t d = 0; d < c.counts.size(); ++d) {
      const int depth = static_cast<int>(d) + 1;
      out.push_back({c.fen, depth, c.counts[d], perft(board, depth)});
    }
  });
  EXPECT_GT(results.size(), 400u);
}

// Every Chess960 start position to depth 4 and a sample to depth 6, against
// the counts of an independent rules library (tools/chess960) and of the
// published Chess960 table.
TEST(PerftSlow, Chess960References) {
  auto cases = loadPerftSuite(std::string(MORVANE_TEST_DATA) + "/chess960_perft.epd");
  const auto deep = loadPerftSuite(std::string(MORVANE_TEST_DATA) + "/chess960_perft_deep.epd");
  ASSERT_EQ(cases.size(), 984u);
  ASSERT_EQ(deep.size(), 9u);
  cases.insert(cases.end(), deep.begin(), deep.end());
  const auto results = countInParallel(cases, [](Board& board, const auto& c, std::vector<Result>& out) {
    const int depth = static_cast<int>(c.counts.size());
    out.push_back({c.fen, depth, c.counts.back(), perft(board, depth)});
  });
  EXPECT_EQ(results.size(), cases.size());
}
