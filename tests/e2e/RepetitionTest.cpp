// The engine at the end of each repetition case: the side to move is far
// behind, so where the move repeats a position for the third time it is
// the best one, scored as a draw; where it does not, no draw is found.
#include <gtest/gtest.h>

#include "common/RepetitionCases.h"
#include "e2e/EngineProcess.h"

TEST(SearchOutput, ThirdOccurrencesAreDraws) {
  const auto cases = loadRepetitionCases();
  ASSERT_GE(cases.size(), 8u);
  StartedEngine engine;
  for (const RepetitionCase& c : cases) {
    const auto lines = engine.go("position fen " + c.fen + " moves " + c.moves, "go depth 8");
    ASSERT_FALSE(lines.empty()) << c.note;
    std::string score;
    for (const std::string& line : lines)
      if (startsWith(line, "info depth 8 score ")) score = line.substr(19, line.find(" time ") - 19);
    if (c.threefold) {
      EXPECT_EQ(score, "cp 0") << c.note;
      EXPECT_EQ(lines.back(), "bestmove " + c.move) << c.note;
    } else {
      EXPECT_NE(score, "cp 0") << c.note;
      EXPECT_NE(score, "") << c.note;
    }
  }
}
