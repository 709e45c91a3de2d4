// What a report prints for the search's line: legal, cut at a draw by the
// rules, and for a mate exactly the mate, whatever the table holds.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "core/MoveGen.h"
#include "search/ReportedLine.h"
#include "search/SearchTestUtil.h"

namespace {

using search_test::findMove;

// The line of these moves, played from the board (which stays as it was).
PrincipalVariation lineOf(const Board& board, const std::string& moves) {
  PrincipalVariation line;
  clearLine(line);
  Board play = board;
  std::istringstream in(moves);
  std::string text;
  MoveBackup backup;
  while (in >> text) {
    const Move move = findMove(play, text).move;
    line.moves[line.length++] = move;
    play.doMove(move, backup);
  }
  return line;
}

std::string textOf(const PrincipalVariation& line) {
  std::string text;
  for (int32_t i = 0; i < line.length; ++i) text += (i ? " " : "") + moveText(line.moves[i]);
  return text;
}

bool isMate(Board board, const PrincipalVariation& line) {
  MoveBackup backup;
  for (int32_t i = 0; i < line.length; ++i) board.doMove(line.moves[i], backup);
  MoveList list;
  generateEvasions(board, board.sideToMove(), list);
  if (!isInCheck(board, board.sideToMove())) return false;
  for (uint64_t i = 0; i < list.size; ++i) {
    board.doMove(list.moves[i], backup);
    const bool legal = !isLastMoveIllegal(board);
    board.undoMove(backup);
    if (legal) return false;
  }
  return true;
}

struct Case {
  const char* what;
  const char* fen;
  const char* searched;
  int32_t score;
};

}  // namespace

// With an empty table only the searches complete the line.
TEST(ReportedLine, AMateLineIsExactlyTheMateWhateverTheSearchsLine) {
  const Case cases[] = {
      {"run past the mate on an older line's moves",
       "1r4k1/pr4b1/6p1/2pp4/b2PpQP1/P1q4P/1B1R1P2/1K5R w - - 0 29",
       "f4b8 b7b8 b1a2 c3d2 h1b1 g7d4 a2a1 d4b2 a1a2 b2c3 b1b2 b8b2 a2a1 d2f2", matedIn(10)},
      {"cut short by a table cut-off", "1r4k1/pr4b1/6p1/2pp4/b2PpQP1/P1q4P/1B1R1P2/1K5R w - - 0 29",
       "f4b8 b7b8 b1a2", matedIn(10)},
      {"a mate in one, given no more than its move", "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "a1a8",
       mateIn(1)},
      {"a mate no forced line backs, as a pruned search may score one", START_FEN, "f2f3", matedIn(4)},
      {"the same, the search's line as long as the mate but not ending in it", START_FEN,
       "f2f3 e7e5 e2e4 d8h4", matedIn(4)},
  };
  for (const Case& c : cases) {
    const Board root = fromFen(c.fen);
    Board board = root;
    TranspositionTable table(1);
    PrincipalVariation reported;
    int32_t shown = 0;
    const bool whole = reportedLine(board, table, c.score, lineOf(root, c.searched), reported, shown);
    EXPECT_EQ(shown, c.score) << c.what;
    EXPECT_EQ(board.getKey(), root.getKey()) << c.what;
    EXPECT_EQ(board.moveCounter(), root.moveCounter()) << c.what;
    const int32_t plies = MATE_SCORE - std::abs(c.score);
    EXPECT_TRUE(whole) << c.what;
    EXPECT_EQ(reported.length, plies) << c.what << ": " << textOf(reported);
    EXPECT_TRUE(isMate(root, reported)) << c.what << ": " << textOf(reported);
    EXPECT_EQ(moveText(reported.moves[0]), std::string(c.searched).substr(0, 4)) << c.what;
  }
}

// The table's moves lead elsewhere before the search completes the line:
// the start of the search's line is played again as it was.
TEST(ReportedLine, ATableWalkThatFailsLeavesTheSearchsStart) {
  const Board root = fromFen("1r4k1/pr4b1/6p1/2pp4/b2PpQP1/P1q4P/1B1R1P2/1K5R w - - 0 29");
  TranspositionTable table(1);
  Board board = root;
  MoveBackup backup;
  board.doMove(findMove(board, "f4b8").move, backup);
  table.store(board.getKey(), 0, 1, EXACT, findMove(board, "g8h7"), 0);
  board.undoMove(backup);
  PrincipalVariation reported;
  int32_t shown = 0;
  EXPECT_TRUE(reportedLine(board, table, matedIn(10), lineOf(root, "f4b8 b7b8 b1a2"), reported, shown));
  EXPECT_EQ(board.getKey(), root.getKey());
  EXPECT_EQ(textOf(reported).substr(0, 14), "f4b8 b7b8 b1a2");
  EXPECT_EQ(reported.length, 10);
  EXPECT_TRUE(isMate(root, reported)) << textOf(reported);
}

// An ordinary score's line stops at the third occurrence and at the
// fiftieth move, and before a move that is not legal there.
TEST(ReportedLine, OtherLinesStopAtADrawByTheRules) {
  const Case cases[] = {
      {"the third occurrence", "q5k1/8/8/8/4P3/8/8/1N4K1 w - - 0 1",
       "b1c3 g8h8 c3b1 h8g8 b1c3 g8h8 c3b1 h8g8 b1c3", 0},
      {"the fiftieth move", "8/8/4k3/8/8/3K4/8/R7 w - - 98 80", "a1a2 e6e5 a2a3 e5e4", 0},
  };
  const int32_t expected[] = {8, 2};
  for (size_t i = 0; i < 2; ++i) {
    const Case& c = cases[i];
    const Board root = fromFen(c.fen);
    Board board = root;
    TranspositionTable table(1);
    PrincipalVariation reported;
    int32_t shown = 1;
    EXPECT_TRUE(reportedLine(board, table, 0, lineOf(root, c.searched), reported, shown)) << c.what;
    EXPECT_EQ(shown, 0) << c.what;
    EXPECT_EQ(reported.length, expected[i]) << c.what << ": " << textOf(reported);
    EXPECT_EQ(board.getKey(), root.getKey()) << c.what;
  }
  // A move that is not legal where the line reaches ends it.
  const Board root = fromFen("q5k1/8/8/8/4P3/8/8/1N4K1 w - - 0 1");
  Board board = root;
  TranspositionTable table(1);
  PrincipalVariation searched = lineOf(root, "b1c3 g8h8");
  searched.moves[searched.length++] = searched.moves[0];
  PrincipalVariation reported;
  int32_t shown = 0;
  reportedLine(board, table, 35, searched, reported, shown);
  EXPECT_EQ(shown, 35);
  EXPECT_EQ(textOf(reported), "b1c3 g8h8");
}

// A mate distance no line shows (a table entry counted from an earlier
// search's root): the nearest mate proven after the first move is printed
// with its line; with none, the score is printed as a centipawn bound.
TEST(ReportedLine, AMateDistanceNoLineShowsIsPrintedAsItIsProvenOrNotAsAMate) {
  struct Shown {
    const char* what;
    const char* fen;
    const char* searched;
    int32_t score;
    int32_t shown;
    const char* line;  // the whole printed line
  };
  const Shown cases[] = {
      {"mate in two announced, the first move mates", "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "a1a8",
       mateIn(3), mateIn(1), "a1a8"},
      {"mated in one announced, mated in two proven", "6k1/8/8/8/1r6/r7/8/7K w - - 0 1", "h1g1",
       matedIn(2), matedIn(4), nullptr},
      {"mated in one announced, no mate at all", START_FEN, "e2e4 e7e5", matedIn(2),
       -MATE_REPORT_THRESHOLD, "e2e4 e7e5"},
      {"mate in one announced, no mate at all", START_FEN, "e2e4", mateIn(1), MATE_REPORT_THRESHOLD,
       "e2e4"},
  };
  for (const Shown& c : cases) {
    const Board root = fromFen(c.fen);
    Board board = root;
    TranspositionTable table(1);
    PrincipalVariation reported;
    int32_t shown = 0;
    const bool whole = reportedLine(board, table, c.score, lineOf(root, c.searched), reported, shown);
    EXPECT_EQ(board.getKey(), root.getKey()) << c.what;
    EXPECT_EQ(shown, c.shown) << c.what << ": " << textOf(reported);
    EXPECT_EQ(whole, isMateScore(c.shown)) << c.what;
    EXPECT_EQ(moveText(reported.moves[0]), std::string(c.searched).substr(0, 4)) << c.what;
    if (c.line != nullptr) {
      EXPECT_EQ(textOf(reported), c.line) << c.what;
    }
    if (isMateScore(c.shown)) {
      EXPECT_EQ(reported.length, MATE_SCORE - std::abs(c.shown)) << c.what;
      EXPECT_TRUE(isMate(root, reported)) << c.what << ": " << textOf(reported);
    }
  }
}
