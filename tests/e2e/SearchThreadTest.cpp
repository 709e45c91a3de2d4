// A "go" under an address-space limit: the search thread gets the stack the
// search needs, a smaller one when the comfortable one cannot be had, and
// without any thread the engine still answers a legal move.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "e2e/EngineProcess.h"
#include "search/SimplePVSearch.h"

// The sanitizer builds skip the test, and with it everything it uses.
#ifndef MORVANE_UNDER_SANITIZER
namespace {
const std::set<std::string> START_MOVES = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3",
                                           "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4",
                                           "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};
constexpr const char* NO_THREAD =
    "Could not start a search thread: the move is chosen without searching.";

// The address space of a ready engine at the default table, before any search.
long readyAddressSpaceKb() {
  StartedEngine engine;
  EXPECT_TRUE(engine.ready());
  return engine.addressSpaceKb();
}
}  // namespace
#endif

TEST(SearchThread, StartsWhereverTheAddressSpaceAllows) {
#ifdef MORVANE_UNDER_SANITIZER
  GTEST_SKIP() << "the sanitizers reserve more address space than the limits allow";
#else
  const long ready = readyAddressSpaceKb();
  ASSERT_GT(ready, 0);
  const long needKb = static_cast<long>(SEARCH_STACK_NEED / 1024);
  const long comfortableKb = static_cast<long>(SEARCH_STACK_BYTES / 1024);
  struct Case {
    const char* what;
    long limitKb;
    bool searched;  // a real search, not the fallback move
  };
  const Case cases[] = {
      {"300 MB, the table and a search", 300000, true},
      {"room for the least stack only", ready + (needKb + comfortableKb) / 2, true},
      {"room for no search stack", ready + needKb / 2, false},
  };
  for (const Case& c : cases) {
    StartedEngine engine({c.limitKb, true});
    ASSERT_TRUE(engine.ready()) << c.what;
    for (int round = 0; round < 2; ++round) {
      const auto lines = engine.go("position startpos", "go depth 4");
      ASSERT_FALSE(lines.empty()) << c.what;
      const std::string& last = lines.back();
      ASSERT_TRUE(startsWith(last, "bestmove ")) << c.what << ": " << last;
      EXPECT_EQ(START_MOVES.count(last.substr(9)), 1u) << c.what << ": " << last;
      bool deep = false;
      for (const std::string& line : lines) deep = deep || startsWith(line, "info depth 4");
      EXPECT_EQ(deep, c.searched) << c.what;
      EXPECT_EQ(lines.front() == NO_THREAD, !c.searched) << c.what << ": " << lines.front();
    }
    // The engine goes on answering.
    EXPECT_EQ(engine.perft({"position startpos"}, 3), "8902") << c.what;
  }
#endif
}
