/*
 * Compares the attack tables and slider lookups with results reached another way: squares written
 * out by hand, or a plain walk along the rays. A set is a 64-bit board with bit rank * 8 + file
 * for each square, a1 being bit 0. The slider lookups are run over many occupancies against the
 * walk, while the pawn, knight, king and line tables are sampled at corners, edges and a few inner
 * squares. Random boards come from fixed seeds, so a failure repeats.
 */
#include <gtest/gtest.h>

#include "common/TestRandom.h"
#include "core/Attacks.h"

namespace {
// Reference slider walk, independent of the tables.
Bitboard walk(Square s, Bitboard occupied, bool diagonal) {
  // Row 0 holds the rook's directions and row 1 the bishop's, each as a file step and a rank step.
  static const int dirs[2][4][2] = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}},
                                    {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};
  Bitboard b = 0;
  for (const auto& d : dirs[diagonal ? 1 : 0]) {
    // File and rank are stepped separately so that a ray ends at the board's edge; adding to the
    // square number alone would carry h1 on to a2.
    int f = s % 8 + d[0], r = s / 8 + d[1];
    while (f >= 0 && f < 8 && r >= 0 && r < 8) {
      b |= 1ULL << (r * 8 + f);
      // The blocker's own square is already in the set when the ray stops, whatever its colour;
      // leaving out own pieces is not part of an attack set.
      if (occupied & (1ULL << (r * 8 + f))) break;
      f += d[0];
      r += d[1];
    }
  }
  return b;
}

Bitboard bits(std::initializer_list<Square> squares) {
  Bitboard b = 0;
  for (Square s : squares) b |= squareBit[s];
  return b;
}
}  // namespace

TEST(Attacks, RookExamples) {
  EXPECT_EQ(rookAttacks(A1, 0), (0x0101010101010101ULL | 0xFFULL) & ~squareBit[A1]);
  EXPECT_EQ(popCount(rookAttacks(A1, 0)), 14);
  EXPECT_EQ(rookAttacks(A1, squareBit[A4]), bits({A2, A3, A4}) | (0xFFULL & ~squareBit[A1]));
  EXPECT_EQ(popCount(bishopAttacks(D4, 0)), 13);
}

// Every occupancy subset of a8's rook mask, then random boards on every square.
TEST(Attacks, SlidersMatchRayWalk) {
  const Bitboard mask = rookMask[A8];
  // Subtracting the mask and masking again steps to the next subset in rising order: for mask 101
  // the run is 000, 001, 100, 101. The end test follows the comparison because the full mask must
  // be checked too, and the step after it would return to 0.
  for (Bitboard sub = 0;; sub = (sub - mask) & mask) {
    ASSERT_EQ(rookAttacks(A8, sub), walk(A8, sub, false));
    if (sub == mask) break;
  }
  TestRandom rng(0x2545F4914F6CDD1DULL);
  for (Square s = A1; s <= H8; ++s) {
    for (int i = 0; i < 2000; ++i) {
      // The AND of two random words leaves each bit set about one time in four, some 16 occupied
      // squares, so rays vary in length.
      const Bitboard occ = rng.next() & rng.next();
      ASSERT_EQ(rookAttacks(s, occ), walk(s, occ, false)) << s;
      ASSERT_EQ(bishopAttacks(s, occ), walk(s, occ, true)) << s;
    }
  }
}

// The multipliers themselves are proved by the ray-walk comparison above.
TEST(Attacks, SliderMasksAndShifts) {
  EXPECT_EQ(popCount(rookMask[A1]), 12);
  // The far ends a8 and h1 are left out: a piece there cannot shorten the ray, so it need not
  // enter the index.
  EXPECT_EQ(rookMask[A1], bits({A2, A3, A4, A5, A6, A7, B1, C1, D1, E1, F1, G1}));
  EXPECT_EQ(bishopMask[A1], bits({B2, C3, D4, E5, F6, G7}));
  // The shift is 64 less the number of mask bits: 6 for the bishop on a1 gives 58, and 10 for the
  // rook on d4 gives 54.
  EXPECT_EQ(bishopShift[A1], 58);
  EXPECT_EQ(rookShift[D4], 54);
}

TEST(Attacks, LeapersAndPawns) {
  EXPECT_EQ(pawnAttacks[WHITE][A2], bits({B3}));
  EXPECT_EQ(pawnPushes[WHITE][A2], bits({A3, A4}));
  EXPECT_EQ(pawnAttacks[WHITE][H8] | pawnPushes[WHITE][H8], 0u);
  EXPECT_EQ(pawnAttacks[BLACK][A2], bits({B1}));
  EXPECT_EQ(pawnPushes[BLACK][A2], bits({A1}));
  EXPECT_EQ(pawnAttacks[BLACK][E7], bits({D6, F6}));
  EXPECT_EQ(pawnPushes[BLACK][E7], bits({E6, E5}));
  EXPECT_EQ(pawnAttacks[BLACK][E1] | pawnPushes[BLACK][E1], 0u);
  // White pawns never stand on the first rank, yet the table has entries there: both captures and
  // a single push, without the double step.
  EXPECT_EQ(pawnAttacks[WHITE][E1], bits({D2, F2}));
  EXPECT_EQ(pawnPushes[WHITE][E1], bits({E2}));
  EXPECT_EQ(knightAttacks[A1], bits({B3, C2}));
  EXPECT_EQ(popCount(knightAttacks[D4]), 8);
  EXPECT_EQ(kingAttacks[H8], bits({G8, G7, H7}));
}

TEST(Attacks, LineMasks) {
  EXPECT_EQ(fileNoSq[E4], 0x1010101010101010ULL & ~squareBit[E4]);
  EXPECT_EQ(rankNoSq[E4], 0xFF000000ULL & ~squareBit[E4]);
  EXPECT_EQ(diagNoSq[C1], bits({D2, E3, F4, G5, H6}));
  EXPECT_EQ(antiDiagNoSq[C1], bits({B2, A3}));
  EXPECT_EQ(betweenSquares[A1][H8], bits({B2, C3, D4, E5, F6, G7}));
  EXPECT_EQ(betweenSquares[A1][B3], 0u);
  // Unlike the squares between, the line runs from edge to edge and includes both given squares:
  // here a1 to h8.
  EXPECT_EQ(lineThrough[B2][C3], 0x8040201008040201ULL);
}

// The origins of a target set are the squares whose pawn attacks reach it:
// for single squares (the board's edges included) and for random sets.
TEST(Attacks, PawnAttackOriginsReachTheTargets) {
  TestRandom random(26);
  for (Color c = WHITE; c <= BLACK; ++c) {
    // Looking back from the target is the other colour's attack: white pawns that attack d5 stand
    // on c4 and e4, where a black pawn on d5 attacks.
    for (Square s = A1; s <= H8; ++s)
      EXPECT_EQ(pawnAttackOrigins(c, squareBit[s]), pawnAttacks[opponentOf(c)][s]) << squareName[s];
    for (int i = 0; i < 200; ++i) {
      const Bitboard targets = random.next() & random.next();
      Bitboard expected = 0;
      for (Square from = A1; from <= H8; ++from)
        if (pawnAttacks[c][from] & targets) expected |= squareBit[from];
      EXPECT_EQ(pawnAttackOrigins(c, targets), expected);
    }
  }
}
