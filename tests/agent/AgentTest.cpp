// The agent's own decisions: the limits of a search from the last "go" and
// the position it will search.
#include <gtest/gtest.h>

#include "agent/SearchAgent.h"
#include "common/TestBoards.h"

TEST(Agent, BudgetUsesTheSideToMove) {
  SearchAgent& agent = SearchAgent::getInstance();
  agent.waitForSearch();
  agent.searchMode = TIME_CONTROL;
  agent.whiteTime = 60000;
  agent.blackTime = 800;
  agent.whiteIncrement = agent.blackIncrement = 0;
  agent.movesToGo = 0;
  agent.searchBoard = fromFen(START_FEN);
  EXPECT_EQ(agent.limitsForGo().searchTime, 2400);
  agent.searchBoard = fromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  EXPECT_EQ(agent.limitsForGo().searchTime, 47);
  agent.searchMode = MOVE_TIME;
  agent.moveTime = 5000;
  EXPECT_EQ(agent.limitsForGo().searchTime, 5000);
  agent.newGame();
}

