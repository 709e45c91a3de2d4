#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/BoardProbe.h"
#include "common/TestBoards.h"
#include "common/TestRandom.h"
#include "core/Attacks.h"
#include "eval/Evaluator.h"
#include "eval/PawnCache.h"
#include "eval/TermCases.h"

namespace {

TEST(PawnStructureScore, Cases) {
  expectTermCases(
      &Evaluator::pawnStructureScore,
      {
          {"lone e4: isolated, passed on 4th", "k7/8/8/8/4P3/8/8/K7 w - - 0 1", WHITE, -4},
          {"e2 e3 d2: doubled pair, e3 passed on 3rd", "k7/8/8/8/8/4P3/3PP3/K7 w - - 0 1", WHITE, -10},
          {"e2 e3 e4: tripled and isolated, e4 passed", "k7/8/8/8/4P3/4P3/4P3/K7 w - - 0 1", WHITE, -29},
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
      });
}

// Each side's term looks only at its own pawns and the opponent's.
TEST(PawnStructureScore, SidesAreIndependentOfOtherPieces) {
  const Evaluator eval;
  const Board bare = fromFen("k7/8/8/8/4P3/8/8/K7 w - - 0 1");
  const Board crowded = fromFen("kq6/3n4/8/3bN3/4P3/3R4/8/K7 w - - 0 1");
  EXPECT_EQ(eval.pawnStructureScore(bare, WHITE), eval.pawnStructureScore(crowded, WHITE));
}

}  // namespace

namespace {
// The files beside a square's file.
Bitboard neighbourFiles(Square sq) {
  const File f = squareFile[sq];
  return (f > FILE_A ? fileSquares[static_cast<File>(f - 1)] : 0) |
         (f < FILE_H ? fileSquares[static_cast<File>(f + 1)] : 0);
}

// The squares strictly ahead of sq, from its own colour's side, on its file
// and the files beside it.
Bitboard passedSpan(Color color, Square sq) {
  Bitboard ahead = 0;
  for (Rank r = RANK_1; r <= RANK_8; ++r)
    if (color == WHITE ? r > squareRank[sq] : r < squareRank[sq]) ahead |= rankSquares[r];
  return ahead & (fileSquares[squareFile[sq]] | neighbourFiles(sq));
}

// The pawn term pawn by pawn, exactly as its rules read; the engine answers
// the same questions for all pawns at once.
int32_t pawnStructureByPawn(const Board& board, Color color) {
  const Bitboard own = board.pieces(colorPieces[color][PAWN]);
  const Bitboard enemy = board.pieces(colorPieces[opponentOf(color)][PAWN]);
  int32_t score = 0;
  for (Bitboard b = own; b; b &= b - 1) {
    const Square sq = bitScanForward(b);
    const Bitboard others = own & ~squareBit[sq];
    // Another pawn on the file, one on rank 1 not counted.
    if (others & fileSquares[squareFile[sq]] & ~rankSquares[RANK_1]) score -= DOUBLED_PAWN_PENALTY;
    if (!((others | enemy) & passedSpan(color, sq))) score += PASSED_PAWN_BONUS[color][squareRank[sq]];
    if (!(others & neighbourFiles(sq))) score -= ISOLATED_PAWN_PENALTY;
    else if (!(others & kingAttacks[sq])) score -= UNSUPPORTED_PAWN_PENALTY;
  }
  return score;
}
}  // namespace

// Random pawn sets, rank 1 and 8 included, so every edge of the shifts and
// fills is crossed.
TEST(PawnStructureScore, SetWiseEqualsPawnByPawn) {
  Evaluator evaluator;
  TestRandom rng(0x9E3779B97F4A7C15ULL);
  for (int i = 0; i < 20000; ++i) {
    Board board = fromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    const Bitboard white = rng.next() & rng.next();
    const Bitboard black = rng.next() & rng.next() & ~white;
    BoardProbe::pieceBitboard(board)[WHITE_PAWN] = white;
    BoardProbe::pieceBitboard(board)[BLACK_PAWN] = black;
    for (Color color = WHITE; color <= BLACK; ++color) {
      ASSERT_EQ(evaluator.pawnStructureScore(board, color), pawnStructureByPawn(board, color))
          << "white " << white << " black " << black << " colour " << color;
    }
  }
}

// The cache answers every structure as the term itself, first time and
// again, also when structures share a slot (far more structures than slots).
// Pawn material, placement and pawn term, as the terms themselves give them,
// over more structures than slots and counters across every phase group;
// the second pass finds the first pass's slots overwritten or reused.
TEST(PawnCache, AnswersAsTheTermsThemselves) {
  PawnCache cache;
  TestRandom rng(0xD1B54A32D192ED03ULL);
  struct Case {
    Bitboard white;
    Bitboard black;
    int32_t counter;
  };
  std::vector<Case> cases;
  for (uint32_t i = 0; i < 4 * PawnCache::SLOTS; ++i) {
    const Bitboard white = rng.next() & rng.next() & ~(RANK_1_SQUARES << 56);
    const Bitboard black = rng.next() & rng.next() & ~white;
    cases.push_back({white, black, static_cast<int32_t>(rng.next() % 60)});
    // The same structure one phase on, as the next ply of a search meets it.
    cases.push_back({white, black, cases.back().counter + 1});
  }
  cases.push_back({0, 0, 0});
  cases.push_back({~Bitboard{0}, 0, 47});
  const auto expected = [](const Case& c) {
    int32_t placement = 0;
    for (Bitboard b = c.white; b; b &= b - 1)
      placement += pieceSquareValue(WHITE_PAWN, bitScanForward(b), c.counter);
    for (Bitboard b = c.black; b; b &= b - 1)
      placement -= pieceSquareValue(BLACK_PAWN, bitScanForward(b), c.counter);
    return 100 * (popCount(c.white) - popCount(c.black)) + placement +
           eval_terms::pawnStructure<WHITE>(c.white, c.black) -
           eval_terms::pawnStructure<BLACK>(c.black, c.white);
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      ASSERT_EQ(cache.whiteMinusBlack(c.white, c.black, phaseSlot(c.counter)), expected(c))
          << "white " << c.white << " black " << c.black << " counter " << c.counter << " pass " << pass;
    }
  }
}
