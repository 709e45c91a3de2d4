// Several best lines: how many, in which order, and that one line is the
// search it always was.
#include "core/MoveGen.h"
#include "tests/search/SearchTestUtil.h"

using namespace search_test;

namespace {

// The LINE records of the last iteration reported.
std::vector<RecordedReport> lastLines(const SearchRun& run) {
  std::vector<RecordedReport> lines;
  int32_t depth = -1;
  for (const RecordedReport& r : run.reports) {
    if (r.report.kind == ReportKind::DEPTH) {
      depth = r.report.depth;
      lines.clear();
    } else if (r.report.kind == ReportKind::LINE) {
      EXPECT_EQ(r.report.depth, depth);
      lines.push_back(r);
    }
  }
  return lines;
}

// Whether every move of the line is legal where it is played.
bool legalLine(const std::string& fen, const std::vector<Move>& line) {
  Board board = fromFen(fen);
  for (const Move& move : line) {
    ScoredMoveList list;
    generateAllMoves(board, board.sideToMove(), list);
    bool found = false;
    for (uint64_t i = 0; i < list.size && !found; ++i) found = sameMove(list.moves[i].move, move);
    MoveBackup backup;
    if (!found || !makeLegalMove(board, move, backup)) return false;
  }
  return true;
}

}  // namespace

// Exactly min(k, legal moves) lines per iteration, numbered from 1, best
// first, each first move a different one, each line legal; "bestmove" is
// the first line's move.
TEST(MultiPv, TheBestLinesOfEveryIteration) {
  struct Case {
    const char* fen;
    int32_t legal;
  };
  const Case cases[] = {
      {"k7/8/8/8/8/8/1q6/K7 w - - 0 1", 1},
      {"k7/8/8/8/8/8/8/K6r w - - 0 1", 2},
      {"r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3", 30},
  };
  for (const Case& c : cases) {
    for (const int32_t k : {3, 5}) {
      const SearchRun run = runFixedDepth(c.fen, 6, k);
      const std::vector<RecordedReport> lines = lastLines(run);
      SCOPED_TRACE(std::string(c.fen) + " MultiPV " + std::to_string(k));
      const int32_t expected = std::min(k, c.legal);
      ASSERT_EQ(static_cast<int32_t>(lines.size()), expected);
      for (int32_t i = 0; i < expected; ++i) {
        const SearchReport& r = lines[static_cast<size_t>(i)].report;
        EXPECT_EQ(r.depth, 6);
        // One line is reported as it always was, with no index.
        EXPECT_EQ(r.multiPv, expected > 1 ? i + 1 : 0);
        EXPECT_EQ(r.bound, ScoreBound::EXACT);
        EXPECT_TRUE(legalLine(c.fen, lines[static_cast<size_t>(i)].line));
        for (int32_t before = 0; before < i; ++before) {
          const RecordedReport& b = lines[static_cast<size_t>(before)];
          EXPECT_FALSE(sameMove(b.line[0], lines[static_cast<size_t>(i)].line[0]));
          const auto value = [](const SearchReport& x) {
            return x.scoreKind == ScoreKind::CENTIPAWNS ? x.score
                   : x.score > 0                        ? MATE_SCORE - x.score
                                                        : -MATE_SCORE - x.score;
          };
          EXPECT_GE(value(b.report), value(r));
        }
      }
      EXPECT_TRUE(sameMove(run.best, lines[0].line[0]));
      // Each iteration: its depth, the lines, one line of figures.
      const auto& all = run.reports;
      ASSERT_GE(all.size(), static_cast<size_t>(expected + 2));
      EXPECT_EQ(all[all.size() - 1].report.kind, ReportKind::BEST_MOVE);
      EXPECT_EQ(all[all.size() - 2].report.kind, ReportKind::STATISTICS);
      EXPECT_EQ(all[all.size() - 3 - static_cast<size_t>(expected)].report.kind, ReportKind::DEPTH);
    }
  }
}

// The first line of several is the best line; asking for one line is the
// search of one line, node for node.
TEST(MultiPv, OneLineIsTheSingleSearch) {
  const char* fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
  const SearchRun plain = runFixedDepth(fen, 7);
  const SearchRun one = runFixedDepth(fen, 7, 1);
  EXPECT_EQ(one.nodes, plain.nodes);
  ASSERT_EQ(one.reports.size(), plain.reports.size());
  for (size_t i = 0; i < one.reports.size(); ++i) {
    EXPECT_EQ(one.reports[i].report.kind, plain.reports[i].report.kind);
    EXPECT_EQ(one.reports[i].report.multiPv, 0);
    EXPECT_EQ(one.reports[i].report.score, plain.reports[i].report.score);
  }
  // A mate is found whichever line it is in, and leads.
  const SearchRun mate = runFixedDepth("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 5, 4);
  const std::vector<RecordedReport> lines = lastLines(mate);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].report.scoreKind, ScoreKind::MATE);
  EXPECT_EQ(lines[0].report.score, 1);
  EXPECT_EQ(moveText(mate.best), "d1d8");
  EXPECT_EQ(lines[1].report.scoreKind, ScoreKind::CENTIPAWNS);
}

// A stop inside a later iteration keeps the lines of the last finished one.
TEST(MultiPv, AStoppedIterationIsThrownAwayWhole) {
  SearchSetup setup(fromFen(START_FEN));
  SimplePVSearch search(setup.context());
  search.setLimits({.untimed = true, .maxDepth = 40, .nodes = 200000, .multiPv = 3});
  const SearchResult result = search.search();
  int32_t depth = 0;
  int32_t linesAtDepth = 0;
  for (const RecordedReport& r : setup.log.reports) {
    if (r.report.kind == ReportKind::DEPTH) {
      EXPECT_TRUE(depth == 0 || linesAtDepth == 3) << depth;
      depth = r.report.depth;
      linesAtDepth = 0;
    }
    if (r.report.kind == ReportKind::LINE) ++linesAtDepth;
  }
  EXPECT_EQ(linesAtDepth, 3);
  EXPECT_LT(depth, 40);
  const RecordedReport* firstOfLast = nullptr;
  for (const RecordedReport& r : setup.log.reports)
    if (r.report.kind == ReportKind::LINE && r.report.multiPv == 1) firstOfLast = &r;
  ASSERT_NE(firstOfLast, nullptr);
  EXPECT_TRUE(sameMove(result.bestMove, firstOfLast->line[0]));
}
