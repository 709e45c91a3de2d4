// The lines the engine prints, checked the way a match runner checks them
// (tests/common/LineCheck.h): legal, stopped at a draw by the rules, and for
// a mate score exactly as long as the mate and ending in checkmate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/LineCheck.h"
#include "e2e/EngineProcess.h"

namespace {

struct Case {
  const char* what;
  const char* position;
  const char* go;
  bool mate;            // some line has a mate score
  int32_t longestLine;  // no line is longer (0: any length)
};

// From a match: a pruned search that scores a mate its defence avoids, and
// whose table does not hold the line.
const std::string MATCH_POSITION =
    "position startpos moves e2e4 c7c6 d2d4 d7d5 e4d5 c6d5 c2c4 g8f6 b1c3 c8e6 g1e2 g7g6 e2f4 b8c6 f1e2 d8a5 c1d2 a5d8 d2e3 d8d7 e2f3 e6g4 f3g4 f6g4 c4d5 c6a5 f4d3 f8g7 d3c5 d7c8 d1a4 e8f8 a4a5 g4e3 f2e3 b7b6 a5b5 b6c5 b5c5 c8f5 c5b5 g7h6 b5e2 f5g5 e1d2 a8b8 a1b1 b8b4 d2d3 g5f5 e3e4 f5c8 h1d1 c8a6 d3c2 b4c4 e2d3 f8g7 b2b3 c4c3 c2c3 a6a2 d3h3 e7e6 b1a1 h8c8 c3b4 a7a5 b4b5 c8b8 b5a6 a2c2 h3g3 c2c8 a6a5 c8b7 g3b8 b7b8 d5e6 f7e6 a5a4 h6f4 g2g3 f4d6 a4a5 b8a7 a5b5 d6a3 e4e5 a7b7 b5c4 b7a6 c4c3 a6c6 c3d2 a3b4 d2e3 c6c3 e3e4 g7h6 a1c1 c3b3 d1d3 b3d5 e4e3 d5g2 d3d1 g2a2 e3d3 a2b3 d3e4 b3a2 e4d3 b4e7 d1f1 a2b3 c1c3 b3b5 c3c4 e7d8 h2h4 d8a5 f1c1 b5d5 c1f1 d5b7 f1c1 b7b2 c4c2 b2a3 d3c4 a3b4 c4d3 b4a3 c2c3 a5c3 c1c3 a3a2 d3e4 h6h5 e4d3 a2a6 d3d2 a6b7 c3e3 b7b4 d2d3 h5g4 h4h5 g4h5 e3f3 h7h6 d3e3 b4b3 e3e2 b3b2 e2e3 g6g5 e3d3 b2b3 d3e4 b3b2 e4d3 h5g4 f3e3 h6h5 d3c4 b2a2 c4d3 a2g2 d3c3 h5h4 g3h4 g5h4 e3e1 g2f3 c3b4 f3g2 b4c3 g2f3 c3b4 h4h3 b4c4 f3d5 c4d3 h3h2 e1b1 d5f3 d3d2 h2h1q b1h1 f3g2 d2c3 g2f3 c3b4 f3h1 b4c4 h1c6 c4d3 c6h1 d3c3 h1d5 c3c2 d5f3 c2d2 g4f4 d2c2 f4g4 c2b2 g4f4 b2c2 f3e3 c2b2 e3d4 b2b3 f4e4 b3c2 e4f4 c2b3 d4d5 b3b4 d5e5 b4c4 e5d5 c4b4 d5e5 b4a3 e5e3 a3b4 e3d2 b4c5 d2e3 c5d6 e3e5 d6e7 e5e2 e7f7 e6e5 f7e6 e5e4 e6f6 e2b2 f6e7 b2d2 e7f7 d2d5 f7f6 d5h5";

const std::string MATCH_DEPTH = "go depth 10";

}  // namespace

const std::vector<Case>& lineCases() {
  static const std::vector<Case> cases = {
      {"mated in 5, the line cut short and run past the mate before",
       "position fen 1r4k1/pr4b1/6p1/2pp4/b2PpQP1/P1q4P/1B1R1P2/1K5R w - - 0 29", "go depth 10", true,
       0},
      {"a mate the forced-mate search cannot prove", MATCH_POSITION.c_str(), MATCH_DEPTH.c_str(), true,
       0},
      {"mate in one", "position fen r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
       "go depth 6", true, 0},
      {"the start position", "position startpos", "go depth 8", false, 0},
      {"Kiwipete", "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
       "go depth 7", false, 0},
      {"the line ends at the third occurrence",
       "position fen q5k1/8/8/8/4P3/8/8/1N4K1 b - - 0 1 moves g8h8 b1c3 h8g8 c3b1 g8h8 b1c3 h8g8",
       "go depth 8", false, 1},
      {"the line ends at the fiftieth move", "position fen 8/8/4k3/8/8/3K4/8/R7 w - - 99 80",
       "go depth 6", false, 1},
  };
  return cases;
}

TEST(ReportedLine, EveryPrintedLinePassesTheMatchRunnersChecks) {
  for (const Case& c : lineCases()) {
    StartedEngine engine;
    const auto lines = engine.go(c.position, c.go, 60000);
    ASSERT_FALSE(lines.empty()) << c.what;
    EXPECT_TRUE(startsWith(lines.back(), "bestmove ")) << c.what;
    std::optional<linecheck::Game> game = linecheck::gameOf(c.position);
    ASSERT_TRUE(game.has_value()) << c.what;
    linecheck::Tally tally;
    for (const std::string& line : lines) {
      if (!startsWith(line, "info depth ")) continue;
      EXPECT_EQ(tally.add(*game, line), linecheck::Fault::OK) << c.what << "\n" << line;
      if (c.longestLine > 0) {
        EXPECT_LE(linecheck::parseInfo(line).pv.size(), static_cast<size_t>(c.longestLine))
            << c.what << "\n"
            << line;
      }
    }
    EXPECT_GT(tally.lines, 0u) << c.what;
    EXPECT_EQ(tally.mateLines > 0, c.mate) << c.what;
  }
}

// From a match: the search two plies before this position, at depth 8,
// leaves table entries whose mates count from its root, so here depth 3
// scores a mate one move nearer than any line reaches ("mate -2" with a line
// that does not mate). What is printed is the mate after the first move
// that a proof finds: mate in 3, which the deeper iterations also find.
const std::string STALE_MATE_POSITION =
    "position startpos moves e2e4 g7g6 d2d4 f8g7 b1c3 d7d6 g1f3 c7c6 c1f4 c8g4 d1d2 b8d7 f1e2 "
    "e7e5 d4e5 d6e5 f3e5 d7e5 d2d8 a8d8 f4e5 g7e5 e2g4 g8f6 g4f3 e5c3 b2c3 e8g8 a1b1 b7b6 "
    "e1e2 d8e8 e2d3 e8e7 b1b4 c6c5 b4c4 g6g5 g2g3 f6d7 c4a4 f7f5 f3g2 d7f6 e4f5 b6b5 a4e4 "
    "f8d8 d3e3 f6e4 g2e4 g5g4 f2f3 g8g7 h1f1 g7h8 f5f6 e7e5 f3g4 b5b4 c3b4 d8e8 f1f4 c5b4 "
    "e3d4 e5a5 f6f7 e8d8 d4c4 h8g7 c4b4 a5a2 e4h7 d8b8 b4c3 a2a3 c3d2 b8f8 h7g8 a7a5 f4f5 "
    "f8c8 f5g5 g7f8 g5e5 a5a4 d2c1 a3f3 e5f5 f3f5 g4f5 c8b8 c1d2 a4a3 d2e3 a3a2 e3e4 b8b4 "
    "e4d5 b4a4 c2c4 a4a7 c4c5 a2a1q h2h4 a7f7 g8f7 a1d1 d5e6 d1b3 e6f6 b3c3 f6e6 c3e3 e6f6 "
    "e3c3 f6e6 c3e3 e6f6 e3e7 f6g6 e7f7 g6g5 f7g7 g5f4 g7c7 f4f3 f8f7 g3g4 c7c8 f3f4 c8c5 "
    "f4f3 c5e5 h4h5 f7f6 f3g2 e5e2 g2g3 e2e3 g3h4 e3f2 h4h3 f2e3 h3g2 f6g5 g2f1 g5g4 f1g2 "
    "e3d2 g2f1 d2d3 f1f2 d3f3 f2e1 f3d3 e1f2 g4f4 h5h6 d3c2 f2e1 c2c1";

TEST(ReportedLine, AMateDistanceFromAnEarlierSearchIsPrintedAsTheLineShowsIt) {
  const std::string moves = STALE_MATE_POSITION.substr(STALE_MATE_POSITION.find(" moves "));
  const std::string earlier =
      "position startpos" + moves.substr(0, moves.rfind(' ', moves.rfind(' ') - 1));
  StartedEngine engine;
  engine.send("ucinewgame");
  const auto first = engine.go(earlier, "go depth 8", 60000);
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(startsWith(first.back(), "bestmove ")) << first.back();
  const auto lines = engine.go(STALE_MATE_POSITION, "go depth 8", 60000);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(startsWith(lines.back(), "bestmove ")) << lines.back();
  std::optional<linecheck::Game> game = linecheck::gameOf(STALE_MATE_POSITION);
  ASSERT_TRUE(game.has_value());
  linecheck::Tally tally;
  for (const std::string& line : lines) {
    if (!startsWith(line, "info depth ")) continue;
    EXPECT_EQ(tally.add(*game, line), linecheck::Fault::OK) << line;
    const linecheck::Info info = linecheck::parseInfo(line);
    if (info.mate) {
      EXPECT_EQ(info.value, -3) << line;
    }
  }
  // Depths 1 and 2 see no mate; 3 is the one the table misled.
  EXPECT_EQ(tally.lines, 8u);
  EXPECT_EQ(tally.mateLines, 6u);
}

// With several lines each one is printed as a single one is.
TEST(ReportedLine, EachOfSeveralLinesPassesTheSameChecks) {
  for (const Case& c : lineCases()) {
    StartedEngine engine;
    engine.send("setoption name MultiPV value 4");
    const auto lines = engine.go(c.position, c.go, 120000);
    ASSERT_FALSE(lines.empty()) << c.what;
    EXPECT_TRUE(startsWith(lines.back(), "bestmove ")) << c.what;
    std::optional<linecheck::Game> game = linecheck::gameOf(c.position);
    ASSERT_TRUE(game.has_value()) << c.what;
    linecheck::Tally tally;
    for (const std::string& line : lines) {
      if (!startsWith(line, "info depth ")) continue;
      EXPECT_EQ(tally.add(*game, line), linecheck::Fault::OK) << c.what << "\n" << line;
    }
    EXPECT_GT(tally.lines, 0u) << c.what;
    if (c.mate) {
      EXPECT_GT(tally.mateLines, 0u) << c.what;
    }
  }
}
