// Position, perft, setoption, the self-test and the bench through the real
// executable.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "common/BenchSignature.h"
#include "e2e/EngineProcess.h"
#include "search/BenchPositions.h"

TEST(Commands, PositionForms) {
  const std::tuple<std::vector<std::string>, int, std::string> cases[] = {
      {{"position startpos moves e2e4 e7e5"}, 1, "29"},
      {{"position fen 8/8/8/8/8/8/8/K6k w - - 0 1 moves a1a2"}, 1, "3"},
      {{"position fen 8/8/8/8/8/8/8/K6k w - - 0 1"}, 1, "3"},
      {{"position startpos moves e2e4", "position"}, 1, "20"},
      {{"position startpos moves e2e4", "position foo"}, 1, "20"},
      {{"position startpos moves e2e4", "position startpos"}, 1, "20"},
      {{"position startpos moves "}, 2, "400"},
      {{"position fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"}, 1, "20"},
      {{"position startpos moves e2e4", "ucinewgame"}, 3, "8902"},
      {{"position   startpos   moves  e2e4   e7e5"}, 1, "29"},
      {{"position startpos moves e2e4 e7e5", "position fen 8/8/8/8/8/8/8/K6k w - - 0 1 moves a1a2 h1g1"},
       1,
       "5"},
  };
  for (const auto& [setup, depth, count] : cases) {
    StartedEngine engine;
    EXPECT_EQ(engine.perft(setup, depth), count) << setup.back();
  }
}

// A FEN with material no game reaches is refused with one line on standard
// error, and so are the moves after it: the position before stays.
TEST(Commands, ImpossibleFenKeepsThePosition) {
  StartedEngine engine({0, true});
  engine.send("position startpos moves e2e4");
  engine.send("position fen k7/ppQ4Q/QQ5Q/Q6Q/Q6Q/Q6Q/Q6Q/QQQQKQQQ w - - 0 1 moves e1d2");
  EXPECT_EQ(engine.readLine(),
            "FEN refused: white has more than 16 pieces (21); the position is unchanged.");
  EXPECT_EQ(engine.perft({}, 2), "600");
  // Eight promoted queens are possible: the richest known position counts
  // all its moves, and the move after it is played (black, stalemated, has
  // none then).
  const std::string richest = "position fen 3Q4/1Q4Q1/4Q3/2Q4R/Q4Q2/3Q4/1Q4Rp/1K1BBNNk w - - 0 1";
  EXPECT_EQ(engine.perft({richest}, 1), "218");
  EXPECT_EQ(engine.perft({richest + " moves b1c2"}, 1), "0");
}

TEST(Commands, PerftOutputLines) {
  StartedEngine engine;
  engine.send("perft 3");
  auto lines = engine.readUntil("info Finished perft: ");
  // The lines are indexed below, and a timeout can return fewer, so the test must stop here.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "info Executing perft...");
  EXPECT_EQ(lines[1], "Node count: 8902");
  EXPECT_EQ(lines[2].rfind("Time: ", 0), 0u);
  EXPECT_EQ(lines[3], "info Finished perft: 8902");

  const std::pair<std::string, std::vector<std::string>> bare[] = {
      {"perft", {"info Executing perft...", "info Finished perft: 1"}},
      {"perft 0", {"info Executing perft...", "info Finished perft: 1"}},
      {"perft -3", {"info Executing perft...", "info Finished perft: 1"}},
      {"perft abc", {"info Executing perft...", "info Finished perft: 1"}},
  };
  // The whole list is compared, so a "Node count: " or "Time: " line would fail these cases.
  for (const auto& [command, expected] : bare) {
    engine.send(command);
    EXPECT_EQ(engine.readUntil("info Finished perft: "), expected) << command;
  }
}

TEST(Commands, HashValuesKeepTheEngineAlive) {
  StartedEngine engine;
  for (const std::string value : {"64", "abc", "", "-5", "4096", "999999999999", "0", "1"}) {
    engine.send("setoption name Hash value " + value);
    engine.send("isready");
    EXPECT_EQ(engine.readLine(60000), "readyok") << "Hash value [" << value << "]";
  }
  for (const std::string line :
       {"setoption name Hash", "setoption name Clear Hash", "setoption name hash value 8",
        "setoption name Threads value 3", "setoption", "setoption name", "setoption value 5"}) {
    engine.send(line);
    engine.send("isready");
    EXPECT_EQ(engine.readLine(60000), "readyok") << line;
  }
  EXPECT_EQ(engine.perft({"position startpos"}, 2), "400");
}

TEST(Commands, SelfTestReportsMatchingKeys) {
  StartedEngine engine;
  engine.send("test");
  engine.send("isready");
  auto lines = engine.readUntil("readyok", 120000);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "teste -----------------------------");
  std::vector<std::string> inc, gen, perft, side;
  size_t diagrams = 0;
  for (const auto& line : lines) {
    // 13 is the label's length; without the labels the two key lists can be compared directly,
    // board by board.
    if (line.rfind("Key inc:     ", 0) == 0) inc.push_back(line.substr(13));
    if (line.rfind("Key gen:     ", 0) == 0) gen.push_back(line.substr(13));
    if (line.rfind("Perft:       ", 0) == 0) perft.push_back(line);
    if (line.rfind("sideToMove:  ", 0) == 0) side.push_back(line);
    if (line == "    a   b   c   d   e   f   g   h ") ++diagrams;
  }
  EXPECT_EQ(diagrams, 4u);
  ASSERT_EQ(inc.size(), 4u);
  EXPECT_EQ(inc, gen);
  ASSERT_EQ(perft.size(), 4u);
  EXPECT_EQ(perft[1], "Perft:       20000000");  // the untouched start position
  EXPECT_EQ(side[1], "sideToMove:  0");
  EXPECT_EQ(side[3], "sideToMove:  1");
  // Each board: 18 diagram lines, then the seven result lines in this order.
  const char* labels[] = {"sideToMove:  ", "Key inc:     ", "Key gen:     ", "Time:        ",
                          "Perft:       ", "MoveCounter: ", "NPS:         "};
  size_t at = 1;
  for (int board = 0; board < 4; ++board) {
    // A board takes 18 + 7 = 25 lines, so at starts at 1, 26, 51 and 76, and the last board needs
    // 101 lines. Stopping here keeps the indexing below in range.
    ASSERT_LT(at + 25, lines.size() + 1);
    EXPECT_EQ(lines[at], std::string(34, '_'));
    at += 18;
    for (const char* label : labels) {
      EXPECT_EQ(lines[at].rfind(label, 0), 0u) << "board " << board << ": " << lines[at];
      ++at;
    }
  }
}

// Each kind of FEN the rules cannot reach gets one line on standard error
// and leaves the position before it, with the moves after it unplayed.
TEST(Commands, UnreachableFenKeepsThePosition) {
  StartedEngine engine({0, true});
  engine.send("position startpos moves e2e4");
  const std::pair<const char*, const char*> cases[] = {
      {"garbage", "fewer than four fields (placement, side, castling, en passant)"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",
       "placement is not eight ranks of eight squares"},
      {"4k3/8/8/8/8/8/8/4K2K w - - 0 1 moves e1d1", "white has 2 kings"},
      {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "a pawn on a8"},
      {"4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1", "the side not to move (black) is in check"},
      {"4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1",
       "castling right white king side without king on e1 and rook on h1"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 1",
       "no double step can have made the en-passant square e6"},
  };
  for (const auto& [fen, reason] : cases) {
    engine.send(std::string("position fen ") + fen);
    EXPECT_EQ(engine.readLine(), std::string("FEN refused: ") + reason + "; the position is unchanged.");
  }
  EXPECT_EQ(engine.perft({}, 2), "600");
  // Odd but reachable positions are taken.
  EXPECT_EQ(engine.perft({"position fen 4r1k1/8/8/8/1b6/8/8/4K3 w - - 0 1"}, 1), "3");
  EXPECT_EQ(engine.perft({"position fen k7/pp6/8/8/8/8/Q6K/QQQQQQQQ b - - 0 1"}, 1), "3");
  // A promotion without its letter is skipped like any illegal move.
  EXPECT_EQ(engine.perft({"position fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1 moves a7a8"}, 1), "9");
  EXPECT_EQ(engine.perft({"position fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1 moves a7a8q"}, 1), "3");
}

// A "Hash" value that is no number, or none, is 0, which takes the nearest
// size allowed: the same table, and so the same search, as Hash 1.
TEST(Commands, HashOfNothingIsTheSmallestTable) {
  const auto figures = [](const std::string& option) {
    StartedEngine engine;
    engine.send(option);
    return searchFigures(
        engine.go("position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                  "go depth 5", 60000));
  };
  const auto one = figures("setoption name Hash value 1");
  ASSERT_FALSE(one.empty());
  for (const char* option : {"setoption name Hash value 0", "setoption name Hash value abc",
                             "setoption name Hash value", "setoption name Hash"})
    EXPECT_EQ(figures(option), one) << option;
}

namespace {
// The number after " word " in a line, or -1.
int64_t figureAfter(const std::string& line, const std::string& word) {
  const size_t at = line.find(" " + word + " ");
  return at == std::string::npos ? -1 : std::stoll(line.substr(at + word.size() + 2));
}
}  // namespace

// "bench" prints one line per position of the list and the total, which is
// the search signature whatever the engine did before: another table size,
// another position, a search. And it leaves all of that as it was: the same
// searches after it fill the table as they would have without it.
TEST(Commands, BenchPrintsTheSignatureAndLeavesTheEngineAsItWas) {
  const std::vector<std::string> setup = {
      "setoption name Hash value 1",
      "position fen r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 4 4"};
  std::vector<std::vector<std::string>> withoutBench;
  {
    StartedEngine engine;
    for (const std::string& line : setup) engine.send(line);
    for (int i = 0; i < 2; ++i) {
      engine.send("go depth 6");
      withoutBench.push_back(searchFigures(engine.readUntil("bestmove", 60000)));
    }
  }
  StartedEngine engine;
  for (const std::string& line : setup) engine.send(line);
  engine.send("go depth 6");
  EXPECT_EQ(searchFigures(engine.readUntil("bestmove", 60000)), withoutBench[0]);
  engine.send("bench");
  const auto lines = engine.readUntil("info string bench nodes ", 120000);
  ASSERT_EQ(lines.size(), std::size(BENCH_POSITIONS) + 1);
  int64_t sum = 0;
  for (size_t i = 0; i < std::size(BENCH_POSITIONS); ++i) {
    const BenchPosition& p = BENCH_POSITIONS[i];
    const std::string head = "info string bench position " + std::to_string(i + 1) + " depth " +
                             std::to_string(p.depth) + " nodes ";
    EXPECT_TRUE(startsWith(lines[i], head)) << lines[i];
    EXPECT_TRUE(lines[i].size() > std::strlen(p.fen) &&
                lines[i].compare(lines[i].size() - std::strlen(p.fen) - 5, std::string::npos,
                                 std::string(" fen ") + p.fen) == 0)
        << lines[i];
    sum += figureAfter(lines[i], "nodes");
  }
  const std::string& total = lines.back();
  EXPECT_EQ(figureAfter(total, "nodes"), static_cast<int64_t>(BENCH_SIGNATURE)) << total;
  EXPECT_EQ(sum, static_cast<int64_t>(BENCH_SIGNATURE));
  EXPECT_GE(figureAfter(total, "time"), 0) << total;
  EXPECT_GT(figureAfter(total, "nps"), 0) << total;
  engine.send("go depth 6");
  EXPECT_EQ(searchFigures(engine.readUntil("bestmove", 60000)), withoutBench[1]);
  // During a search it is refused as a second "go" is, and the search goes on.
  engine.send("go infinite");
  engine.send("bench");
  const auto refused = engine.readUntil("Search in progress...", 30000);
  ASSERT_FALSE(refused.empty());
  EXPECT_EQ(refused.back(), "Search in progress...");
  engine.send("stop");
  const auto stopped = engine.readUntil("bestmove", 30000);
  ASSERT_FALSE(stopped.empty());
  EXPECT_TRUE(startsWith(stopped.back(), "bestmove ")) << stopped.back();
  for (const std::string& line : stopped) EXPECT_FALSE(startsWith(line, "info string bench")) << line;
}
