#include <gtest/gtest.h>

#include <string>

#include "PerftSuite.h"
#include "common/TestBoards.h"
#include "core/Board.h"
#include "core/BoardInvariants.h"
#include "core/MoveGen.h"
#include "core/Perft.h"

namespace {
// The plain algorithm: iterator per level, make, test, recurse, unmake.
uint64_t literalPerft(Board& board, int depth) {
  if (depth == 0) return 1;
  MoveList it;
  if (isInCheck(board, board.sideToMove())) generateEvasions(board, board.sideToMove(), it);
  else generateAllMoves(board, board.sideToMove(), it);
  uint64_t sum = 0;
  MoveBackup backup;
  for (uint64_t i = 0; i < it.size; ++i) {
    board.doMove(it.moves[i], backup);
    if (!isLastMoveIllegal(board)) sum += literalPerft(board, depth - 1);
    board.undoMove(backup);
  }
  return sum;
}

uint64_t perftOf(const std::string& fen, int depth) {
  Board b = fromFen(fen);
  return perft(b, depth);
}
}  // namespace

TEST(Perft, StartPosition) {
  const uint64_t expected[] = {1, 20, 400, 8902, 197281};
  for (int depth = 0; depth <= 4; ++depth) EXPECT_EQ(perftOf(START_FEN, depth), expected[depth]);
  EXPECT_EQ(perftOf("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 1), 20u);
}

TEST(Perft, MateAndStalemateCountZero) {
  EXPECT_EQ(perftOf("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", 1), 0u);
  EXPECT_EQ(perftOf("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 1), 0u);
}

// Every suite position to each depth below one million leaves.
TEST(Perft, SuiteShallowDepths) {
  const auto cases = loadPerftSuite(std::string(MORVANE_TEST_DATA) + "/perft_suite.epd");
  ASSERT_GE(cases.size(), 100u);
  for (const PerftCase& c : cases) {
    Board b = fromFen(c.fen);
    const Board before = b;
    for (size_t d = 0; d < c.counts.size() && c.counts[d] < 1000000; ++d)
      EXPECT_EQ(perft(b, static_cast<int>(d) + 1), c.counts[d]) << c.fen << " depth " << d + 1;
    EXPECT_TRUE(sameBoard(b, before)) << c.fen;
  }
}

// The last-level shortcut and the skipped legality tests above it must count
// exactly what make-and-test counts, also on boards no game reaches.
TEST(Perft, ShortcutMatchesPlainAlgorithm) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1",
      "8/8/8/8/k2Pp2Q/8/8/4K3 b - d3 0 1",
      "4k3/8/8/8/8/8/8/r6K b - - 0 1",
      "K6K/8/8/3k4/8/8/8/k7 w - - 0 1",
      "8/8/8/3q4/8/8/8/8 w - - 0 1",
      "PPPPPPPP/8/4k3/8/8/4K3/8/pppppppp w - - 0 1",
      "4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1",
      "rnbqkbnr/ppppp1pp/8/5p1Q/4P3/8/PPPP1PPP/RNB1KBNR b KQkq - 1 2",
      // In check: en passant takes the checking pawn; en passant blocks a
      // bishop's check; a double check; a pinned rook that could take the checker.
      "8/8/8/3k4/4Pp2/8/8/4K3 b - e3 0 1",
      "8/8/8/5k2/2pP4/8/8/1B5K b - d3 0 1",
      "4k3/8/3N4/8/8/8/8/4RK2 b - - 0 1",
      "4k3/5r2/5N2/7B/8/8/8/4K3 b - - 0 1",
      // Pinned pieces moving along their line: a pawn promoting by taking its
      // pinner, a pawn's double step, a rook along its rank.
      "2b4k/1P6/K7/8/8/8/8/8 w - - 0 1",
      "4r2k/8/8/8/8/8/4P3/r2RK3 w - - 0 1",
  };
  for (const char* fen : fens) {
    for (int depth = 1; depth <= 3; ++depth) {
      Board b = fromFen(fen);
      Board plain = b;
      EXPECT_EQ(perft(b, depth), literalPerft(plain, depth)) << fen << " " << depth;
    }
  }
}

namespace {
// Moves from squares outside the tested set, made here: each must be legal.
void expectUntestedMovesLegal(Board& b, const std::string& where) {
  const Color side = b.sideToMove();
  const Bitboard tested = squaresNeedingLegalityTest(b, side);
  MoveList list;
  if (isInCheck(b, side)) generateEvasions(b, side, list);
  else generateAllMoves(b, side, list);
  MoveBackup backup;
  for (uint64_t i = 0; i < list.size; ++i) {
    if (tested & squareBit[list.moves[i].from]) continue;
    b.doMove(list.moves[i], backup);
    EXPECT_FALSE(isLastMoveIllegal(b)) << where << " " << moveText(list.moves[i]);
    b.undoMove(backup);
  }
}
}  // namespace

// Suite positions and every position one legal move on from them: en
// passant along a rank, pins, checks and castling all occur there.
TEST(Perft, UntestedSquaresNeverLeaveTheKingAttacked) {
  for (const PerftCase& c : loadPerftSuite(std::string(MORVANE_TEST_DATA) + "/perft_suite.epd")) {
    Board b = fromFen(c.fen);
    expectUntestedMovesLegal(b, c.fen);
    MoveList list;
    generateAllMoves(b, b.sideToMove(), list);
    MoveBackup backup;
    for (uint64_t i = 0; i < list.size; ++i) {
      b.doMove(list.moves[i], backup);
      if (!isLastMoveIllegal(b)) expectUntestedMovesLegal(b, c.fen + " " + moveText(list.moves[i]));
      b.undoMove(backup);
    }
  }
}
