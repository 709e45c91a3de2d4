#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Output.h"
#include "search/SearchTestUtil.h"

namespace {

using search_test::SearchSetup;
using search_test::splitLines;
using search_test::startsWith;

// The "info currmove" lines of a depth-2 search of the start position whose
// "go" was read `goAgoMs` before it starts: the search counts its time from
// that reading, so the clock stands past the threshold or before it without
// the test waiting.
std::vector<std::string> currentMoveLines(int64_t goAgoMs) {
  SearchSetup setup;
  SearchContext context = setup.context();
  context.goCpuUs = processTimeUs() - goAgoMs * 1000;
  context.goWallUs = wallClockUs() - goAgoMs * 1000;
  std::string out;
  {
    SimplePVSearch search(context);
    search.setLimits({.untimed = true, .maxDepth = 2});
    captureOutput(&out);
    search.search();
    captureOutput(nullptr);
  }
  std::vector<std::string> lines;
  for (const std::string& line : splitLines(out))
    if (startsWith(line, "info currmove ")) lines.push_back(line);
  return lines;
}

// From 1.5 s on, every root move is announced with its number before it is
// searched, in each iteration; before that, none is. The search itself takes
// far less than the margins on either side.
TEST(CurrentMove, AnnouncedOnceTheSearchHasRunOneAndAHalfSeconds) {
  EXPECT_EQ(currentMoveLines(1200), std::vector<std::string>{});

  const std::vector<std::string> lines = currentMoveLines(1800);
  ASSERT_EQ(lines.size(), 40u);  // 20 root moves, two iterations
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const std::string number = " currmovenumber " + std::to_string(i % 20 + 1);
    EXPECT_EQ(lines[i].size(), std::string("info currmove e2e4").size() + number.size());
    EXPECT_EQ(lines[i].substr(lines[i].size() - number.size()), number);
  }
}

}  // namespace
