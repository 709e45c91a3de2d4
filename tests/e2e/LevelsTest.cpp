// Playing at a level: a game replays move for move from "ucinewgame", and a
// level searches no deeper than its depth whatever the clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/EngineProcess.h"

namespace {

// The moves of a game the engine plays against itself at `elo`, each move
// searched with `go`.
std::vector<std::string> selfPlay(StartedEngine& engine, const std::string& go, int plies) {
  engine.send("ucinewgame");
  std::vector<std::string> moves;
  std::string line = "position startpos moves";
  for (int ply = 0; ply < plies; ++ply) {
    engine.send(line);
    engine.send(go);
    const auto lines = engine.readUntil("bestmove", 20000);
    if (lines.empty() || !startsWith(lines.back(), "bestmove ")) return moves;
    const std::string move = lines.back().substr(9, lines.back().find(' ', 9) - 9);
    if (move == "(none)") break;
    moves.push_back(move);
    line += " " + move;
  }
  return moves;
}

void setLevel(StartedEngine& engine, int elo) {
  engine.send("setoption name UCI_LimitStrength value true");
  engine.send("setoption name UCI_Elo value " + std::to_string(elo));
}

TEST(Levels, AGameReplaysMoveForMove) {
  for (const int elo : {600, 1300}) {
    std::vector<std::string> games[2];
    for (auto& game : games) {
      StartedEngine engine;
      setLevel(engine, elo);
      game = selfPlay(engine, "go nodes 20000", 30);
    }
    EXPECT_EQ(games[0].size(), 30u) << elo;
    EXPECT_EQ(games[0], games[1]) << elo;
  }
}

// A level's search stops at its depth however much clock it has: the floor
// searches one or two plies, and says so.
TEST(Levels, TheFloorSearchesShallowOnAnyClock) {
  StartedEngine engine;
  ASSERT_TRUE(engine.ready());
  setLevel(engine, 100);
  engine.send("position startpos moves e2e4 e7e5 g1f3 b8c6");
  engine.send("go wtime 60000 btime 60000");
  const auto lines = engine.readUntil("bestmove", 20000);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(startsWith(lines.back(), "bestmove ")) << lines.back();
  for (const std::string& line : lines) {
    if (!startsWith(line, "info depth ")) continue;
    EXPECT_LE(std::stoi(line.substr(11)), 3) << line;
  }
}

}  // namespace
