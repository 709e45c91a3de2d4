// The exchange evaluation and the direct-check test: questions a move asks
// of the position it is played in.
#include <gtest/gtest.h>

#include <string>

#include "common/TestBoards.h"
#include "core/Board.h"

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
    EXPECT_EQ(board.staticExchange(generatedMove(board, c.move)), c.gain);
    EXPECT_EQ(board.getKey(), keyBefore);
  }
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
    EXPECT_EQ(board.givesDirectCheck(generatedMove(board, c.move)), c.checks);
  }
  EXPECT_FALSE(Board().givesDirectCheck(Move{E4, E5, EMPTY}));
}
