// The search thread's life seen through the protocol: refusals, stops, and a
// "go" right after "bestmove".
#include <gtest/gtest.h>

#include <chrono>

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
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - before).count();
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
  for (const std::string command : {"ucinewgame", "setoption name Hash value 16",
                                    "setoption name Clear Hash", "quit"}) {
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

TEST(SearchControl, StopWithoutSearchSaysNothing) {
  StartedEngine engine;
  engine.send("stop");
  engine.send("stop");
  engine.send("isready");
  EXPECT_EQ(engine.readLine(), "readyok");
}
