#include <gtest/gtest.h>

#include "EvalTestUtil.h"
#include "eval/Evaluator.h"

namespace {

struct PawnCase {
  const char* what;
  const char* fen;
  int color;
  int expected;
};

TEST(PawnStructureScore, Cases) {
  const PawnCase cases[] = {
      {"lone e4: isolated, passed on 4th", "k7/8/8/8/4P3/8/8/K7 w - - 0 1", WHITE, -4},
      {"e2 e3 d2: doubled pair, e3 passed on 3rd", "k7/8/8/8/8/4P3/3PP3/K7 w - - 0 1", WHITE, -10},
      {"e2 e3 e4: tripled and isolated, e4 passed", "k7/8/8/8/4P3/4P3/4P3/K7 w - - 0 1", WHITE,
       -29},
      {"e5 d6: d6 passed, e5 not", "k7/8/3P4/4P3/8/8/8/K7 w - - 0 1", WHITE, 50},
      {"c5 d5 side by side, both passed", "k7/8/8/2PP4/8/8/8/K7 w - - 0 1", WHITE, 20},
      {"lone white a7", "k7/P7/8/8/8/8/8/K7 w - - 0 1", WHITE, 95},
      {"lone black h2", "k7/8/8/8/8/8/7p/K7 w - - 0 1", BLACK, 95},
      {"two alone on a file: doubled and isolated", "k7/8/8/8/8/4P3/4P3/K7 w - - 0 1", WHITE, -20},
      {"friend diagonally next to it", "k7/8/8/8/8/4P3/3P4/K7 w - - 0 1", WHITE, 0},
      {"friend two files away: both isolated", "k7/8/8/8/2P1P3/8/8/K7 w - - 0 1", WHITE, -8},
      {"blocked by an enemy pawn in front", "k7/8/8/4p3/4P3/8/8/K7 w - - 0 1", WHITE, -5},
      {"enemy pawn on a neighbouring file ahead", "k7/8/3p4/8/4P3/8/8/K7 w - - 0 1", WHITE, -5},
      {"enemy pawn behind does not stop it", "k7/8/8/4P3/3p4/8/8/K7 w - - 0 1", WHITE, 5},
      {"black passed on its 5th rank", "k7/8/8/8/3p4/8/8/K7 w - - 0 1", BLACK, 5},
      {"black passed on its 6th rank", "k7/8/8/8/8/3p4/8/K7 w - - 0 1", BLACK, 45},
      // e4 passed +1 and unsupported -3, d2 unsupported -3.
      {"unsupported: neighbour file but two ranks away", "k7/8/8/8/4P3/8/3P4/K7 w - - 0 1", WHITE,
       -5},
      {"own pawn in front takes the passed bonus", "k7/8/8/3P4/8/4P3/8/K7 w - - 0 1", WHITE, 4},
      {"no pawns", "k7/8/8/8/8/8/8/K7 w - - 0 1", WHITE, 0},
  };
  const Evaluator eval;
  for (const PawnCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(eval.pawnStructureScore(boardFromFen(c.fen), c.color), c.expected);
  }
}

// Each side's term looks only at its own pawns and the opponent's.
TEST(PawnStructureScore, SidesAreIndependentOfOtherPieces) {
  const Evaluator eval;
  const Board bare = boardFromFen("k7/8/8/8/4P3/8/8/K7 w - - 0 1");
  const Board crowded = boardFromFen("kq6/3n4/8/3bN3/4P3/3R4/8/K7 w - - 0 1");
  EXPECT_EQ(eval.pawnStructureScore(bare, WHITE), eval.pawnStructureScore(crowded, WHITE));
}

}  // namespace
