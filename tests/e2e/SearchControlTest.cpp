// The search thread's life seen through the protocol: refusals, stops, and a
// "go" right after "bestmove".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>

#include "e2e/EngineProcess.h"

TEST(SearchControl, SecondGoIsRefusedAndIsreadyAnswersAtOnce) {
  StartedEngine engine;
  engine.send("go infinite");
  engine.send("go depth 3");
  auto lines = engine.readUntil("Search in progress...", 5000);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Search in progress...");
  auto before = std::chrono::steady_clock::now();
  engine.send("isready");
  auto reply = engine.readUntil("readyok", 2000);
  auto waited = std::chrono::steady_clock::now() - before;
  ASSERT_FALSE(reply.empty());
  EXPECT_EQ(reply.back(), "readyok");
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 500);
  engine.send("perft 4");
  EXPECT_EQ(engine.readUntil("Search in progress...", 5000).back(), "Search in progress...");
  engine.send("stop");
  auto rest = engine.readUntil("bestmove", 5000);
  ASSERT_FALSE(rest.empty());
  EXPECT_TRUE(startsWith(rest.back(), "bestmove "));
}

TEST(SearchControl, InfiniteStopsPromptlyOnStop) {
  StartedEngine engine;
  // As a GUI does before its first "go": the table's memory is paid for here,
  // not inside the "go" whose "stop" is timed.
  ASSERT_TRUE(engine.ready());
  // A bare endgame runs out of iterations quickly; the search must still wait for "stop".
  for (const std::string setup : {"position startpos", "position fen 8/8/8/4k3/8/8/8/4K3 w - - 0 1"}) {
    engine.send(setup);
    engine.send("go infinite");
    auto early = engine.readUntil("bestmove", 1500);
    EXPECT_TRUE(early.empty() || !startsWith(early.back(), "bestmove")) << setup;
    auto before = std::chrono::steady_clock::now();
    engine.send("stop");
    auto lines = engine.readUntil("bestmove", 5000);
    auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before)
            .count();
    ASSERT_FALSE(lines.empty()) << setup;
    EXPECT_TRUE(startsWith(lines.back(), "bestmove ")) << setup;
    // Every node polls the flag: the answer comes at once. The bound is loose
    // so that a busy machine passes; a search that went on to the end of its
    // iteration would take seconds here.
    EXPECT_LT(waited, 500) << setup;
  }
}

TEST(SearchControl, GoRightAfterBestmoveIsAlwaysAccepted) {
  StartedEngine engine;
  for (int i = 0; i < 200; ++i) {
    engine.send("go depth 1");
    auto lines = engine.readUntil("bestmove", 5000);
    for (const auto& line : lines) ASSERT_NE(line, "Search in progress...") << "search " << i;
    ASSERT_FALSE(lines.empty());
    ASSERT_TRUE(startsWith(lines.back(), "bestmove ")) << "search " << i;
  }
}

TEST(SearchControl, NewGameAndTableChangesStopARunningSearch) {
  for (const std::string command :
       {"ucinewgame", "setoption name Hash value 16", "setoption name Clear Hash", "quit"}) {
    StartedEngine engine;
    engine.send("position startpos moves e2e4");
    engine.send("go infinite");
    engine.send(command);
    auto lines = engine.readUntil("bestmove", 5000);
    ASSERT_FALSE(lines.empty()) << command;
    EXPECT_TRUE(startsWith(lines.back(), "bestmove ")) << command;
    if (command == "quit") {
      EXPECT_EQ(engine.waitExit(), 0);
      continue;
    }
    EXPECT_TRUE(engine.ready());
    if (command == "ucinewgame") {
      engine.send("perft 1");
      EXPECT_EQ(engine.readUntil("info Finished perft: ").back(), "info Finished perft: 20");
    }
  }
}

// A "position" and a refused "go" handled while a search runs leave that
// search's lines whole: every line is one of the forms the engine writes.
// Each round starts a new search thread on a heap laid out a little
// differently, so a thread stack the compiled code cannot use shows up in
// one of them.
TEST(SearchControl, CommandsDuringASearchLeaveItsLinesWhole) {
  const std::string move = "[a-h][1-8][a-h][1-8][qrbn]?";
  const std::regex form(
      "Search in progress\\.\\.\\.|info depth \\d+|"
      "info depth \\d+ score (cp|mate) -?\\d+( lowerbound| upperbound)? time \\d+"
      " nodes \\d+ nps \\d+ pv( " +
      move +
      ")+|"
      "info nodes \\d+ time \\d+ nps \\d+ hashfull \\d+|"
      "info currmove " +
      move +
      " currmovenumber \\d+|"
      "bestmove " +
      move + "( ponder " + move + ")?");
  StartedEngine engine;
  for (const std::string moves :
       {"", " moves e2e4", " moves d2d4 d7d5", " moves g1f3 g8f6 c2c4",
        " moves e2e4 c7c5 g1f3 d7d6 d2d4", " moves b1c3", " moves e2e3 e7e6"}) {
    // One write, so that the one-threaded engine reads every line before the
    // search gets its first turn.
    engine.sendRaw("position startpos" + moves +
                   "\ngo depth 6\nposition startpos moves e2e4\ngo depth 3\n");
    std::vector<std::string> lines = engine.readUntil("bestmove", 10000);
    ASSERT_FALSE(lines.empty()) << moves;
    ASSERT_TRUE(startsWith(lines.back(), "bestmove ")) << moves << ": " << lines.back();
    // The first search ended before the second "go" arrived: that one ran too.
    if (std::find(lines.begin(), lines.end(), "Search in progress...") == lines.end()) {
      const std::vector<std::string> second = engine.readUntil("bestmove", 10000);
      ASSERT_FALSE(second.empty()) << moves;
      ASSERT_TRUE(startsWith(second.back(), "bestmove ")) << moves << ": " << second.back();
      lines.insert(lines.end(), second.begin(), second.end());
    }
    for (const std::string& line : lines)
      EXPECT_TRUE(std::regex_match(line, form)) << moves << ": " << line;
  }
}

TEST(SearchControl, StopWithoutSearchSaysNothing) {
  StartedEngine engine;
  engine.send("stop");
  engine.send("stop");
  engine.send("isready");
  EXPECT_EQ(engine.readLine(), "readyok");
}

namespace {

// The node count of an "info" line, or -1 without one.
long long nodesOf(const std::string& line) {
  const size_t at = line.find(" nodes ");
  return at == std::string::npos ? -1 : std::stoll(line.substr(at + 7));
}

// What comes before "bestmove": the last iteration's three lines, and after
// them, when the search ended inside an iteration, one more "info nodes"
// line with the whole search's figures.
struct Ending {
  bool extra;               // the statistics line of an unfinished iteration
  long long lastIteration;  // nodes of the last finished iteration
  long long whole;          // nodes of the line just before "bestmove"
};

Ending endingOf(const std::vector<std::string>& lines) {
  std::vector<std::string> info;
  for (const std::string& line : lines)
    if (!startsWith(line, "info currmove ")) info.push_back(line);
  EXPECT_GE(info.size(), 4u);
  if (info.size() < 4) return {false, -1, -1};
  const size_t n = info.size();
  EXPECT_TRUE(startsWith(info[n - 1], "bestmove ")) << info[n - 1];
  EXPECT_TRUE(startsWith(info[n - 2], "info nodes ")) << info[n - 2];
  const bool extra = startsWith(info[n - 3], "info nodes ");
  const std::string& pv = info[n - (extra ? 4 : 3)];
  EXPECT_TRUE(startsWith(pv, "info depth ") && pv.find(" pv ") != std::string::npos) << pv;
  return {extra, nodesOf(pv), nodesOf(info[n - 2])};
}

}  // namespace

// A search that ends inside an iteration, by "stop" or by its clock, tells
// its whole work before "bestmove"; one whose last iteration finished, by
// its depth or by running out of iterations before a "stop", ends as it
// always did.
TEST(SearchControl, TheLastLinesBeforeBestmoveGiveTheWholeSearch) {
  StartedEngine engine;
  ASSERT_TRUE(engine.ready());

  // Everything a "go infinite" prints once `seen` has been read, then "stop".
  const auto stoppedAfter = [&](const std::string& position, const std::string& seen) {
    engine.send(position);
    engine.send("go infinite");
    auto lines = engine.readUntil(seen, 20000);
    engine.send("stop");
    const auto rest = engine.readUntil("bestmove", 5000);
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
  };
  const Ending stopped = endingOf(stoppedAfter("position startpos", "info depth 7 "));
  EXPECT_TRUE(stopped.extra);
  // A "stop" read as the next iteration begins finds it without a node yet.
  EXPECT_GE(stopped.whole, stopped.lastIteration);

  // A mate in one runs out of iterations at once and waits for the "stop".
  const Ending finished =
      endingOf(stoppedAfter("position fen 7k/5Q2/6K1/8/8/8/8/8 w - - 0 1", "info depth 80 "));
  EXPECT_FALSE(finished.extra);
  EXPECT_EQ(finished.whole, finished.lastIteration);

  const Ending fixed = endingOf(engine.go("position startpos", "go depth 6"));
  EXPECT_FALSE(fixed.extra);
  EXPECT_EQ(fixed.whole, fixed.lastIteration);

  // A clock too short for the second iteration: it is dropped, and its
  // nodes are told.
  const auto timed = engine.go("position startpos", "go movetime 1");
  const Ending clock = endingOf(timed);
  if (clock.extra) {
    EXPECT_GE(clock.whole, clock.lastIteration);
    const std::string& last = timed[timed.size() - 2];
    EXPECT_NE(last.find(" time "), std::string::npos) << last;
    EXPECT_NE(last.find(" nps "), std::string::npos) << last;
    EXPECT_NE(last.find(" hashfull "), std::string::npos) << last;
  }
}
