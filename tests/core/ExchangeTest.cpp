// The exchange evaluation and the direct-check test: questions a move asks
// of the position it is played in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/TestBoards.h"
#include "core/Board.h"
#include "core/Exchange.h"
#include "core/MoveGen.h"
#include "core/PerftSuite.h"

namespace {
// The exchange by its definition, asking every attacker afresh after each
// capture (so every x-ray is seen without knowing where it comes from).
int32_t referenceExchange(const Board& b, const Move& move) {
  const Square to = move.to;
  int32_t gain[64];
  gain[0] = PIECE_VALUE[b.pieceOn(to)];
  Piece capturer = b.pieceOn(move.from);
  Bitboard occ = b.occupied() & ~squareBit[move.from];
  Color side = opponentOf(pieceColor[capturer]);
  int32_t k = 0;
  for (;;) {
    const Bitboard own = attackersTo(b, to, occ) & occ & b.occupancy(side);
    if (own == 0 || k + 2 >= 40) break;
    PieceType kind = PAWN;
    while ((own & b.pieces(colorPieces[side][kind])) == 0) ++kind;
    gain[k + 1] = PIECE_VALUE[capturer] - gain[k];
    ++k;
    const Bitboard pieces = own & b.pieces(colorPieces[side][kind]);
    occ &= ~(pieces & (0 - pieces));
    capturer = colorPieces[side][kind];
    side = opponentOf(side);
  }
  if (k == 0) return gain[0];
  gain[k + 1] = PIECE_VALUE[capturer] - gain[k];
  for (int32_t i = k; i >= 1; --i) gain[i - 1] = -std::max(-gain[i - 1], gain[i]);
  return gain[0];
}
}  // namespace

TEST(Exchange, StaticExchange) {
  struct Case {
    const char* fen;
    const char* move;
    int32_t gain;
  };
  const Case cases[] = {
      {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", -875},
      {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", 975},
      // the rook behind the capturer joins through the vacated file
      {"3rk3/8/8/3p4/8/8/3R4/3RK3 w - - 0 1", "d2d5", 100},
      // without it the first rook is lost for a pawn
      {"3rk3/8/8/3p4/8/8/3R4/4K3 w - - 0 1", "d2d5", -400},
      // the bishop's recapture uncovers the queen behind it on the diagonal:
      // black stops after Bxd5 rather than lose the rook
      {"3r2k1/8/4p3/3p4/8/1BN5/Q7/7K w - - 0 1", "c3d5", -125},
      // the pawn's recapture uncovers the bishop behind it, which wins the rook
      {"6k1/5b2/4p3/3p4/8/2N5/8/3R3K w - - 0 1", "c3d5", -225},
      // the king takes part with its full value
      {"4k3/8/8/8/8/2p5/3p4/4K3 w - - 0 1", "e1d2", -9900},
      {"4k3/2p5/3n4/8/4N3/8/8/4K3 w - - 0 1", "e4d6", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.move);
    Board board = fromFen(c.fen);
    const uint64_t keyBefore = board.getKey();
    EXPECT_EQ(staticExchange(board, generatedMove(board, c.move)), c.gain);
    EXPECT_EQ(board.getKey(), keyBefore);
  }
}

// Every capture (promotions too) of every suite position and of every
// position one move on: the exchange equals its definition.
TEST(Exchange, AgreesWithTheDefinition) {
  int checked = 0;
  const auto check = [&](const Board& b) {
    MoveList list;
    generateCaptures(b, b.sideToMove(), list);
    for (uint64_t i = 0; i < list.size; ++i) {
      const Move& m = list.moves[i];
      if (b.pieceOn(m.to) == EMPTY) continue;
      ASSERT_EQ(staticExchange(b, m), referenceExchange(b, m)) << moveText(m);
      ++checked;
    }
  };
  for (const PerftCase& c : loadPerftSuite(std::string(MORVANE_TEST_DATA) + "/perft_suite.epd")) {
    Board b = fromFen(c.fen);
    SCOPED_TRACE(c.fen);
    check(b);
    MoveList list;
    generateAllMoves(b, b.sideToMove(), list);
    MoveBackup backup;
    for (uint64_t i = 0; i < list.size; ++i) {
      b.doMove(list.moves[i], backup);
      if (!isLastMoveIllegal(b)) check(b);
      b.undoMove(backup);
    }
  }
  EXPECT_GT(checked, 5000);
}

TEST(Exchange, DirectCheck) {
  struct Case {
    const char* fen;
    const char* move;
    bool checks;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "g1f3", false},
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "g1h3", false},
      {"4k3/8/8/8/6N1/8/8/4K3 w - - 0 1", "g4f6", true},
      {"4k3/8/8/8/3P4/8/8/4K3 w - - 0 1", "d4d5", false},
      {"4k3/8/3P4/8/8/8/8/4K3 w - - 0 1", "d6d7", true},
      // a slider through the current occupancy
      {"4k3/8/8/8/8/8/8/K6R w - - 0 1", "h1e1", true},
      {"4k3/8/4p3/8/8/8/8/K6R w - - 0 1", "h1e1", false},
      // a check the move uncovers does not count
      {"4k3/8/8/8/8/8/4N3/4R1K1 w - - 0 1", "e2c3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.move);
    const Board board = fromFen(c.fen);
    EXPECT_EQ(givesDirectCheck(board, generatedMove(board, c.move)), c.checks);
  }
  EXPECT_FALSE(givesDirectCheck(Board(), Move{E4, E5, EMPTY}));
}
