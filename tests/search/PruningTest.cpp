// The forward pruning, reductions, internal deepening and root rules of the
// node searches, each seen in what a small search leaves behind: its score,
// its table entry, or the entries of the positions it did or did not search.
#include <algorithm>

#include "core/MoveGen.h"
#include "tests/search/SearchTestUtil.h"

using namespace search_test;

namespace {

using Entry = TranspositionTable::HashEntry;

// The position after one move given in coordinate text.
Board after(const Board& board, const char* move) {
  Board child = board;
  MoveBackup backup;
  child.doMove(findMove(board, move).move, backup);
  return child;
}

// The record a node's list would hold for a move: scored and labelled.
ScoredMove labelled(const MoveHistory& history, const Board& board, const char* text) {
  ScoredMoveList list;
  list.moves[0] = findMove(board, text);
  list.size = 1;
  scoreMoves(board, history, list, 0);
  return list.moves[0];
}

// Every legal move of the side to move that lands on an empty square.
std::vector<std::string> legalQuietMoves(const Board& board) {
  MoveList list;
  generateAllMoves(board, board.sideToMove(), list);
  std::vector<std::string> out;
  for (uint64_t i = 0; i < list.size; ++i) {
    const Move& m = list.moves[i];
    if (board.pieceOn(m.to) != EMPTY) continue;
    Board child = board;
    MoveBackup backup;
    child.doMove(m, backup);
    if (!isLastMoveIllegal(child)) out.push_back(moveText(m));
  }
  return out;
}

}  // namespace

TEST_F(NodeFixture, NullMoveCutOffStoresABoundWithoutAMove) {
  struct Case {
    const char* fen;
    int32_t betaFromEstimate;
    bool allowNull;
    bool nullCut;  // the entry is the null move's: no move
  };
  const char* queenUp = "4k3/8/8/8/8/8/8/3QK3 w - - 0 1";
  const Case cases[] = {
      {queenUp, -100, true, true},
      {queenUp, -100, false, false},  // forbidden: a real move cuts off
      // With pawns alone passing is no test of the position.
      {"4k3/8/8/8/8/8/PPPP4/4K3 w - - 0 1", -100, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    setup.table.clear();
    Board board = fromFen(c.fen);
    const int32_t beta = evaluator.quickEvaluate(board) + c.betaFromEstimate;
    const int32_t v = SearchProbe::zwSearch(search, board, beta - 1, beta, 5, 1, line, c.allowNull);
    EXPECT_GE(v, beta);
    const Entry* e = entryOf(board);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->bound, LOWER_BOUND);
    EXPECT_EQ(e->hashDepth, 5);
    EXPECT_EQ(e->move.from == SQUARE_NONE, c.nullCut);
    // The null move's own score is returned and stored, not beta.
    if (c.nullCut) {
      EXPECT_EQ(e->score, v);
    }
  }
}

TEST_F(NodeFixture, MateBelowTheNullMoveIsNotKeptAsTheNodeScore) {
  // Every black move allows Qg7 mate. A full-window search of the position
  // after the pass (a transposition elsewhere in the tree) left that mate in
  // the table, so the null move's reply is a mate: the node reports beta.
  Board board = fromFen("7k/p4Q2/6K1/8/8/8/8/8 w - - 0 1");
  Board passed = board;
  MoveBackup backup;
  passed.doNullMove(backup);
  SearchProbe::pvSearch(search, passed, -MATE_SCORE, MATE_SCORE, 3, 2, line);
  ASSERT_NE(entryOf(passed), nullptr);
  ASSERT_LE(entryOf(passed)->score, -MATE_BOUND);
  const int32_t beta = evaluator.quickEvaluate(board) - 300;
  EXPECT_EQ(SearchProbe::zwSearch(search, board, beta - 1, beta, 5, 1, line, true), beta);
  const Entry* e = entryOf(board);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->bound, LOWER_BOUND);
  EXPECT_EQ(e->score, beta);
  EXPECT_EQ(e->move.from, SQUARE_NONE);
}

TEST_F(NodeFixture, MateThreatFoundByTheNullMoveSwitchesOffReductions) {
  // White is a queen for a rook up, but a pass allows Re1 mate.
  Board board = fromFen("4r1k1/5ppp/8/8/8/Q7/5PPP/6K1 w - - 0 1");
  const int32_t beta = evaluator.quickEvaluate(board) + 400;
  const std::vector<std::string> quiet = legalQuietMoves(board);
  ASSERT_GT(quiet.size(), 10u);
  // Depth of the entry each quiet move's reply left; -1 when none.
  auto replyDepths = [&] {
    std::vector<int32_t> depths;
    for (const std::string& m : quiet) {
      const Entry* e = entryOf(after(board, m.c_str()));
      depths.push_back(e != nullptr ? e->hashDepth : -1);
    }
    return depths;
  };
  // Without a known mate the null move just fails: late quiet moves are reduced.
  EXPECT_LT(SearchProbe::zwSearch(search, board, beta - 1, beta, 5, 1, line, true), beta);
  const std::vector<int32_t> reduced = replyDepths();
  EXPECT_LT(*std::min_element(reduced.begin(), reduced.end()), 4);

  // A zero window stops at black's first good enough move. Once a full
  // search of the position after the pass (a transposition elsewhere in the
  // tree) has left Re1 mate in the table, the pass sees the mate and nothing
  // is reduced.
  setup.table.clear();
  Board passed = board;
  MoveBackup backup;
  passed.doNullMove(backup);
  SearchProbe::pvSearch(search, passed, -MATE_SCORE, MATE_SCORE, 2, 2, line);
  ASSERT_NE(entryOf(passed), nullptr);
  ASSERT_GE(entryOf(passed)->score, MATE_BOUND);
  EXPECT_LT(SearchProbe::zwSearch(search, board, beta - 1, beta, 5, 1, line, true), beta);
  const std::vector<int32_t> full = replyDepths();
  for (size_t i = 0; i < quiet.size(); ++i) EXPECT_EQ(full[i], 4) << quiet[i];
}

TEST_F(NodeFixture, ReducedMoveThatFailsHighIsSearchedAgainAtFullDepth) {
  // The two killers put the queen en prise; the quiet moves after them are
  // reduced, and the first of those already holds beta.
  Board board = fromFen("6k1/8/2p1p1p1/8/8/8/PP4PP/3Q2K1 w - - 0 1");
  history().killers[1][0] = labelled(history(), board, "d1d5");
  history().killers[1][1] = labelled(history(), board, "d1h5");
  const int32_t beta = evaluator.quickEvaluate(board) - 200;
  EXPECT_EQ(SearchProbe::zwSearch(search, board, beta - 1, beta, 5, 1, line, false), beta);
  const Entry* e = entryOf(board);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->bound, LOWER_BOUND);
  const std::string cut = moveText(storedMoveOf(e));
  ASSERT_NE(cut, "d1d5");
  ASSERT_NE(cut, "d1h5");
  // Its reply was searched at depth 2 first, then again at depth 4.
  const Entry* reply = entryOf(after(board, cut.c_str()));
  ASSERT_NE(reply, nullptr) << cut;
  EXPECT_EQ(reply->hashDepth, 4) << cut;
}

TEST_F(NodeFixture, FutilityPrunesQuietMovesUnlessTheyGiveDirectCheck) {
  // Two captures are searched first; beta lies far beyond what a quiet move
  // can bring. Every bishop move uncovers the rook's check, only Be6 checks
  // by itself.
  Board board = fromFen("6k1/8/8/1p1p4/6B1/2N5/8/K5R1 w - - 0 1");
  const int32_t beta = evaluator.quickEvaluate(board) + 1900;
  EXPECT_LT(SearchProbe::zwSearch(search, board, beta - 1, beta, 4, 1, line, false), beta);
  for (const char* m : {"c3b5", "c3d5"}) EXPECT_NE(entryOf(after(board, m)), nullptr);
  for (const std::string& m : legalQuietMoves(board)) {
    const bool searched = entryOf(after(board, m.c_str())) != nullptr;
    EXPECT_EQ(searched, m == "g4e6") << m;
  }
}

TEST_F(NodeFixture, RazoringTrustsALoweredQuiescenceWindow) {
  struct Case {
    const char* fen;
    int32_t depth;
    int32_t betaAboveEstimate;
    bool hashMove;
    bool razored;  // returns the lowered window's score and stores nothing
  };
  // No captures; the full evaluation equals the estimate.
  const char* even = "4k3/pp6/8/8/8/8/PP6/4K3 w - - 0 1";
  // The full evaluation lies 5 below the estimate: the quiescence search
  // would confirm a razoring at the margin itself.
  const char* lower = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1";
  const Case cases[] = {
      {even, 1, 351, false, true},
      {lower, 1, 351, false, true},
      {lower, 1, 350, false, false},  // the margin is not exceeded
      {even, 3, 1051, false, true},
      {even, 4, 1401, false, false},  // too deep
      {even, 2, 701, true, false},    // a hash move is tried instead
      // the quiescence search wins the rook back: the node is searched
      {"r3k3/8/8/8/8/8/8/R3K3 w - - 0 1", 1, 351, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " depth " + std::to_string(c.depth) + " beta +" +
                 std::to_string(c.betaAboveEstimate));
    setup.table.clear();
    Board board = fromFen(c.fen);
    const int32_t beta = evaluator.quickEvaluate(board) + c.betaAboveEstimate;
    if (c.hashMove) setup.table.store(board.getKey(), 0, 0, UPPER_BOUND, findMove(board, "a2a3"), 1);
    const int32_t lowered = beta - 350 * c.depth;
    const int32_t v = SearchProbe::zwSearch(search, board, beta - 1, beta, c.depth, 1, line, true);
    const Entry* e = entryOf(board);
    if (c.razored) {
      EXPECT_EQ(v, lowered - 1);
      EXPECT_EQ(e, nullptr);
    } else {
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->hashDepth, c.depth);
    }
  }
}

TEST_F(NodeFixture, InternalDeepeningFindsTheHashMoveFirst) {
  // Ra8 mates; the ordering alone tries another move first (the capture in
  // the full-window node, the killer in the zero-window node). A node deep
  // enough first searches itself shallower: the mate becomes the hash move,
  // cuts off, and the other move is never searched at the node's depth.
  struct Case {
    bool fullWindow;
    int32_t depth;
    bool deepened;
  };
  const Case cases[] = {
      {true, 5, false},
      {true, 6, true},
      {false, 11, false},
      {false, 12, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fullWindow ? "pvSearch" : "zwSearch") + " depth " +
                 std::to_string(c.depth));
    setup.table.clear();
    const char* other = nullptr;
    int32_t v = 0;
    if (c.fullWindow) {
      Board board = fromFen("6k1/5ppp/8/1p6/8/2N5/8/R5K1 w - - 0 1");
      other = "c3b5";
      v = SearchProbe::pvSearch(search, board, -MATE_SCORE, MATE_SCORE, c.depth, 1, line);
      const Entry* e = entryOf(after(board, other));
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->hashDepth == c.depth - 1, !c.deepened) << e->hashDepth;
    } else {
      Board board = fromFen("6k1/5ppp/8/8/8/2N5/8/R5K1 w - - 0 1");
      other = "g1f1";
      history().killers[1][0] = labelled(history(), board, other);
      const int32_t beta = evaluator.quickEvaluate(board) + 150;
      v = SearchProbe::zwSearch(search, board, beta - 1, beta, c.depth, 1, line, false);
      const Entry* e = entryOf(after(board, other));
      EXPECT_EQ(e != nullptr && e->hashDepth == c.depth - 1, !c.deepened);
      EXPECT_EQ(v, beta);
      ASSERT_NE(entryOf(board), nullptr);
      EXPECT_EQ(moveText(storedMoveOf(entryOf(board))), "a1a8");
    }
    if (c.fullWindow) {
      EXPECT_GE(v, MATE_BOUND);
    }
    history().killers[1][0] = history().killers[1][1] = NO_SCORED_MOVE;
  }
}

TEST_F(NodeFixture, TheRootIsNeverScoredAsARepetition) {
  // Ra8 mates, in a position reached for the third time by king moves.
  Board board = fromFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  board.playMoves("g1h1 g8h8 h1g1 h8g8 g1h1 g8h8 h1g1 h8g8 g1h1 g8h8 h1g1 h8g8");
  ASSERT_TRUE(board.isRepetition());
  search.setLimits({.maxDepth = 3});
  EXPECT_EQ(SearchProbe::iterativeDeepening(search, board), MATE_SCORE - 1);
  ASSERT_FALSE(setup.log.reports.empty());
  EXPECT_EQ(moveText(setup.log.reports.back().report.move), "a1a8");
}

TEST(RootSearch, AspirationFailureIsSearchedAgainWithTheFullWindow) {
  // Iteration 10 is the first to see the mate: far outside the window set
  // around the centipawn score of iteration 9, so it must be searched again.
  const SearchRun run = runFixedDepth("2k5/8/1K6/8/8/8/8/7R w - - 0 1", 10);
  auto lineAt = [&run](int32_t depth) -> const SearchReport* {
    for (const RecordedReport& r : run.reports)
      if (r.report.kind == ReportKind::LINE && r.report.depth == depth) return &r.report;
    return nullptr;
  };
  ASSERT_NE(lineAt(9), nullptr);
  ASSERT_NE(lineAt(10), nullptr);
  EXPECT_EQ(lineAt(9)->scoreKind, ScoreKind::CENTIPAWNS);
  EXPECT_EQ(lineAt(10)->scoreKind, ScoreKind::MATE);
  EXPECT_EQ(lineAt(10)->score, 2);
  EXPECT_EQ(run.score, MATE_SCORE - 3);
}
