/*
 * Checks the evaluation against fixed figures for a few known positions, and that the single terms
 * add up to the whole. Everything rests on a record of side-to-move-minus-opponent values, filled
 * from a board together with the evaluator's own total. The example tests compare that record, or
 * the per-colour figures behind it, with literal numbers. The last test needs no literals: it
 * repeats the sum check on other boards while it moves the phase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/BoardProbe.h"
#include "common/TestBoards.h"
#include "eval/Evaluator.h"

namespace {

const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const std::string START_BLACK = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1";
const std::string AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
// Given as moves because a FEN cannot say that a side has castled, and the castling term depends
// on that flag.
const std::string CASTLED_LINE = "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1";

// Differences of each term, side to move minus opponent, and the total.
struct TermDifferences {
  int material;
  int pawns;
  int castling;
  int placement;
  int bishopPair;
  int activity;
  // Taken from evaluate, not summed from the fields above, so comparing it with their sum is a
  // real check.
  int total;
};

// The braces fill the record by position, so the order here and in exampleCases must follow the
// field order.
TermDifferences differences(const Board& board) {
  const Evaluator eval;
  const Color s = board.sideToMove();
  const Color o = opponentOf(s);
  return {eval.materialScore(board, s) - eval.materialScore(board, o),
          eval.pawnStructureScore(board, s) - eval.pawnStructureScore(board, o),
          eval.castlingBonus(board, s) - eval.castlingBonus(board, o),
          eval.pieceSquareScore(board, s) - eval.pieceSquareScore(board, o),
          eval.bishopPairScore(board, s) - eval.bishopPairScore(board, o),
          eval.activityScore(board, s) - eval.activityScore(board, o),
          eval.evaluate(board)};
}

struct ExampleCase {
  const char* name;
  Board board;
  TermDifferences expected;
};

// After e2e4 Black is to move, so White's gains count as negative. Pawns give 0 - (-3) = 3,
// placement -38 because White's pawn went from -19 to 19, and activity 144 - 163 = -19, which
// makes 3 - 38 - 19 = -54.
std::vector<ExampleCase> exampleCases() {
  return {
      {"start, white to move", fromFen(START), {0, 0, 0, 0, 0, 0, 0}},
      {"start, black to move", fromFen(START_BLACK), {0, 0, 0, 0, 0, 0, 0}},
      {"after e2e4", fromFen(AFTER_E4), {0, 3, 0, -38, 0, -19, -54}},
      {"after white castles", fromMoves(CASTLED_LINE), {0, 0, -20, -20, 0, -8, -48}},
  };
}

TEST(WorkedExamples, EachTermAndTotalMatch) {
  for (const ExampleCase& c : exampleCases()) {
    SCOPED_TRACE(c.name);
    const TermDifferences got = differences(c.board);
    EXPECT_EQ(got.material, c.expected.material);
    EXPECT_EQ(got.pawns, c.expected.pawns);
    EXPECT_EQ(got.castling, c.expected.castling);
    EXPECT_EQ(got.placement, c.expected.placement);
    EXPECT_EQ(got.bishopPair, c.expected.bishopPair);
    EXPECT_EQ(got.activity, c.expected.activity);
    EXPECT_EQ(got.total, c.expected.total);
    // The parts add up to the whole, with nothing hidden elsewhere.
    EXPECT_EQ(got.material + got.pawns + got.castling + got.placement + got.bishopPair + got.activity,
              got.total);
  }
}

// Per-colour figures quoted for the example positions.
TEST(WorkedExamples, PerColourFigures) {
  const Evaluator eval;
  const Board start = fromFen(START);
  EXPECT_EQ(eval.activityScore(start, WHITE), 144);
  EXPECT_EQ(eval.activityScore(start, BLACK), 144);
  EXPECT_EQ(eval.bishopPairScore(start, WHITE), 15);
  EXPECT_EQ(eval.materialScore(start, BLACK), 8 * 100 + 2 * 325 + 2 * 325 + 2 * 500 + 975 + 10000);

  const Board e4 = fromFen(AFTER_E4);
  EXPECT_EQ(e4.moveCounter(), 1);
  EXPECT_EQ(eval.activityScore(e4, WHITE), 163);
  EXPECT_EQ(eval.activityScore(e4, BLACK), 144);
  // The e4 pawn has neighbours on d2 and f2, but both are two ranks away, so it pays the
  // unsupported penalty of 3. Black pawns ahead deny it the passed bonus.
  EXPECT_EQ(eval.pawnStructureScore(e4, WHITE), -3);
  // At counter 1 the opening value -20 gives 39 * -20 / 40 = -19 after truncation toward zero, and
  // the end-game share truncates to 0.
  EXPECT_EQ(pieceSquareValue(WHITE_PAWN, E2, 1), -19);
  EXPECT_EQ(pieceSquareValue(WHITE_PAWN, E4, 1), 19);

  const Board castled = fromMoves(CASTLED_LINE);
  // Seven plies were played, so 8 fits a counter that starts at 1 and grows by one per ply, not
  // per full move.
  EXPECT_EQ(castled.moveCounter(), 8);
  EXPECT_EQ(castled.sideToMove(), BLACK);
  EXPECT_EQ(eval.castlingBonus(castled, WHITE), 20);
  EXPECT_EQ(eval.castlingBonus(castled, BLACK), 0);
  EXPECT_EQ(eval.pieceSquareScore(castled, WHITE), 33);
  EXPECT_EQ(eval.pieceSquareScore(castled, BLACK), 13);
  EXPECT_EQ(eval.activityScore(castled, WHITE), 187);
  EXPECT_EQ(eval.activityScore(castled, BLACK), 179);
  EXPECT_EQ(eval.pawnStructureScore(castled, WHITE), -3);
  EXPECT_EQ(eval.pawnStructureScore(castled, BLACK), -3);
  EXPECT_EQ(eval.bishopPairScore(castled, WHITE), 15);
  EXPECT_EQ(eval.bishopPairScore(castled, BLACK), 15);
}

// quickEvaluate is material plus placement and nothing else.
TEST(WorkedExamples, QuickEvaluateIsMaterialPlusPlacement) {
  const Evaluator eval;
  for (const ExampleCase& c : exampleCases()) {
    SCOPED_TRACE(c.name);
    // After e2e4 this is 0 - 38 = -38, while the full evaluation is -54.
    EXPECT_EQ(eval.quickEvaluate(c.board), c.expected.material + c.expected.placement);
  }
}

// The whole is the sum of the single terms on every kind of board and at
// every phase: counters below zero (blended on the fly), each phase group's
// edges, the last blended phase and past it. One evaluator throughout, so
// its pawn cache meets one structure at many phases.
TEST(Evaluate, EqualsItsTermsAtEveryPhase) {
  const Evaluator eval;
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 b - - 0 10",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
  };
  // Most neighbours straddle a multiple of eight; 40 and 41 straddle the switch from blended to
  // pure end-game values.
  const int32_t counters[] = {0, 1, 7, 8, 15, 16, 23, 24, 39, 40, 41, 42, 47, 48, 300};
  for (const char* fen : fens) {
    Board board = fromFen(fen);
    for (const int32_t counter : counters) {
      BoardProbe::moveCounter(board) = counter;
      // The terms come from a new evaluator inside differences, the total from the one kept across
      // all boards and counters, so a stale value carried between calls would show as a mismatch.
      const TermDifferences d = differences(board);
      EXPECT_EQ(d.material + d.pawns + d.castling + d.placement + d.bishopPair + d.activity,
                eval.evaluate(board))
          << fen << " counter " << counter;
    }
  }
}

}  // namespace
