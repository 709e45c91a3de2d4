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
std::vector<SearchReport> currentMoveReports(int64_t goAgoMs) {
  SearchSetup setup;
  SearchContext context = setup.context();
  context.goCpuUs = processTimeUs() - goAgoMs * 1000;
  context.goWallUs = wallClockUs() - goAgoMs * 1000;
  {
    SimplePVSearch search(context);
    search.setLimits({.untimed = true, .maxDepth = 2});
    search.search();
  }
  std::vector<SearchReport> reports;
  for (const RecordedReport& r : setup.log.reports)
    if (r.report.kind == ReportKind::CURRENT_MOVE) reports.push_back(r.report);
  return reports;
}

// From 1.5 s on, every root move is announced with its number before it is
// searched, in each iteration; before that, none is. The search itself takes
// far less than the margins on either side.
TEST(CurrentMove, AnnouncedOnceTheSearchHasRunOneAndAHalfSeconds) {
  EXPECT_TRUE(currentMoveReports(1200).empty());

  const std::vector<SearchReport> reports = currentMoveReports(1800);
  ASSERT_EQ(reports.size(), 40u);  // 20 root moves, two iterations
  for (size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reports[i].moveNumber, static_cast<int32_t>(i % 20 + 1));
    EXPECT_FALSE(sameMove(reports[i].move, EMPTY_MOVE));
  }
}

}  // namespace
