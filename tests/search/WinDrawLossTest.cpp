// The odds of a score: whole, mirrored, rising with the score and certain
// at a mate.
#include "search/WinDrawLoss.h"
#include "tests/search/SearchTestUtil.h"

TEST(WinDrawLoss, OddsAreWholeMirroredAndRiseWithTheScore) {
  for (int32_t material = -5; material <= 90; material += 5) {
    WinDrawLoss last = winDrawLoss(-MATE_REPORT_THRESHOLD, material);
    for (int32_t score = -MATE_REPORT_THRESHOLD; score <= MATE_REPORT_THRESHOLD; score += 7) {
      const WinDrawLoss odds = winDrawLoss(score, material);
      const WinDrawLoss mirror = winDrawLoss(-score, material);
      ASSERT_EQ(odds.win + odds.draw + odds.loss, 1000) << score << " " << material;
      ASSERT_GE(odds.draw, 0);
      EXPECT_EQ(odds.win, mirror.loss) << score << " " << material;
      EXPECT_GE(odds.win, last.win) << score << " " << material;
      EXPECT_LE(odds.loss, last.loss) << score << " " << material;
      last = odds;
    }
  }
  // A mate either way is certain; a level score is no win.
  const WinDrawLoss mates = winDrawLoss(MATE_SCORE - 1, 40);
  EXPECT_EQ(mates.win, 1000);
  EXPECT_EQ(winDrawLoss(-MATE_SCORE + 2, 40).loss, 1000);
  EXPECT_LT(winDrawLoss(0, 40).win, 500);
}

TEST(WinDrawLoss, MaterialIsCountedInPawns) {
  EXPECT_EQ(oddsMaterial(fromFen(START_FEN)), 78);
  EXPECT_EQ(oddsMaterial(fromFen("k7/8/8/8/8/8/1q6/K7 w - - 0 1")), 9);
  EXPECT_EQ(oddsMaterial(fromFen("4k3/8/8/8/8/8/PPN5/4KB1R w - - 0 1")), 13);
}
