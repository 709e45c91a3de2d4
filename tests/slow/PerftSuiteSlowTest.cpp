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

// Every Chess960 start position to depth 4 and a sample to depth 6, against
// the counts of an independent rules library (tools/chess960) and of the
// published Chess960 table.
TEST(PerftSlow, Chess960References) {
  auto cases = loadPerftSuite(std::string(MORVANE_TEST_DATA) + "/chess960_perft.epd");
  const auto deep = loadPerftSuite(std::string(MORVANE_TEST_DATA) + "/chess960_perft_deep.epd");
  ASSERT_EQ(cases.size(), 984u);
  ASSERT_EQ(deep.size(), 9u);
  cases.insert(cases.end(), deep.begin(), deep.end());
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::atomic<size_t> next{0};
  std::vector<std::vector<Result>> results(threads);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (size_t i = next++; i < cases.size(); i = next++) {
        Board board;
        board.loadFromFen(cases[i].fen);
        const int depth = static_cast<int>(cases[i].counts.size());
        results[t].push_back({cases[i].fen, depth, cases[i].counts.back(), perft(board, depth)});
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
  EXPECT_EQ(checked, cases.size());
}
