#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/Types.h"

// Attack sets and square masks, all looked up by index: nothing on the hot
// path walks a ray. Leaper and mask tables are constexpr; the two sliding
// tables are filled once by initMagicTables.

namespace attacks_detail {

constexpr bool onBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

constexpr Bitboard bitAt(int file, int rank) {
  return onBoard(file, rank) ? Bitboard{1} << (rank * 8 + file) : Bitboard{0};
}

// Squares reached by single steps (dx, dy) from s.
template <std::size_t N>
constexpr Bitboard leaps(int s, const int (&steps)[N][2]) {
  Bitboard b = 0;
  for (const auto& d : steps) b |= bitAt((s & 7) + d[0], (s >> 3) + d[1]);
  return b;
}

constexpr int KNIGHT_STEPS[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2},
                                    {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int KING_STEPS[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1},
                                  {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

// Squares along direction (dx, dy) from s, stopping at (and including) the
// first blocker; with edges=false the last square before the edge is dropped.
constexpr Bitboard ray(int s, int dx, int dy, Bitboard occupied, bool edges) {
  Bitboard b = 0;
  int f = (s & 7) + dx;
  int r = (s >> 3) + dy;
  while (onBoard(f, r)) {
    if (!edges && !onBoard(f + dx, r + dy)) break;
    Bitboard bit = Bitboard{1} << (r * 8 + f);
    b |= bit;
    if (occupied & bit) break;
    f += dx;
    r += dy;
  }
  return b;
}

constexpr Bitboard slide(int s, Bitboard occupied, bool diagonal, bool edges) {
  if (diagonal)
    return ray(s, 1, 1, occupied, edges) | ray(s, -1, 1, occupied, edges) |
           ray(s, 1, -1, occupied, edges) | ray(s, -1, -1, occupied, edges);
  return ray(s, 1, 0, occupied, edges) | ray(s, -1, 0, occupied, edges) |
         ray(s, 0, 1, occupied, edges) | ray(s, 0, -1, occupied, edges);
}

constexpr Bitboard pawnTable(int color, int s) {
  int f = s & 7;
  int r = s >> 3;
  int dir = color == WHITE ? 1 : -1;
  if ((color == WHITE && r == 7) || (color == BLACK && r == 0)) return 0;
  Bitboard b = bitAt(f, r + dir) | bitAt(f - 1, r + dir) | bitAt(f + 1, r + dir);
  if ((color == WHITE && r == 1) || (color == BLACK && r == 6)) b |= bitAt(f, r + 2 * dir);
  return b;
}

template <typename F>
constexpr std::array<Bitboard, 64> table64(F f) {
  std::array<Bitboard, 64> t{};
  for (int s = 0; s < 64; ++s) t[static_cast<std::size_t>(s)] = f(s);
  return t;
}

constexpr Bitboard fileOf(int s) {
  Bitboard b = 0;
  for (int r = 0; r < 8; ++r) b |= bitAt(s & 7, r);
  return b;
}

constexpr Bitboard lineOf(int s, int dx, int dy) {
  return ray(s, dx, dy, 0, true) | ray(s, -dx, -dy, 0, true);
}

// Own file and adjacent files, strictly in front of s from c's point of view.
constexpr Bitboard passedSpan(int color, int s) {
  Bitboard b = 0;
  int f = s & 7;
  int r = s >> 3;
  for (int rr = 0; rr < 8; ++rr) {
    if (color == WHITE ? rr <= r : rr >= r) continue;
    b |= bitAt(f - 1, rr) | bitAt(f, rr) | bitAt(f + 1, rr);
  }
  return b;
}

}  // namespace attacks_detail

inline constexpr std::array<Bitboard, 64> knightAttacks = attacks_detail::table64(
    [](int s) { return attacks_detail::leaps(s, attacks_detail::KNIGHT_STEPS); });
inline constexpr std::array<Bitboard, 64> kingAttacks = attacks_detail::table64(
    [](int s) { return attacks_detail::leaps(s, attacks_detail::KING_STEPS); });
inline constexpr std::array<std::array<Bitboard, 64>, 2> pawnMoves = {
    attacks_detail::table64([](int s) { return attacks_detail::pawnTable(WHITE, s); }),
    attacks_detail::table64([](int s) { return attacks_detail::pawnTable(BLACK, s); })};

inline constexpr std::array<Bitboard, 64> fileNoSq = attacks_detail::table64(
    [](int s) { return attacks_detail::fileOf(s) & ~(Bitboard{1} << s); });
inline constexpr std::array<Bitboard, 64> rankNoSq = attacks_detail::table64(
    [](int s) { return (Bitboard{0xFF} << (s & 56)) & ~(Bitboard{1} << s); });
inline constexpr std::array<Bitboard, 64> diagNoSq =
    attacks_detail::table64([](int s) { return attacks_detail::lineOf(s, 1, 1); });
inline constexpr std::array<Bitboard, 64> antiDiagNoSq =
    attacks_detail::table64([](int s) { return attacks_detail::lineOf(s, -1, 1); });
inline constexpr std::array<Bitboard, 64> adjacentFiles = attacks_detail::table64([](int s) {
  int f = s & 7;
  return (f > 0 ? attacks_detail::fileOf(s - 1) : 0) | (f < 7 ? attacks_detail::fileOf(s + 1) : 0);
});
inline constexpr std::array<std::array<Bitboard, 64>, 2> passedMask = {
    attacks_detail::table64([](int s) { return attacks_detail::passedSpan(WHITE, s); }),
    attacks_detail::table64([](int s) { return attacks_detail::passedSpan(BLACK, s); })};

inline constexpr std::array<Bitboard, 64> rookMask = attacks_detail::table64(
    [](int s) { return attacks_detail::slide(s, 0, false, false); });
inline constexpr std::array<Bitboard, 64> bishopMask = attacks_detail::table64(
    [](int s) { return attacks_detail::slide(s, 0, true, false); });

extern const Bitboard rookMagic[64];
extern const Bitboard bishopMagic[64];

// One shift per square: 64 minus the mask size, so every block has one slot
// per occupancy subset of its mask.
inline constexpr std::array<int32_t, 64> rookShift = [] {
  std::array<int32_t, 64> t{};
  for (int s = 0; s < 64; ++s) t[static_cast<std::size_t>(s)] = 64 - popCount(rookMask[static_cast<std::size_t>(s)]);
  return t;
}();
inline constexpr std::array<int32_t, 64> bishopShift = [] {
  std::array<int32_t, 64> t{};
  for (int s = 0; s < 64; ++s)
    t[static_cast<std::size_t>(s)] = 64 - popCount(bishopMask[static_cast<std::size_t>(s)]);
  return t;
}();

namespace attacks_detail {
// Start of each square's block inside the one flat table per slider kind.
constexpr std::array<uint32_t, 65> blockOffsets(const std::array<int32_t, 64>& shifts) {
  std::array<uint32_t, 65> t{};
  for (std::size_t s = 0; s < 64; ++s) t[s + 1] = t[s] + (uint32_t{1} << (64 - shifts[s]));
  return t;
}
}  // namespace attacks_detail

inline constexpr std::array<uint32_t, 65> rookOffset = attacks_detail::blockOffsets(rookShift);
inline constexpr std::array<uint32_t, 65> bishopOffset = attacks_detail::blockOffsets(bishopShift);
inline constexpr uint32_t ROOK_TABLE_SIZE = rookOffset[64];
inline constexpr uint32_t BISHOP_TABLE_SIZE = bishopOffset[64];
static_assert(BISHOP_TABLE_SIZE == 5248);

extern Bitboard rookAttackTable[ROOK_TABLE_SIZE];
extern Bitboard bishopAttackTable[BISHOP_TABLE_SIZE];

// Squares strictly between two squares on a common line (0 otherwise), and the
// whole line through both (0 if they share none). Filled with the slider tables.
extern Bitboard betweenSquares[64][64];
extern Bitboard lineThrough[64][64];

// Fills the sliding tables; safe to call more than once.
void initMagicTables();

inline Bitboard bishopAttacks(Square s, Bitboard occupied) {
  return bishopAttackTable[bishopOffset[s] +
                           static_cast<uint32_t>(((occupied & bishopMask[s]) * bishopMagic[s]) >>
                                                 bishopShift[s])];
}

inline Bitboard rookAttacks(Square s, Bitboard occupied) {
  return rookAttackTable[rookOffset[s] +
                         static_cast<uint32_t>(((occupied & rookMask[s]) * rookMagic[s]) >>
                                               rookShift[s])];
}

inline Bitboard queenAttacks(Square s, Bitboard occupied) {
  return bishopAttacks(s, occupied) | rookAttacks(s, occupied);
}
