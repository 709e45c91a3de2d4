/*
 * Builds the lookup tables behind the slider attack functions. For each square, every occupancy
 * subset of its mask is enumerated, its attack set is worked out from precomputed rays, and the
 * result is stored at the slot that the square's multiplier and shift select. The lookups in
 * core/Attacks.h repeat the same multiply and shift, so multiplier, mask, shift and offset must
 * stay in step. initMagicTables must run before any slider lookup, and it fills the slider tables
 * first because the between and line tables are derived from them.
 */
#include "core/Attacks.h"

#include <array>
#include <bit>

// Multipliers found offline by bench/FindMagics.cpp (a deterministic
// xorshift search); the a1, b1 and h8 entries were fixed in advance.
const BySquare<Bitboard> rookMagic = {{
    0x0080001020400080ULL, 0x0040001000200040ULL, 0x2100110008402002ULL, 0x0880080081041000ULL,
    0x0200020020041008ULL, 0x2300040008010012ULL, 0x0C00283004008201ULL, 0x0180010000407A80ULL,
    0x0168800080400020ULL, 0x0010400040201000ULL, 0x1001002001001048ULL, 0x1001002408100100ULL,
    0x0801000408010012ULL, 0x4001000209000400ULL, 0x08A20004C8020001ULL, 0x2002801145002280ULL,
    0x0080860021004200ULL, 0x001000C009402002ULL, 0x00B0002004002800ULL, 0x100A808010020800ULL,
    0x8101010008000410ULL, 0x0244008002000480ULL, 0x0000040010810208ULL, 0x2000020000448534ULL,
    0x4104400480008033ULL, 0x0000810100204000ULL, 0x0440430900200010ULL, 0x4600240900100100ULL,
    0x0060080080040080ULL, 0x0001000300080400ULL, 0x0004084400011002ULL, 0x0023040200008041ULL,
    0x0580050043002080ULL, 0x0400804002802008ULL, 0x0001002001004010ULL, 0x1000200901001000ULL,
    0x4410800801800C00ULL, 0xA012003806001004ULL, 0x0020100104008802ULL, 0x0004808402000041ULL,
    0x0010400170898000ULL, 0x0080500020004004ULL, 0x1040408012020020ULL, 0x8010040008004040ULL,
    0x2001080100110004ULL, 0x0000020004008080ULL, 0x0021010810040002ULL, 0x0800008C43020024ULL,
    0x0000800021005100ULL, 0x0070201040008080ULL, 0x0000D04282006A00ULL, 0x0010014400080240ULL,
    0x0001080110050100ULL, 0x0012000810240600ULL, 0x0402000801040200ULL, 0x028100108A004100ULL,
    0x0050800300102045ULL, 0x8208210040120882ULL, 0x8010600101183441ULL, 0x020B000910006045ULL,
    0x0241001002480005ULL, 0x0081000400880241ULL, 0x0000009008024124ULL, 0x0001FFFAABFAD1A2ULL,
}};
// One entry per square in square order, a1 first. An entry is only known to be collision-free with
// its own square's mask and shift, so reordering the list breaks the tables.
const BySquare<Bitboard> bishopMagic = {{
    0x0002020202020200ULL, 0x0002020202020000ULL, 0x400820841080A800ULL, 0x00A1104500002080ULL,
    0x80E1104000A00000ULL, 0x4002080208300000ULL, 0x4504008410090000ULL, 0x0000221100884008ULL,
    0x0000085010408104ULL, 0x0080091001020020ULL, 0x1800084084088008ULL, 0x0001222082100802ULL,
    0x20120C1028001008ULL, 0x0400411008048050ULL, 0x1080008221202210ULL, 0x000C004424040202ULL,
    0x01441020A0142149ULL, 0x0018002250344082ULL, 0x0050000903020414ULL, 0x008C208802002040ULL,
    0x080A100401200480ULL, 0x8001022200410400ULL, 0x104A041918013446ULL, 0x008A000082008238ULL,
    0x04A0060008100430ULL, 0x0008220008820801ULL, 0x2508041208005010ULL, 0x4008080200202020ULL,
    0x2441001013004000ULL, 0x0030008060407000ULL, 0x4008108000420800ULL, 0x0012021050290100ULL,
    0x0210080482200500ULL, 0xCC01112048100480ULL, 0x0020402806500440ULL, 0x00048E0080580080ULL,
    0x0040102020020080ULL, 0x0028010440080807ULL, 0x4601041108008800ULL, 0x8040810E04104200ULL,
    0x901210110400088AULL, 0xA003080212081050ULL, 0x00C1004048401004ULL, 0x900000A014400800ULL,
    0x0008021040405401ULL, 0x4020008206002090ULL, 0x0004190424030100ULL, 0x0424008A02026250ULL,
    0x8004088250900040ULL, 0x1C00430088A04200ULL, 0x0001020094040001ULL, 0x8040210020880061ULL,
    0x2010040450442032ULL, 0x0800840850044001ULL, 0x0004040802140004ULL, 0x0004080A04222020ULL,
    0x8088802110022000ULL, 0x1081A10416114400ULL, 0x0205010A24060820ULL, 0x0000000720411080ULL,
    0x1008000208430400ULL, 0x580C026028810840ULL, 0x802020441020A110ULL, 0x0002020202020200ULL,
}};

// As globals these start zeroed, so a lookup made before initMagicTables reports no attacks at all
// instead of failing.
Bitboard rookAttackTable[ROOK_TABLE_SIZE];
Bitboard bishopAttackTable[BISHOP_TABLE_SIZE];
BySquare<BySquare<Bitboard>> betweenSquares;
BySquare<BySquare<Bitboard>> lineThrough;

namespace {

// The eight directions, the first four towards higher square numbers.
constexpr int DIRECTIONS[8][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}, {-1, 0}, {0, -1}, {-1, -1}, {1, -1}};

// Each direction's squares from each square on an empty board.
constexpr auto RAYS = [] {
  BySquare<Bitboard> rays[8]{};
  for (int d = 0; d < 8; ++d)
    for (Square s = A1; s <= H8; ++s)
      rays[d][s] = attacks_detail::ray(s, DIRECTIONS[d][0], DIRECTIONS[d][1], 0, true);
  // A built-in array cannot be returned by value, hence the copy into a std::array.
  return std::to_array(rays);
}();

// The slider walk of attacks_detail::slide by rays: each ray is cut behind
// its nearest blocker (the lowest square on a rising ray, the highest on a
// falling one), a few instructions instead of a walk per square.
Bitboard slideByRays(Square s, Bitboard occupied, bool diagonal) {
  // Indices into DIRECTIONS; in both lists the first two rise and the last two fall, which the d <
  // 4 test below relies on.
  constexpr int STRAIGHT[4] = {0, 1, 4, 5};
  constexpr int DIAGONAL[4] = {2, 3, 6, 7};
  Bitboard attacks = 0;
  for (const int d : diagonal ? DIAGONAL : STRAIGHT) {
    Bitboard ray = RAYS[d][s];
    const Bitboard blockers = ray & occupied;
    // An empty set has no nearest blocker, and scanning it would give an index outside the ray
    // table.
    if (blockers != 0) {
      const Square nearest =
          d < 4 ? bitScanForward(blockers) : static_cast<Square>(63 - std::countl_zero(blockers));
      // The blocker's own ray is the tail of this one, so the XOR removes just the squares behind
      // it and keeps the blocker as attacked. Rook a1, blocker a4: a2-a8 without a5-a8 leaves
      // a2-a4.
      ray ^= RAYS[d][nearest];
    }
    attacks |= ray;
  }
  return attacks;
}

// Every occupancy subset of the mask goes to its magic slot; the subsets
// are enumerated by carrying through the mask's bits.
void fillBlock(Bitboard* block, Square s, Bitboard mask, Bitboard magic, int shift, bool diagonal) {
  Bitboard o = 0;
  do {
    // Subsets may share a slot only if their attack sets are equal; nothing checks this here, so a
    // bad multiplier would silently overwrite entries.
    block[static_cast<std::size_t>((o * magic) >> shift)] = slideByRays(s, o, diagonal);
    // With mask 0b101, o runs 0, 0b001, 0b100, 0b101 and back to 0, which ends the loop; the test
    // comes last so that the empty subset is stored too.
    o = (o - mask) & mask;
  } while (o != 0);
}

}  // namespace

// Idempotent: the same values are written on every call.
void initMagicTables() {
  for (Square s = A1; s <= H8; ++s)
    fillBlock(bishopAttackTable + bishopOffset[s], s, bishopMask[s], bishopMagic[s], bishopShift[s],
              true);
  for (Square s = A1; s <= H8; ++s)
    fillBlock(rookAttackTable + rookOffset[s], s, rookMask[s], rookMagic[s], rookShift[s], false);
  for (Square a = A1; a <= H8; ++a) {
    for (Square b = A1; b <= H8; ++b) {
      // Pairs on no common line, and a square paired with itself, keep these zeros.
      betweenSquares[a][b] = 0;
      lineThrough[a][b] = 0;
      if (a == b) continue;
      const Bitboard bb = squareBit[b];
      if (rookAttacks(a, 0) & bb) {
        // Each square blocks the other's attack, so only the squares strictly between are in both
        // sets: a1 and d1 give b1 and c1.
        betweenSquares[a][b] = rookAttacks(a, bb) & rookAttacks(b, squareBit[a]);
        // Neither square attacks itself, so both are added by hand; a1 and d1 give the whole first
        // rank.
        lineThrough[a][b] = (rookAttacks(a, 0) & rookAttacks(b, 0)) | squareBit[a] | bb;
      } else if (bishopAttacks(a, 0) & bb) {
        betweenSquares[a][b] = bishopAttacks(a, bb) & bishopAttacks(b, squareBit[a]);
        lineThrough[a][b] = (bishopAttacks(a, 0) & bishopAttacks(b, 0)) | squareBit[a] | bb;
      }
    }
  }
}
