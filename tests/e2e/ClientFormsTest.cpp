// The engine as clients drive it: several limits on one "go", node and mate
// limits, searchmoves, pondering, and the options bots set by default.
#include <gtest/gtest.h>

#include <chrono>

#include "e2e/EngineProcess.h"

namespace {
const std::string SCHOLAR =
    "position fen r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 4 4";
// White to move has been mated (fool's mate): the ponder move mated the engine.
const std::string MATED = "position startpos moves f2f3 e7e5 g2g4 d8h4";

int64_t msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
      .count();
}

// The number after `key` in a line, or -1.
int64_t numberAfter(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + " ");
  return at == std::string::npos ? -1 : std::stoll(line.substr(at + key.size() + 2));
}

std::string lastWith(const std::vector<std::string>& lines, const std::string& prefix) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (startsWith(*it, prefix)) return *it;
  return "";
}

// Reads for `ms` and says whether a "bestmove" came meanwhile.
bool bestmoveWithin(StartedEngine& engine, int ms) {
  const auto lines = engine.readUntil("bestmove", ms);
  return !lines.empty() && startsWith(lines.back(), "bestmove");
}
}  // namespace

// What each line must do, beyond what the handler tests check of its limits.
TEST(ClientForms, CombinedLimitsEndAtTheFirstReached) {
  StartedEngine engine;
  ASSERT_TRUE(engine.ready());
  // A clock with a depth cap stops at the cap, long before the clock would.
  auto lines = engine.go("position startpos", "go wtime 600000 btime 600000 depth 4");
  EXPECT_TRUE(startsWith(lastWith(lines, "info depth "), "info depth 4 "))
      << lastWith(lines, "info depth ");
  // movetime with a depth far away: the time ends it.
  auto start = std::chrono::steady_clock::now();
  lines = engine.go("position startpos", "go depth 60 movetime 200");
  EXPECT_TRUE(startsWith(lines.back(), "bestmove ")) << lines.back();
  EXPECT_LT(msSince(start), 3000);
  // An infinite search with a depth cap waits for "stop" all the same.
  engine.send("go infinite depth 2");
  EXPECT_FALSE(bestmoveWithin(engine, 500));
  engine.send("stop");
  EXPECT_TRUE(bestmoveWithin(engine, 5000));
}

TEST(ClientForms, NodesStopsWithinTheLimitAndRepeatsExactly) {
  StartedEngine engine;
  std::vector<std::string> first;
  for (int run = 0; run < 2; ++run) {
    engine.send("ucinewgame");
    auto lines = engine.go("position startpos moves e2e4 e7e5", "go nodes 20000");
    ASSERT_TRUE(startsWith(lines.back(), "bestmove ")) << lines.back();
    const std::string stats = lastWith(lines, "info nodes ");
    ASSERT_FALSE(stats.empty());
    EXPECT_LE(numberAfter(" " + stats, "nodes"), 20000) << stats;
    // The same limit gives the same search: the same depths, lines and move.
    std::vector<std::string> kept;
    for (const std::string& line : lines)
      if (startsWith(line, "info depth ") || startsWith(line, "bestmove"))
        kept.push_back(line.substr(0, line.find(" time ")) +
                       (line.find(" pv ") != std::string::npos ? line.substr(line.find(" pv ")) : ""));
    if (run == 0) first = kept;
    else EXPECT_EQ(kept, first);
  }
}

TEST(ClientForms, MateEndsOnceAMateIsFound) {
  StartedEngine engine;
  auto lines = engine.go(SCHOLAR, "go mate 3");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "bestmove f3f7");
  EXPECT_NE(lastWith(lines, "info depth ").find(" score mate 1 "), std::string::npos);
  // No mate to find: another limit ends it.
  lines = engine.go("position startpos", "go mate 2 nodes 5000");
  EXPECT_TRUE(startsWith(lines.back(), "bestmove ")) << lines.back();
}

TEST(ClientForms, SearchmovesSearchesOnlyTheLegalMovesListed) {
  StartedEngine engine;
  EXPECT_EQ(engine.go(SCHOLAR, "go depth 3 searchmoves a2a3").back(), "bestmove a2a3");
  // Illegal and foreign moves are ignored.
  EXPECT_EQ(engine.go(SCHOLAR, "go searchmoves e7e5 h2h5 b1c3 depth 2").back(), "bestmove b1c3");
  engine.send("go infinite searchmoves g2g3 h2h3");
  EXPECT_FALSE(bestmoveWithin(engine, 300));
  engine.send("stop");
  auto lines = engine.readUntil("bestmove", 5000);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back() == "bestmove g2g3" || lines.back() == "bestmove h2h3") << lines.back();
  // python-chess's empty list: every move, and one line saying so.
  lines = engine.go(SCHOLAR, "go depth 2 searchmoves 0000");
  EXPECT_EQ(lines.front(), "info string searchmoves names no legal move: every move is searched");
  EXPECT_EQ(lines.back(), "bestmove f3f7");
}

// The defaults of a bot's configuration are all announced and accepted.
TEST(ClientForms, BotDefaultOptionsAreAccepted) {
  StartedEngine engine;
  for (const std::string line :
       {"setoption name Move Overhead value 100", "setoption name Threads value 4",
        "setoption name Hash value 512", "setoption name SyzygyPath value ./syzygy/",
        "setoption name UCI_ShowWDL value true", "setoption name Ponder value true"})
    engine.send(line);
  engine.send("isready");
  const auto lines = engine.readUntil("readyok", 30000);
  const std::vector<std::string> expected = {
      "info string SyzygyPath is accepted, but no tablebases are read yet", "readyok"};
  EXPECT_EQ(lines, expected);
  // No path, as GUIs write it, asks for nothing and says nothing.
  engine.send("setoption name SyzygyPath value <empty>");
  engine.send("setoption name SyzygyPath value");
  engine.send("isready");
  EXPECT_EQ(engine.readUntil("readyok", 30000), std::vector<std::string>{"readyok"});
}

// "go ponder" searches until "ponderhit" or "stop"; after "ponderhit" the
// line's clock counts from there. With Ponder on, "bestmove" names the reply.
TEST(ClientForms, PonderhitAndStop) {
  StartedEngine engine;
  ASSERT_TRUE(engine.ready());
  engine.send("setoption name Ponder value true");
  engine.send("position startpos moves e2e4 e7e5");
  engine.send("go ponder wtime 2000 btime 2000");
  EXPECT_FALSE(bestmoveWithin(engine, 800));
  auto start = std::chrono::steady_clock::now();
  engine.send("ponderhit");
  auto lines = engine.readUntil("bestmove", 5000);
  ASSERT_FALSE(lines.empty());
  // The budget of a 2 s clock, counted from the ponderhit.
  EXPECT_LT(msSince(start), 1500);
  EXPECT_TRUE(startsWith(lines.back(), "bestmove ")) << lines.back();
  EXPECT_NE(lines.back().find(" ponder "), std::string::npos) << lines.back();

  engine.send("go ponder wtime 60000 btime 60000");
  EXPECT_FALSE(bestmoveWithin(engine, 300));
  start = std::chrono::steady_clock::now();
  engine.send("stop");
  lines = engine.readUntil("bestmove", 5000);
  ASSERT_FALSE(lines.empty());
  EXPECT_LT(msSince(start), 500);
  EXPECT_TRUE(startsWith(lines.back(), "bestmove ")) << lines.back();

  // Ponder off: the line the engine always wrote.
  engine.send("setoption name Ponder value false");
  lines = engine.go("position startpos", "go depth 3");
  EXPECT_EQ(lines.back().find(" ponder "), std::string::npos) << lines.back();
}

// The guessed move mated the engine: nothing to search, and still no
// "bestmove" before "ponderhit" or "stop".
TEST(ClientForms, PonderOnAMateWaits) {
  for (const std::string end : {"ponderhit", "stop"}) {
    StartedEngine engine;
    engine.send("setoption name Ponder value true");
    engine.send(MATED);
    engine.send("go ponder wtime 10000 btime 10000 winc 100 binc 100");
    EXPECT_FALSE(bestmoveWithin(engine, 500)) << end;
    engine.send(end);
    auto lines = engine.readUntil("bestmove", 5000);
    ASSERT_FALSE(lines.empty()) << end;
    EXPECT_EQ(lines.back(), "bestmove (none)") << end;
    EXPECT_TRUE(engine.ready());
  }
}
