// Chess960 through the protocol: UCI_Chess960 sets how castling is written
// (the king taking its own rook, or the king's move), castling is read in
// either notation, and Chess960 positions are played in both settings.
#include <gtest/gtest.h>

#include "e2e/EngineProcess.h"

namespace {
struct NotationCase {
  const char* fen;
  const char* kingTakesRook;
  const char* kingMove;
};
const NotationCase CASTLINGS[] = {
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1", "e1g1"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8a8", "e8c8"},
    {"1k6/8/8/8/8/8/8/RK5R w HA - 0 1", "b1h1", "b1g1"},
    {"4k3/8/8/8/8/8/8/4K1R1 w K - 0 1", "e1g1", "e1g1"},
};
}  // namespace

TEST(Chess960, CastlingIsWrittenInTheChosenNotationAndReadInBoth) {
  StartedEngine engine;
  for (const bool chess960 : {false, true}) {
    engine.send(std::string("setoption name UCI_Chess960 value ") + (chess960 ? "true" : "false"));
    for (const NotationCase& c : CASTLINGS) {
      const std::string written = chess960 ? c.kingTakesRook : c.kingMove;
      for (const char* named : {c.kingTakesRook, c.kingMove}) {
        const auto lines = engine.go(std::string("position fen ") + c.fen,
                                     std::string("go depth 2 searchmoves ") + named);
        ASSERT_FALSE(lines.empty()) << c.fen;
        EXPECT_EQ(lines.back(), "bestmove " + written) << c.fen << " " << named;
        bool pvSeen = false;
        for (const std::string& line : lines)
          pvSeen = pvSeen || (startsWith(line, "info depth 2 score") &&
                              line.find(" pv " + written) != std::string::npos);
        EXPECT_TRUE(pvSeen) << c.fen << " " << named;
      }
    }
  }
}

// A king-takes-rook castling in a standard game (as Nibbler sends it) is
// the same castling as e1g1; a Chess960 start position counts as the
// reference says.
TEST(Chess960, PositionsAndMovesInBothSettings) {
  StartedEngine engine;
  for (const char* setting : {"false", "true"}) {
    engine.send(std::string("setoption name UCI_Chess960 value ") + setting);
    const std::string opening = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 ";
    EXPECT_EQ(engine.perft({opening + "e1h1"}, 3), engine.perft({opening + "e1g1"}, 3));
    EXPECT_NE(engine.perft({opening + "e1h1"}, 1), engine.perft({opening}, 1));
    EXPECT_EQ(engine.perft(
                  {"position fen bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9"}, 4),
              "326672");
    EXPECT_EQ(engine.perft(
                  {"position fen bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9"}, 4),
              "326672");
    const std::string rooks = "position fen 1k6/8/8/8/8/8/8/RK5R w HA - 0 1 moves ";
    EXPECT_EQ(engine.perft({rooks + "b1h1"}, 3), engine.perft({rooks + "b1g1"}, 3));
    EXPECT_NE(engine.perft({rooks + "b1h1"}, 3), engine.perft({rooks + "b1c2"}, 3));
  }
}
