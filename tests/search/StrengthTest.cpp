// The levels below full strength: the table of levels, the choice among the
// root moves, and searches at a level (what they report, that they replay,
// and that every level mates with queen or rook against the lone king).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/MoveGen.h"
#include "search/SearchTestUtil.h"
#include "search/Strength.h"

using namespace search_test;

namespace {

// The rows of the table, and the levels the calibration matched against them.
const int32_t LEVELS[] = {100, 200, 300, 400, 550, 600, 750, 950, 1150, 1350, 1600, 1800};

TEST(Strength, LevelsGrowWithTheirFigure) {
  EXPECT_FALSE(strengthLevel(0).active);
  EXPECT_FALSE(strengthLevel(STRENGTH_MAX_ELO).active);
  EXPECT_FALSE(strengthLevel(5000).active);
  // Below the floor is the floor.
  const StrengthLevel floor = strengthLevel(STRENGTH_MIN_ELO);
  const StrengthLevel below = strengthLevel(STRENGTH_MIN_ELO - 50);
  EXPECT_EQ(below.depthCentis, floor.depthCentis);
  EXPECT_EQ(below.halvingLoss, floor.halvingLoss);
  StrengthLevel last = floor;
  for (int32_t elo = STRENGTH_MIN_ELO + 50; elo < STRENGTH_MAX_ELO; elo += 50) {
    const StrengthLevel level = strengthLevel(elo);
    ASSERT_TRUE(level.active) << elo;
    EXPECT_GE(level.depthCentis, last.depthCentis) << elo;
    EXPECT_LE(level.halvingLoss, last.halvingLoss) << elo;
    EXPECT_LE(level.maxLoss, last.maxLoss) << elo;
    EXPECT_GT(level.halvingLoss, 0) << elo;
    last = level;
  }
}

TEST(Strength, OnlyQueenOrRookAgainstTheLoneKingOverwhelms) {
  const struct {
    const char* fen;
    bool overwhelms;
  } cases[] = {
      {"8/8/8/4k3/8/8/8/4K2R w - - 0 1", true},
      {"8/8/8/4k3/8/8/8/3QK3 w - - 0 1", true},
      {"8/8/8/4k3/8/8/8/3QK3 b - - 0 1", false},    // the lone king to move
      {"8/8/8/4k3/8/8/4P3/4KB2 w - - 0 1", false},  // no queen or rook
      {"8/8/4p3/4k3/8/8/8/3QK3 w - - 0 1", false},  // the king is not alone
      {START_FEN, false},
  };
  for (const auto& c : cases) EXPECT_EQ(overwhelmsLoneKing(fromFen(c.fen)), c.overwhelms) << c.fen;
}

StrengthCandidates candidatesWith(const std::vector<int32_t>& scores) {
  StrengthCandidates candidates;
  PrincipalVariation empty{};
  for (size_t i = 0; i < scores.size(); ++i)
    candidates.offer(Move{static_cast<Square>(i), static_cast<Square>(i + 8), EMPTY}, scores[i], empty);
  return candidates;
}

TEST(Strength, CandidatesKeepTheBestEightInOrder) {
  const StrengthCandidates c = candidatesWith({5, 40, -3, 40, 12, 0, 7, 1, 30, -50, 2});
  ASSERT_EQ(c.size, STRENGTH_CANDIDATES);
  const int32_t expected[] = {40, 40, 30, 12, 7, 5, 2, 1};
  for (int32_t i = 0; i < c.size; ++i) EXPECT_EQ(c.moves[i].score, expected[i]) << i;
  // The first of two equal scores stays first; a line starts with its move.
  EXPECT_EQ(c.moves[0].move.from, 1);
  EXPECT_EQ(c.moves[1].move.from, 3);
  EXPECT_EQ(c.moves[0].line.length, 1);
  EXPECT_TRUE(sameMove(c.moves[0].line.moves[0], c.moves[0].move));
}

// Over many positions: weaker levels give up more, the limit is never passed,
// a mate is always taken, and the same key and seed give the same move.
TEST(Strength, ChoiceLosesMoreAtWeakerLevels) {
  const StrengthCandidates c = candidatesWith({50, 45, 30, 10, -20, -100, -300, -900});
  const StrengthCandidates mate = candidatesWith({MATE_SCORE - 5, MATE_SCORE - 7, 0});
  double lastMean = 1e9;
  for (const int32_t elo : LEVELS) {
    const StrengthLevel level = strengthLevel(elo);
    int64_t lossSum = 0;
    const int32_t draws = 2000;
    for (int32_t k = 0; k < draws; ++k) {
      const uint64_t key = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(k + 1);
      const int32_t i = chooseCandidate(c, level, gameSeed(1), key);
      ASSERT_LT(i, c.size);
      const int32_t loss = c.moves[0].score - c.moves[i].score;
      EXPECT_LE(loss, level.maxLoss) << elo;
      lossSum += loss;
      EXPECT_EQ(chooseCandidate(c, level, gameSeed(1), key), i);
      EXPECT_EQ(chooseCandidate(mate, level, gameSeed(1), key), 0);
    }
    const double mean = static_cast<double>(lossSum) / draws;
    EXPECT_LT(mean, lastMean) << elo;
    lastMean = mean;
  }
  EXPECT_GT(lastMean, 0.0);
}

struct LevelSearch {
  Move best;
  std::vector<RecordedReport> reports;
};

// A search at the level; a game's searches share one setup, as they share
// the engine's table.
LevelSearch searchAtLevel(SearchSetup& setup, int32_t elo, uint64_t seed, uint64_t nodes,
                          int32_t depth = 30) {
  setup.searching.store(true);
  setup.log.reports.clear();
  SearchContext context = setup.context();
  context.strength = {elo, seed};
  LevelSearch run;
  {
    SimplePVSearch search(context);
    search.setLimits({.untimed = true, .maxDepth = depth, .nodes = nodes});
    run.best = search.search().bestMove;
  }
  run.reports = setup.log.reports;
  return run;
}

// A level searches to its depth, and its last line is the one it plays.
TEST(Strength, ReportsTheLineItPlays) {
  const Board board = fromFen("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  int32_t differentFromFull = 0;
  const Move full =
      runFixedDepth("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 6).best;
  for (const int32_t elo : {400, 800, 1200, 1400}) {
    for (uint64_t game = 1; game <= 4; ++game) {
      SearchSetup setup(board, 1);
      const LevelSearch run = searchAtLevel(setup, elo, gameSeed(game), 0);
      int32_t deepest = 0;
      const RecordedReport* lastLine = nullptr;
      for (const RecordedReport& r : run.reports) {
        if (r.report.kind == ReportKind::DEPTH) deepest = std::max(deepest, r.report.depth);
        if (r.report.kind == ReportKind::LINE) lastLine = &r;
      }
      EXPECT_EQ(deepest, depthFor(strengthLevel(elo), gameSeed(game), board.getKey())) << elo;
      ASSERT_NE(lastLine, nullptr);
      ASSERT_FALSE(lastLine->line.empty());
      EXPECT_TRUE(sameMove(lastLine->line[0], run.best)) << elo;
      ASSERT_EQ(run.reports.back().report.kind, ReportKind::BEST_MOVE);
      if (!sameMove(run.best, full)) ++differentFromFull;
    }
  }
  EXPECT_GT(differentFromFull, 0);
}

// Twenty positions of king and queen, and of king and rook, against the king,
// the strong side to move, drawn from a fixed generator.
std::vector<std::string> loneKingPositions(char piece) {
  std::vector<std::string> fens;
  uint64_t state = piece == 'Q' ? 7 : 11;
  auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int32_t>(state >> 58);
  };
  while (fens.size() < 20) {
    const int32_t wk = next(), p = next(), bk = next();
    if (wk == p || wk == bk || p == bk) continue;
    std::string squares(64, '.');
    squares[static_cast<size_t>(wk)] = 'K';
    squares[static_cast<size_t>(p)] = piece;
    squares[static_cast<size_t>(bk)] = 'k';
    std::string fen;
    for (int32_t rank = 7; rank >= 0; --rank) {
      int32_t gap = 0;
      for (int32_t file = 0; file < 8; ++file) {
        const char c = squares[static_cast<size_t>(rank * 8 + file)];
        if (c == '.') {
          ++gap;
          continue;
        }
        if (gap > 0) fen += std::to_string(gap);
        gap = 0;
        fen += c;
      }
      if (gap > 0) fen += std::to_string(gap);
      if (rank > 0) fen += '/';
    }
    fen += " w - - 0 1";
    Board board;
    if (!board.loadFromFen(fen).empty()) continue;  // black in check
    const int32_t df = std::abs(wk % 8 - bk % 8), dr = std::abs(wk / 8 - bk / 8);
    if (df <= 1 && dr <= 1) continue;  // kings touching
    fens.push_back(fen);
  }
  return fens;
}

bool hasLegalMove(Board& board) {
  ScoredMoveList moves;
  const Color side = board.sideToMove();
  if (isInCheck(board, side)) generateEvasions(board, side, moves);
  else generateAllMoves(board, side, moves);
  for (uint64_t i = 0; i < moves.size; ++i) {
    MoveBackup backup;
    if (makeLegalMove(board, moves.moves[i].move, backup)) {
      board.undoMove(backup);
      return true;
    }
  }
  return false;
}

// Plays the position out, both sides at the level with a few thousand nodes
// a move; returns the plies to the mate, or -1 when none came within the
// fifty-move rule.
int32_t pliesToMate(const std::string& fen, int32_t elo, uint64_t nodes) {
  std::string moves;
  SearchSetup setup(fromFen(fen), 4);
  for (int32_t ply = 0; ply < 100; ++ply) {
    // As the engine sets a game's position up: the FEN, then the moves.
    Board board = fromFen(fen);
    board.playMoves(moves);
    setup.position = board;
    const Move move = searchAtLevel(setup, elo, gameSeed(1), nodes).best;
    if (move.from == SQUARE_NONE) return -1;
    moves += " " + moveText(move);
    board.playMoves(moveText(move));
    if (!hasLegalMove(board)) return isInCheck(board, board.sideToMove()) ? ply + 1 : -1;
  }
  return -1;
}

// The strong side plays these at full strength whatever its level (the test
// above), so the floor's defence stands for the levels here; 20000 nodes a
// move is about what the fastest clocks give. (3000 nodes a move is too few
// for king and rook.)
TEST(Strength, TheFloorMatesWithQueenOrRook) {
  for (const char piece : {'Q', 'R'})
    for (const std::string& fen : loneKingPositions(piece))
      EXPECT_GT(pliesToMate(fen, STRENGTH_MIN_ELO, 20000), 0) << fen;
}

// Every level on both sides, at 100000 nodes a move (what a game of ten
// seconds and a tenth a move gives), with the plies each mate took; by hand:
//   test_search --gtest_also_run_disabled_tests --gtest_filter='*EveryLevelMates*'
TEST(Strength, DISABLED_EveryLevelMatesWithQueenOrRook) {
  for (const int32_t elo : LEVELS) {
    for (const char piece : {'Q', 'R'}) {
      int32_t mated = 0, longest = 0, total = 0;
      for (const std::string& fen : loneKingPositions(piece)) {
        const int32_t plies = pliesToMate(fen, elo, 100000);
        EXPECT_GT(plies, 0) << fen << " at " << elo;
        if (plies > 0) {
          ++mated;
          longest = std::max(longest, plies);
          total += plies;
        }
      }
      std::printf("level %d, K%cK: %d of 20 mated, mean %d plies, longest %d\n", elo, piece, mated,
                  mated > 0 ? total / mated : 0, longest);
    }
  }
}

}  // namespace
