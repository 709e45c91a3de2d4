#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Clock.h"
#include "search/SearchTestUtil.h"

namespace {

using search_test::RecordedReport;
using search_test::SearchSetup;

// The current-move reports of a depth-2 search of the start position whose
// "go" was read `goAgoMs` before it starts: the search counts its time from
// that reading, so the clock stands past the threshold or before it without
// the test waiting.
std::vector<SearchReport> currentMoves(int64_t goAgoMs) {
  SearchSetup setup;
  SearchContext context = setup.context();
  context.goCpuUs = processTimeUs() - goAgoMs * 1000;
  context.goWallUs = wallClockUs() - goAgoMs * 1000;
  {
    SimplePVSearch search(context);
    search.setLimits({.untimed = true, .maxDepth = 2});
    search.search();
  }
  std::vector<SearchReport> moves;
  for (const RecordedReport& r : setup.log.reports)
    if (r.report.kind == ReportKind::CURRENT_MOVE) moves.push_back(r.report);
  return moves;
}

// From 1.5 s on, every root move is announced with its number before it is
// searched, in each iteration; before that, none is. The search itself takes
// far less than the margins on either side.
TEST(CurrentMove, AnnouncedOnceTheSearchHasRunOneAndAHalfSeconds) {
  EXPECT_TRUE(currentMoves(1200).empty());

  const std::vector<SearchReport> moves = currentMoves(1800);
  ASSERT_EQ(moves.size(), 40u);  // 20 root moves, two iterations
  for (size_t i = 0; i < moves.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(moves[i].moveNumber, static_cast<int32_t>(i % 20 + 1));
    EXPECT_EQ(moveText(moves[i].move).size(), 4u);
  }
}

}  // namespace
