// The agent's own decisions: the limits of a search from the last "go" and
// the position it will search.
#include <gtest/gtest.h>

#include "agent/SearchAgent.h"
#include "common/TestBoards.h"

TEST(Agent, BudgetUsesTheSideToMove) {
  SearchAgent& agent = SearchAgent::getInstance();
  agent.waitForSearch();
  agent.go.mode = TIME_CONTROL;
  agent.go.whiteTime = 60000;
  agent.go.blackTime = 800;
  agent.go.whiteIncrement = agent.go.blackIncrement = 0;
  agent.go.movesToGo = 0;
  agent.searchBoard = fromFen(START_FEN);
  EXPECT_EQ(agent.limitsForGo().searchTime, 2400);
  agent.searchBoard = fromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  EXPECT_EQ(agent.limitsForGo().searchTime, 47);
  agent.go.mode = MOVE_TIME;
  agent.go.moveTime = 5000;
  EXPECT_EQ(agent.limitsForGo().searchTime, 5000);
  agent.newGame();
}
