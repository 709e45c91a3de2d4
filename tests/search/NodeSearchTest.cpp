// The node searches: quiescence rules, extensions and reductions, pruning
// conditions, draws and the ply limit.
#include <memory>

#include "common/BoardProbe.h"
#include "tests/search/SearchTestUtil.h"

using namespace search_test;

TEST_F(NodeFixture, QuiescenceStandPatTests) {
  // White is in check here; the static score decides before any evasion.
  Board checked = fromFen("4r1k1/8/8/8/8/8/3N4/4K3 w - - 0 1");
  const int32_t eval = evaluator.evaluate(checked);
  nodes() = 0;
  EXPECT_EQ(SearchProbe::qSearch(search, checked, eval - 10, eval, 0, 0, line), eval);
  EXPECT_EQ(nodes(), 1u);
  // Checkmated, but far below alpha: alpha comes back at once.
  Board mated = fromFen("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
  const int32_t matedEval = evaluator.evaluate(mated);
  nodes() = 0;
  EXPECT_EQ(SearchProbe::qSearch(search, mated, matedEval + 951, matedEval + 2000, 0, 0, line),
            matedEval + 951);
  EXPECT_EQ(nodes(), 1u);
  // With a window around its score the mate is found.
  EXPECT_EQ(SearchProbe::qSearch(search, mated, -MATE_SCORE, MATE_SCORE, 0, 3, line), 3 - MATE_SCORE);
  // At ply 100 the static score is returned.
  Board start;
  const int32_t startEval = evaluator.evaluate(start);
  EXPECT_EQ(SearchProbe::qSearch(search, start, -MATE_SCORE, MATE_SCORE, 0, MAX_PLY, line), startEval);
}

TEST_F(NodeFixture, QuiescenceDropsLosingCapturesOnlyBelowTheFirstPly) {
  // The only capture is the queen taking a defended pawn.
  Board board = fromFen("4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1");
  const int32_t eval = evaluator.evaluate(board);
  struct Case {
    int32_t alpha;
    int32_t beta;
    int32_t qdepth;
    bool searched;
  };
  const Case cases[] = {
      {eval + 10, eval + 11, 0, true},     // zero window, first quiescence ply
      {eval + 10, eval + 11, -1, false},   // zero window, deeper
      {eval - 100, eval + 100, -1, true},  // wide window
  };
  for (const Case& c : cases) {
    nodes() = 0;
    SearchProbe::qSearch(search, board, c.alpha, c.beta, c.qdepth, 0, line);
    EXPECT_EQ(nodes() > 1, c.searched) << c.qdepth << " " << c.beta - c.alpha;
  }
}

TEST_F(NodeFixture, DrawsScoreZeroBelowTheRoot) {
  // A rook up, yet the position is drawn by the fifty-move rule.
  Board fifty = fromFen("4k3/8/8/8/8/8/8/R3K3 w - - 100 80");
  EXPECT_EQ(SearchProbe::pvSearch(search, fifty, -MATE_SCORE, MATE_SCORE, 3, 1, line), 0);
  EXPECT_EQ(SearchProbe::zwSearch(search, fifty, -1, 0, 3, 1, line, true), 0);
  EXPECT_EQ(SearchProbe::qSearch(search, fifty, -MATE_SCORE, MATE_SCORE, 0, 1, line), 0);
  Board ninetyNine = fromFen("4k3/8/8/8/8/8/8/R3K3 w - - 99 80");
  EXPECT_GT(SearchProbe::qSearch(search, ninetyNine, -MATE_SCORE, MATE_SCORE, 0, 1, line), 0);
  // The same position for the third time (two earlier entries of the history).
  Board repeated;
  repeated.playMoves("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3");
  ASSERT_TRUE(repeated.isRepetition());
  EXPECT_EQ(SearchProbe::pvSearch(search, repeated, -MATE_SCORE, MATE_SCORE, 4, 1, line), 0);
}

TEST_F(NodeFixture, MateOnTheHundredthHalfMoveIsStillMate) {
  struct Case {
    const char* fen;
    int32_t score;  // at ply 3, in every node search
  };
  const Case cases[] = {
      {"1Q5k/8/6K1/8/8/8/8/8 b - - 100 80", 3 - MATE_SCORE},  // black is mated
      {"8/8/8/8/8/6k1/8/1q5K w - - 100 80", 3 - MATE_SCORE},  // white is mated
      {"1Q5k/8/6K1/8/8/8/8/8 b - - 250 80", 3 - MATE_SCORE},  // far past 100
      {"7k/8/6K1/8/8/8/8/7Q b - - 100 80", 0},                // in check, but the king walks out
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 100 80", 0},               // stalemate stays a draw
      {"4k3/8/8/8/8/8/8/R3K3 w - - 100 80", 0},               // a rook up, not in check
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    Board board = fromFen(c.fen);
    EXPECT_EQ(SearchProbe::pvSearch(search, board, -MATE_SCORE, MATE_SCORE, 3, 3, line), c.score);
    EXPECT_EQ(SearchProbe::zwSearch(search, board, -1, 0, 3, 3, line, true), c.score);
    EXPECT_EQ(SearchProbe::qSearch(search, board, -MATE_SCORE, MATE_SCORE, 0, 3, line), c.score);
  }
}

// Whole searches around the hundredth half-move: a mate that reaches it wins,
// anything else that reaches it draws.
TEST(FiftyMoves, MateDeliveredOnTheHundredthHalfMove) {
  struct Case {
    const char* fen;
    ScoreKind kind;
    int32_t score;     // of the last line: moves to the mate, or centipawns
    const char* best;  // "": any move
  };
  const Case cases[] = {
      {"7k/8/6K1/8/8/8/8/1Q6 w - - 99 80", ScoreKind::MATE, 1, "b1b8"},
      {"1q6/8/8/8/8/6k1/8/7K b - - 99 80", ScoreKind::MATE, 1, "b8b1"},
      {"7k/8/6K1/8/8/8/8/1Q6 w - - 98 80", ScoreKind::MATE, 1, "b1b8"},
      {"7k/8/6K1/8/8/8/8/1Q6 w - - 100 80", ScoreKind::MATE, 1, "b1b8"},
      // No mate in one: every move reaches the hundredth half-move and draws,
      // the checks included.
      {"7k/8/5K2/8/8/8/8/1Q6 w - - 99 80", ScoreKind::CENTIPAWNS, 0, ""},
      {"7k/8/5K2/8/8/8/8/1Q6 w - - 100 80", ScoreKind::CENTIPAWNS, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    const SearchRun run = runFixedDepth(c.fen, 4);
    ASSERT_GE(run.reports.size(), 4u);
    const SearchReport& last = run.reports[run.reports.size() - 3].report;
    EXPECT_EQ(last.scoreKind, c.kind);
    EXPECT_EQ(last.score, c.score);
    const SearchReport& best = run.reports.back().report;
    ASSERT_EQ(best.kind, ReportKind::BEST_MOVE);
    ASSERT_NE(best.move.from, SQUARE_NONE);
    EXPECT_TRUE(startsWith(moveText(best.move), c.best)) << moveText(best.move);
  }
}

TEST_F(NodeFixture, NodesBeyondThePlyLimitReturnTheStaticScore) {
  Board board = fromFen("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  const int32_t eval = evaluator.evaluate(board);
  const uint64_t key = board.getKey();
  EXPECT_EQ(SearchProbe::pvSearch(search, board, -MATE_SCORE, MATE_SCORE, 6, MAX_PLY, line), eval);
  EXPECT_EQ(SearchProbe::zwSearch(search, board, -1, 0, 6, MAX_PLY, line, true), eval);
  // One ply short of the limit the node searches, its children stop.
  SearchProbe::pvSearch(search, board, -MATE_SCORE, MATE_SCORE, 3, MAX_PLY - 1, line);
  EXPECT_EQ(board.getKey(), key);
  EXPECT_LE(line.length, 1);
}

TEST_F(NodeFixture, ExtensionsAndReductions) {
  struct Case {
    const char* fen;
    const char* move;
    int32_t depth;
    int32_t quietCount;
    bool inCheck;
    int32_t extension;
    int32_t reduction;
  };
  const char* middle = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
  const Case cases[] = {
      {middle, "a2a3", 5, 3, false, 0, 2},
      {middle, "a2a3", 4, 3, false, 0, 0},  // too shallow
      {middle, "a2a3", 5, 2, false, 0, 0},  // one of the first two quiet moves
      {middle, "a2a3", 5, 3, true, 1, 0},   // answering a check
      {middle, "f3e5", 5, 3, false, 0, 0},  // a capture
      {"4k3/8/8/8/4P3/8/8/4K2R w - - 0 1", "e4e5", 5, 3, false, 0, 2},
      {"4k3/8/8/4P3/8/8/8/4K2R w - - 0 1", "e5e6", 5, 3, false, 1, 0},  // pawn to the 6th
      {"4k2r/8/8/8/4p3/8/8/4K3 b - - 0 1", "e4e3", 5, 3, false, 1, 0},  // pawn to the 3rd
      {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", "a2a3", 5, 3, false, 0, 0},    // kings and pawns only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.move);
    Board board = fromFen(c.fen);
    const ScoredMove generated = findMove(board, c.move);
    ScoredMoveList list;
    list.moves[0] = generated;
    list.size = 1;
    scoreMoves(board, history(), list, 0);
    const ScoredMove scored = list.moves[0];
    const Move& move = scored.move;
    MoveBackup backup;
    board.doMove(move, backup);
    const ExtensionReduction er = SearchProbe::extensionAndReduction(
        search, board, move, scored.type, backup, c.depth, c.quietCount, c.inCheck, 4);
    EXPECT_EQ(er.extension, c.extension);
    EXPECT_EQ(er.reduction, c.reduction);
    EXPECT_EQ(er.reduced, c.reduction > 0);
    // A killer or a move with history is never reduced.
    if (c.reduction > 0) {
      history().killers[4][1] = scored;
      EXPECT_EQ(SearchProbe::extensionAndReduction(search, board, move, scored.type, backup, c.depth, 3,
                                                   false, 4)
                    .reduction,
                0);
      history().killers[4][1] = NO_SCORED_MOVE;
      history().history[pieceType[backup.movingPiece]][move.to] = 1;
      EXPECT_EQ(SearchProbe::extensionAndReduction(search, board, move, scored.type, backup, c.depth, 3,
                                                   false, 4)
                    .reduction,
                0);
      history().history[pieceType[backup.movingPiece]][move.to] = 0;
    }
    board.undoMove(backup);
  }
}

TEST_F(NodeFixture, StaticNullMoveNeedsPiecesOnTheBoard) {
  // Far ahead in both: with a queen the shallow node returns estimate - 900
  // at once; with pawns alone it has to search.
  const char* withQueen = "4k3/8/8/8/8/8/8/3QK3 w - - 0 1";
  const char* pawnsOnly = "4k3/8/PPPPPPPP/8/8/8/PPPPPPPP/4K3 w - - 0 1";
  Board queen = fromFen(withQueen);
  const int32_t estimate = evaluator.quickEvaluate(queen);
  nodes() = 0;
  EXPECT_EQ(SearchProbe::zwSearch(search, queen, -1, 0, 2, 1, line, true), estimate - 900);
  EXPECT_EQ(nodes(), 1u);
  // Forbidden below a null move.
  nodes() = 0;
  SearchProbe::zwSearch(search, queen, -1, 0, 2, 1, line, false);
  EXPECT_GT(nodes(), 1u);
  Board pawns = fromFen(pawnsOnly);
  ASSERT_GE(evaluator.quickEvaluate(pawns), 900);
  nodes() = 0;
  SearchProbe::zwSearch(search, pawns, -1, 0, 2, 1, line, true);
  EXPECT_GT(nodes(), 1u);
}

TEST_F(NodeFixture, ZeroWindowNodesTakeHashScores) {
  Board board = fromFen("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  const uint64_t key = board.getKey();
  struct Case {
    int32_t score;
    int32_t depth;
    BoundType bound;
    int32_t alpha;
    int32_t beta;
    bool cut;
  };
  const Case cases[] = {
      {37, 5, EXACT, 99, 100, true},          {37, 4, EXACT, 99, 100, false},  // too shallow
      {120, 5, LOWER_BOUND, 99, 100, true},   {90, 5, LOWER_BOUND, 99, 100, false},
      {-50, 5, UPPER_BOUND, -40, 100, true},   // at most alpha
      {-30, 5, UPPER_BOUND, -40, 100, false},  // below beta, above alpha
  };
  for (const Case& c : cases) {
    setup.table.store(key, c.score, c.depth, c.bound, NO_SCORED_MOVE, 2);
    nodes() = 0;
    const int32_t v = SearchProbe::zwSearch(search, board, c.alpha, c.beta, 5, 2, line, true);
    EXPECT_EQ(nodes() == 1 && v == c.score, c.cut) << static_cast<int32_t>(c.bound) << " " << c.score;
  }
  // The full-window node never takes a score from the table.
  setup.table.store(key, 12345, 50, EXACT, NO_SCORED_MOVE, 1);
  EXPECT_NE(SearchProbe::pvSearch(search, board, -MATE_SCORE, MATE_SCORE, 2, 1, line), 12345);
}

TEST_F(NodeFixture, AStoppedSearchReturnsZeroAndStoresNothing) {
  Board board = fromFen("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  // A one-slot table: any store at all fills it.
  SearchSetup oneSlot(board, 0);
  SimplePVSearch stopped(oneSlot.context());
  oneSlot.searching.store(false);
  EXPECT_EQ(SearchProbe::pvSearch(stopped, board, -MATE_SCORE, MATE_SCORE, 6, 1, line), 0);
  EXPECT_EQ(SearchProbe::zwSearch(stopped, board, -1, 0, 6, 1, line, true), 0);
  EXPECT_EQ(oneSlot.table.hashFull(), 0);
}

TEST(EvalCache, TellsApartWhatTheEvaluationReads) {
  // The same pieces with and without castling behind them, and at another
  // move counter, are different entries; every answer equals a fresh evaluation.
  Board castled = fromFen("r3k2r/pppq1ppp/2n1bn2/3pp3/3PP3/2N1BN2/PPPQ1PPP/R3K2R w KQkq - 0 9");
  Board walked = castled;
  MoveBackup backup;
  castled.doMove(Move{E1, G1, EMPTY}, backup);
  walked.loadFromFen("r3k2r/pppq1ppp/2n1bn2/3pp3/3PP3/2N1BN2/PPPQ1PPP/R4RK1 b kq - 1 10");
  ASSERT_EQ(castled.getKey(), walked.getKey());
  ASSERT_NE(castled.hasCastled(WHITE), walked.hasCastled(WHITE));
  Board later = walked;
  BoardProbe::moveCounter(later) += 30;
  const Evaluator evaluator;
  auto cache = std::make_unique<EvalCache>();
  cache->clear();
  for (int round = 0; round < 2; ++round) {
    for (const Board* b : {&castled, &walked, &later}) {
      EXPECT_EQ(cache->evaluate(evaluator, *b), evaluator.evaluate(*b));
    }
  }
  EXPECT_NE(EvalCache::keyOf(castled), EvalCache::keyOf(walked));
  EXPECT_NE(EvalCache::keyOf(walked), EvalCache::keyOf(later));
}

// The checked build stops at an empty window, and at a depth, a quiescence
// depth or a ply beyond their bounds.
TEST_F(NodeFixture, ThePreconditionsStopTheCheckedBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "only the checked build asserts";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Board board;
  EXPECT_DEATH(SearchProbe::pvSearch(search, board, 7, 7, 3, 1, line), "alpha < beta");
  EXPECT_DEATH(SearchProbe::zwSearch(search, board, 7, 7, 3, 1, line, true), "alpha < beta");
  EXPECT_DEATH(SearchProbe::qSearch(search, board, 8, 7, 0, 1, line), "alpha < beta");
  EXPECT_DEATH(SearchProbe::pvSearch(search, board, -1, 1, MAX_ITERATIONS + 1, 1, line), "depth");
  EXPECT_DEATH(SearchProbe::zwSearch(search, board, -1, 0, 3, MAX_PLY + 1, line, true), "ply");
  EXPECT_DEATH(SearchProbe::qSearch(search, board, -1, 0, 1, 1, line), "qdepth");
  // The one empty window allowed, below a root past its beta, is what an
  // aspiration failure gives (RootSearch.AspirationFailure...).
#endif
}
