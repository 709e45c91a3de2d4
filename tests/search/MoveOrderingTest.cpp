// Ordering scores, the staged picker and its rules
// for stored moves, and the root sorts.
#include <algorithm>
#include <set>
#include <vector>

#include "common/TestRandom.h"
#include "core/MoveGen.h"
#include "tests/search/SearchTestUtil.h"

using namespace search_test;

namespace {

struct ScoreCase {
  const char* fen;
  const char* move;
  int32_t score;
  MoveType type;
};

// Scores one generated move the way a node's list would be scored.
ScoredMove scored(const MoveHistory& history, const Board& board, const ScoredMove& move) {
  ScoredMoveList list;
  list.add(move.move.from, move.move.to, move.move.promotionPiece, move.type);
  scoreMoves(board, history, list, 0);
  return list.moves[0];
}

// Killers and history as a search starts with them.
MoveHistory emptyHistory() {
  MoveHistory history;
  history.reset();
  return history;
}

}  // namespace

TEST(MoveOrdering, ScoresByKind) {
  const ScoreCase cases[] = {
      // queen takes a pawn defended by a pawn: 100 - 975 = -875, minus 900
      {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", -1775, TYPE_LOSING_CAPTURE},
      // pawn takes an undefended queen
      {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", 5975, TYPE_WINNING_CAPTURE},
      // knight takes a knight defended by a pawn: even
      {"4k3/2p5/3n4/8/4N3/8/8/4K3 w - - 0 1", "e4d6", 5000, TYPE_EVEN_CAPTURE},
      // capturing promotion onto an undefended rook: 500 + 9500
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", 10000, TYPE_PROMO_CAPTURE},
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", 9000, TYPE_PROMO},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", 5000, TYPE_CASTLE},
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2e4", 100, TYPE_QUIET},
  };
  MoveHistory history = emptyHistory();
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.move);
    Board board = fromFen(c.fen);
    const ScoredMove m = scored(history, board, findMove(board, c.move));
    EXPECT_EQ(m.score, c.score);
    EXPECT_EQ(m.type, c.type);
  }
}

TEST(MoveOrdering, QuietMovesScoreByHistoryOrPlacement) {
  MoveHistory history = emptyHistory();
  Board board;
  const ScoredMove knight = findMove(board, "b1c3");
  // The knight's placement gain from b1 to c3 (49), plus the quiet bonus of 100.
  EXPECT_EQ(scored(history, board, knight).score, 149);
  history.history[KNIGHT][C3] = 3;
  const ScoredMove m = scored(history, board, knight);
  EXPECT_EQ(m.score, 400);
  EXPECT_EQ(m.type, TYPE_QUIET);
  // A record that was labelled before keeps its kind and gains its bonus.
  ScoredMoveList list;
  list.add(E2, E4, EMPTY, TYPE_QUIET);
  list.moves[0].score = 40;
  scoreMoves(board, history, list, 0);
  EXPECT_EQ(list.moves[0].score, 140);
}

TEST(MoveOrdering, HistorySaturatesBelowOverflow) {
  MoveHistory history = emptyHistory();
  Board board;
  const ScoredMove knight = findMove(board, "b1c3");
  history.history[KNIGHT][C3] = HISTORY_LIMIT - 1;
  history.updateHistory(board, knight, 80);
  EXPECT_EQ(history.history[KNIGHT][C3], HISTORY_LIMIT);
  history.updateHistory(board, knight, 80);
  EXPECT_EQ(history.history[KNIGHT][C3], HISTORY_LIMIT);
  EXPECT_EQ(scored(history, board, knight).score, HISTORY_LIMIT * 100 + 100);
  // Ordinary growth is untouched.
  history.updateHistory(board, findMove(board, "g1f3"), 7);
  EXPECT_EQ(history.history[KNIGHT][F3], 7);
}

// Equal scores keep the generator's order; a higher score further down is
// taken first.
TEST(MovePicker, EqualScoresKeepTheGeneratorsOrder) {
  // Three undefended pawns for the knight, generated c6, e6, f5; the queen
  // takes an undefended rook, the highest gain.
  const Board board = fromFen("1k6/8/2p1p3/5p2/3N4/8/8/K2Q3r w - - 0 1");
  const MoveHistory history = emptyHistory();
  MovePicker picker(board, history, false);
  std::vector<std::string> order;
  for (ScoredMove m = picker.next(); m.move.from != SQUARE_NONE; m = picker.next())
    order.push_back(moveText(m.move));
  EXPECT_EQ(order, (std::vector<std::string>{"d1h1", "d4c6", "d4e6", "d4f5"}));
}

namespace {

using Stage = MovePicker::Stage;

struct Picked {
  std::vector<ScoredMove> moves;
  std::vector<Stage> stages;
};

// Every move the picker hands out for one node, with the stage after each.
Picked pickAll(const MoveHistory& history, const Board& board, const ScoredMove& hashMove, int32_t ply) {
  Picked picked;
  MovePicker picker(board, hashMove, history, ply, isInCheck(board, board.sideToMove()));
  for (int guard = 0; guard < 600; ++guard) {
    const ScoredMove m = picker.next();
    if (m.move.from == SQUARE_NONE) break;
    picked.moves.push_back(m);
    picked.stages.push_back(picker.currentStage());
  }
  return picked;
}

std::vector<std::string> texts(const std::vector<ScoredMove>& moves) {
  std::vector<std::string> out;
  for (const ScoredMove& m : moves) out.push_back(moveText(m.move));
  return out;
}

std::multiset<std::string> generatedSet(const Board& board) {
  MoveList list;
  if (isInCheck(board, board.sideToMove())) generateEvasions(board, board.sideToMove(), list);
  else generateAllMoves(board, board.sideToMove(), list);
  std::multiset<std::string> all;
  for (uint64_t i = 0; i < list.size; ++i) all.insert(moveText(list.moves[i]));
  return all;
}

}  // namespace

TEST(MoveOrdering, StagesHandOutEveryMoveOnceInOrder) {
  struct Case {
    const char* fen;
    const char* hash;
    const char* killer0;
    const char* killer1;
  };
  const Case cases[] = {
      {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", "d2d3", "b1c3", "e1g1"},
      {"r3k2r/pp3ppp/2n1bn2/q2pp3/3PP3/2N1BN2/PPQ2PPP/R3K2R w KQkq - 0 1", "e4d5", "a2a3", "h2h3"},
      {"4k3/1P6/8/3q4/4P3/2n5/8/R3K2R w KQ - 0 1", "e1g1", "a1a7", "h1h7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    MoveHistory history = emptyHistory();
    Board board = fromFen(c.fen);
    const ScoredMove hash = findMove(board, c.hash);
    history.killers[3][0] = findMove(board, c.killer0);
    history.killers[3][1] = findMove(board, c.killer1);
    const Picked picked = pickAll(history, board, hash, 3);

    std::multiset<std::string> handed;
    for (const std::string& t : texts(picked.moves)) handed.insert(t);
    EXPECT_EQ(handed, generatedSet(board));

    size_t i = 0;
    const bool hashPlayable = hash.type != TYPE_CASTLE;
    if (hashPlayable) {
      ASSERT_FALSE(picked.moves.empty());
      EXPECT_TRUE(sameMove(picked.moves[0].move, hash.move));
      i = 1;
    }
    // Good captures by falling score, then the two killers.
    int32_t last = INT32_MAX;
    for (; i < picked.moves.size() && picked.stages[i] == Stage::CAPTURES; ++i) {
      EXPECT_NE(picked.moves[i].type, TYPE_LOSING_CAPTURE);
      EXPECT_LE(picked.moves[i].score, last);
      last = picked.moves[i].score;
    }
    ASSERT_LT(i + 1, picked.moves.size());
    EXPECT_TRUE(sameMove(picked.moves[i].move, history.killers[3][0].move));
    EXPECT_TRUE(sameMove(picked.moves[i + 1].move, history.killers[3][1].move));
    // Then quiet moves by falling score, the losing captures last of all.
    last = INT32_MAX;
    bool losing = false;
    for (i += 2; i < picked.moves.size(); ++i) {
      EXPECT_EQ(picked.stages[i], Stage::QUIETS);
      EXPECT_LE(picked.moves[i].score, last);
      last = picked.moves[i].score;
      if (picked.moves[i].type == TYPE_LOSING_CAPTURE) losing = true;
      else EXPECT_FALSE(losing) << "a quiet move after a losing capture";
    }
  }
}

TEST(MoveOrdering, HashMoveIsOfferedOnlyWhenThisSideCanMakeIt) {
  struct Case {
    const char* fen;
    ScoredMove hash;
    bool first;
  };
  const Case cases[] = {
      {START_FEN, rawMove(E2, E4), true},
      {START_FEN, rawMove(E4, E5), false},  // nothing on from
      {START_FEN, rawMove(D1, D2), false},  // onto an own piece
      {START_FEN, rawMove(E7, E5), false},  // the opponent's pawn
      {START_FEN, rawMove(G8, F6), false},  // the opponent's knight
      {START_FEN, NO_SCORED_MOVE, false},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", rawMove(E1, G1, EMPTY, TYPE_CASTLE), false},
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", rawMove(A7, A8), false},  // a pawn on the last rank
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", rawMove(A7, A8, WHITE_QUEEN, TYPE_PROMO), true},
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", rawMove(A7, A8, BLACK_QUEEN, TYPE_PROMO), false},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", rawMove(A1, A2, WHITE_QUEEN), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(moveText(c.hash.move));
    MoveHistory history = emptyHistory();
    Board board = fromFen(c.fen);
    MovePicker picker(board, c.hash, history, 0, false);
    const ScoredMove m = picker.next();
    EXPECT_EQ(sameMove(m.move, c.hash.move) && picker.currentStage() == Stage::CAPTURES_GEN, c.first);
    // Whatever happened, every real move of the position is still handed out once.
    std::multiset<std::string> handed;
    for (const std::string& t : texts(pickAll(history, board, c.hash, 0).moves)) handed.insert(t);
    EXPECT_EQ(handed, generatedSet(board));
  }
}

TEST(MoveOrdering, KillersAreSkippedWhenUnplayableOrEqualToTheHashMove) {
  MoveHistory history = emptyHistory();
  Board board;
  const ScoredMove e4 = findMove(board, "e2e4");
  const ScoredMove nf3 = findMove(board, "g1f3");
  struct Case {
    ScoredMove killer0;
    ScoredMove killer1;
    std::vector<std::string> afterHash;  // moves handed out right after the hash move
  };
  const Case cases[] = {
      {e4, nf3, {"g1f3"}},                     // killer 0 equals the hash move
      {rawMove(E7, E5), nf3, {"g1f3"}},        // the opponent's move is passed over
      {rawMove(E4, E5), rawMove(B1, D2), {}},  // neither is playable here
      {nf3, findMove(board, "b1c3"), {"g1f3", "b1c3"}},
  };
  for (const Case& c : cases) {
    history.killers[0][0] = c.killer0;
    history.killers[0][1] = c.killer1;
    const Picked picked = pickAll(history, board, e4, 0);
    ASSERT_EQ(picked.moves.size(), 20u);
    EXPECT_EQ(moveText(picked.moves[0].move), "e2e4");
    for (size_t k = 0; k < c.afterHash.size(); ++k)
      EXPECT_EQ(moveText(picked.moves[1 + k].move), c.afterHash[k]);
    EXPECT_EQ(picked.stages[1 + c.afterHash.size()], Stage::QUIETS);
  }
}

TEST(MoveOrdering, InCheckTheHashMoveComesFirstAndOnlyOnce) {
  MoveHistory history = emptyHistory();
  // Black checks along the e-file; white can block, capture or step aside.
  Board board = fromFen("4r1k1/8/8/8/8/8/3N4/4K3 w - - 0 1");
  ASSERT_TRUE(isInCheck(board, WHITE));
  const ScoredMove block = findMove(board, "d2e4");
  const Picked picked = pickAll(history, board, block, 0);
  ASSERT_FALSE(picked.moves.empty());
  EXPECT_TRUE(sameMove(picked.moves[0].move, block.move));
  std::multiset<std::string> handed;
  for (const std::string& t : texts(picked.moves)) handed.insert(t);
  EXPECT_EQ(handed, generatedSet(board));
  for (size_t i = 1; i < picked.stages.size(); ++i) EXPECT_EQ(picked.stages[i], Stage::EVASIONS);
}

TEST(MoveOrdering, KillerUpdateKeepsTwoDistinctQuietMoves) {
  MoveHistory history = emptyHistory();
  Board board = fromFen("4k3/P7/8/3p4/4P3/8/8/4K2R w K - 0 1");
  const ScoredMove quiet = findMove(board, "h1h5");
  history.updateKillers(board, quiet, 5);
  history.updateKillers(board, quiet, 5);
  EXPECT_TRUE(sameMove(history.killers[5][0].move, quiet.move));
  EXPECT_EQ(history.killers[5][1].move.from, SQUARE_NONE);
  const ScoredMove other = findMove(board, "e1f1");
  history.updateKillers(board, other, 5);
  EXPECT_TRUE(sameMove(history.killers[5][0].move, other.move));
  EXPECT_TRUE(sameMove(history.killers[5][1].move, quiet.move));
  // Captures, promotions and castling never become killers.
  for (const char* t : {"e4d5", "a7a8q", "e1g1"}) {
    history.updateKillers(board, findMove(board, t), 5);
    EXPECT_TRUE(sameMove(history.killers[5][0].move, other.move)) << t;
  }
}

// The score sort moves the moves alone, the count sort moves each count with
// its move.
TEST(RootMoves, SortsAreStable) {
  RootMoves root;
  const int32_t scores[] = {5, 9, 5, 12, 9};
  const uint64_t counts[] = {7, 30, 7, 1, 30};
  root.size = 5;
  for (int32_t i = 0; i < 5; ++i)
    root.moves[i] = {Move{static_cast<Square>(i), static_cast<Square>(i + 8), EMPTY}, TYPE_QUIET,
                     scores[i], counts[i]};
  root.sortByScore();
  const int32_t expectedFrom[] = {3, 1, 4, 0, 2};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(root.moves[i].move.from, expectedFrom[i]);
    EXPECT_EQ(root.moves[i].nodes, counts[i]);
  }

  root.sortByNodeCount();
  // counts travel with their moves: {3:7, 1:30, 4:7, 0:1, 2:30} sorted by count
  const int32_t byCount[] = {1, 2, 3, 4, 0};
  const uint64_t sortedCounts[] = {30, 30, 7, 7, 1};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(root.moves[i].move.from, byCount[i]);
    EXPECT_EQ(root.moves[i].nodes, sortedCounts[i]);
  }
}

// On lists full of ties both sorts give the order std::stable_sort gives.
TEST(RootMoves, SortsMatchTheStandardStableSort) {
  TestRandom random(0x5EED);
  for (int round = 0; round < 200; ++round) {
    RootMoves root;
    root.size = 1 + random.next32() % MAX_MOVES;
    std::vector<RootMove> expected;
    for (uint64_t i = 0; i < root.size; ++i) {
      root.moves[i] = {Move{static_cast<Square>(i % 64), static_cast<Square>(i / 64), EMPTY}, TYPE_QUIET,
                       static_cast<int32_t>(random.next32() % 7) - 3, random.next32() % 5};
      expected.push_back(root.moves[i]);
    }
    const auto same = [&](const char* what) {
      for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(sameMove(root.moves[i].move, expected[i].move)) << what << " " << i;
        ASSERT_EQ(root.moves[i].score, expected[i].score) << what << " " << i;
        ASSERT_EQ(root.moves[i].nodes, expected[i].nodes) << what << " " << i;
      }
    };
    // The score sort leaves the counts where they stood.
    std::vector<uint64_t> counts;
    for (const RootMove& m : expected) counts.push_back(m.nodes);
    std::stable_sort(expected.begin(), expected.end(),
                     [](const RootMove& a, const RootMove& b) { return a.score > b.score; });
    for (size_t i = 0; i < counts.size(); ++i) expected[i].nodes = counts[i];
    root.sortByScore();
    same("by score");
    std::stable_sort(expected.begin(), expected.end(),
                     [](const RootMove& a, const RootMove& b) { return a.nodes > b.nodes; });
    root.sortByNodeCount();
    same("by nodes");
  }
}
