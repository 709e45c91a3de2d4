// The search's records as the protocol's lines.
#include "uci/Report.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Fills SearchReport records by hand and compares the whole text formatReport makes of them. This
// helper lends the formatter a local buffer and copies the result into a string before that buffer
// goes away. Each test keeps changing one record, so a later expectation also depends on fields
// set earlier.
std::string text(const SearchReport& r) {
  char buffer[REPORT_LINE_BYTES];
  return std::string(formatReport(r, buffer));
}
}  // namespace

TEST(Report, IterationLines) {
  const Move line[] = {{E2, E4, EMPTY}, {E7, E5, EMPTY}};
  SearchReport r;
  r.depth = 9;
  r.nodes = 5000;
  r.timeMs = 700;
  r.nps = 7142;
  r.hashfull = 12;
  r.line = line;
  r.lineLength = 2;
  // The kind picks which of the filled fields are printed: the same record gives only its depth
  // here and only its counters next.
  r.kind = ReportKind::DEPTH;
  EXPECT_EQ(text(r), "info depth 9");
  r.kind = ReportKind::STATISTICS;
  EXPECT_EQ(text(r), "info nodes 5000 time 700 nps 7142 hashfull 12");
  r.kind = ReportKind::LINE;
  const std::pair<std::pair<ScoreKind, int32_t>, const char*> scores[] = {
      {{ScoreKind::MATE, 1}, "mate 1"},         {{ScoreKind::MATE, -1}, "mate -1"},
      {{ScoreKind::MATE, 0}, "mate 0"},         {{ScoreKind::CENTIPAWNS, 19700}, "cp 19700"},
      {{ScoreKind::CENTIPAWNS, -35}, "cp -35"}, {{ScoreKind::CENTIPAWNS, 0}, "cp 0"},
  };
  for (const auto& [score, words] : scores) {
    r.scoreKind = score.first;
    r.score = score.second;
    EXPECT_EQ(text(r),
              std::string("info depth 9 score ") + words + " time 700 nodes 5000 nps 7142 pv e2e4 e7e5");
  }
  // What the next reports will carry, each only when set.
  r.multiPv = 2;
  // The score is still the last pair of the loop, hence "cp 0" in the expected line.
  r.bound = ScoreBound::LOWER;
  r.hasWdl = true;
  r.wdl[0] = 400;
  r.wdl[1] = 500;
  r.wdl[2] = 100;
  EXPECT_EQ(text(r),
            "info depth 9 multipv 2 score cp 0 lowerbound wdl 400 500 100 time 700 nodes 5000 nps "
            "7142 pv e2e4 e7e5");
}

TEST(Report, MoveLines) {
  SearchReport r;
  r.kind = ReportKind::CURRENT_MOVE;
  r.move = Move{A7, A8, WHITE_QUEEN};
  r.moveNumber = 3;
  EXPECT_EQ(text(r), "info currmove a7a8q currmovenumber 3");
  r.kind = ReportKind::BEST_MOVE;
  EXPECT_EQ(text(r), "bestmove a7a8q");
  r.ponder = Move{H8, G8, EMPTY};
  EXPECT_EQ(text(r), "bestmove a7a8q ponder h8g8");
  // The ponder move is still set from above, yet nothing follows "(none)".
  r.move = EMPTY_MOVE;
  EXPECT_EQ(text(r), "bestmove (none)");
}
