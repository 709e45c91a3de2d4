// A burst of commands that touch the search thread, the board and the table
// while searches start and stop. Run under ThreadSanitizer by the test script.
#include <gtest/gtest.h>

#include <random>

#include "e2e/EngineProcess.h"

TEST(Storm, CommandsDuringSearchesKeepTheEngineResponsive) {
  EngineProcess engine;
  ASSERT_TRUE(engine.readLine().has_value());
  const std::vector<std::string> commands = {
      "go infinite",
      "go depth 4",
      "go movetime 20",
      "go wtime 300 btime 300",
      "stop",
      "isready",
      "position startpos moves e2e4 e7e5 g1f3",
      "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "ucinewgame",
      "setoption name Hash value 2",
      "setoption name Clear Hash",
  };
  std::mt19937 random(12345);
  int asked = 0;
  for (int i = 0; i < 300; ++i) {
    const std::string& command = commands[random() % commands.size()];
    asked += command == "isready";
    engine.send(command);
  }
  engine.send("stop");
  engine.send("isready");
  ++asked;
  // Every "isready" of the burst is answered.
  int answered = 0;
  while (answered < asked) {
    auto line = engine.readLine(60000);
    ASSERT_TRUE(line.has_value()) << answered << " of " << asked << " answered";
    answered += *line == "readyok";
  }
  engine.send("position startpos");
  engine.send("go depth 3");
  auto search = engine.readUntil("bestmove", 30000);
  ASSERT_FALSE(search.empty());
  EXPECT_EQ(search.back().rfind("bestmove ", 0), 0u);
  engine.send("quit");
  EXPECT_EQ(engine.waitExit(30000), 0);
}
