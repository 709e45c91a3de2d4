#pragma once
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
template <std::size_t N> constexpr Bitboard leaps(Square s, const int (&steps)[N][2]) {
  Bitboard b = 0;
  for (const auto& d : steps) b |= bitAt(squareFile[s] + d[0], squareRank[s] + d[1]);
  return b;
}

constexpr int KNIGHT_STEPS[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                    {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int KING_STEPS[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

// Squares along direction (dx, dy) from s, stopping at (and including) the
// first blocker; with edges=false the last square before the edge is dropped.
constexpr Bitboard ray(Square s, int dx, int dy, Bitboard occupied, bool edges) {
  Bitboard b = 0;
  int f = squareFile[s] + dx;
  int r = squareRank[s] + dy;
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

constexpr Bitboard slide(Square s, Bitboard occupied, bool diagonal, bool edges) {
  if (diagonal)
    return ray(s, 1, 1, occupied, edges) | ray(s, -1, 1, occupied, edges) |
           ray(s, 1, -1, occupied, edges) | ray(s, -1, -1, occupied, edges);
  return ray(s, 1, 0, occupied, edges) | ray(s, -1, 0, occupied, edges) | ray(s, 0, 1, occupied, edges) |
         ray(s, 0, -1, occupied, edges);
}

// The squares a pawn of `color` on s attacks (captures on).
constexpr Bitboard pawnAttackSet(Color color, Square s) {
  const int f = squareFile[s];
  const int r = squareRank[s] + (color == WHITE ? 1 : -1);
  return bitAt(f - 1, r) | bitAt(f + 1, r);
}

// The squares a pawn of `color` on s advances to on an empty board: one step,
// and two from its start rank. None from its last rank.
constexpr Bitboard pawnPushSet(Color color, Square s) {
  const int f = squareFile[s];
  const int r = squareRank[s];
  const int dir = color == WHITE ? 1 : -1;
  Bitboard b = bitAt(f, r + dir);
  if ((color == WHITE && r == 1) || (color == BLACK && r == 6)) b |= bitAt(f, r + 2 * dir);
  return b;
}

constexpr Bitboard lineOf(Square s, int dx, int dy) {
  return ray(s, dx, dy, 0, true) | ray(s, -dx, -dy, 0, true);
}

}  // namespace attacks_detail

inline constexpr BySquare<Bitboard> knightAttacks = types_detail::bySquare<Bitboard>(
    [](Square s) { return attacks_detail::leaps(s, attacks_detail::KNIGHT_STEPS); });
inline constexpr BySquare<Bitboard> kingAttacks = types_detail::bySquare<Bitboard>(
    [](Square s) { return attacks_detail::leaps(s, attacks_detail::KING_STEPS); });
// A pawn's captures and its advances, kept apart: no caller wants both.
inline constexpr ByColor<BySquare<Bitboard>> pawnAttacks = {
    {types_detail::bySquare<Bitboard>([](Square s) { return attacks_detail::pawnAttackSet(WHITE, s); }),
     types_detail::bySquare<Bitboard>(
         [](Square s) { return attacks_detail::pawnAttackSet(BLACK, s); })}};
inline constexpr ByColor<BySquare<Bitboard>> pawnPushes = {
    {types_detail::bySquare<Bitboard>([](Square s) { return attacks_detail::pawnPushSet(WHITE, s); }),
     types_detail::bySquare<Bitboard>([](Square s) { return attacks_detail::pawnPushSet(BLACK, s); })}};

// Every square some pawn of colour c among `pawns` attacks: the set moved one
// rank forward and one file aside, either way.
inline constexpr Bitboard pawnAttacksOf(Color c, Bitboard pawns) {
  const Bitboard notA = pawns & ~FILE_A_SQUARES;
  const Bitboard notH = pawns & ~FILE_H_SQUARES;
  return c == WHITE ? (notA << 7) | (notH << 9) : (notH >> 7) | (notA >> 9);
}

// The squares from which a pawn of colour c attacks some square of targets:
// those a pawn of the other colour on the targets attacks.
inline constexpr Bitboard pawnAttackOrigins(Color c, Bitboard targets) {
  return pawnAttacksOf(opponentOf(c), targets);
}

// The four lines through a square, the square itself left out.
inline constexpr BySquare<Bitboard> fileNoSq = types_detail::bySquare<Bitboard>(
    [](Square s) { return fileSquares[squareFile[s]] & ~squareBit[s]; });
inline constexpr BySquare<Bitboard> rankNoSq = types_detail::bySquare<Bitboard>(
    [](Square s) { return rankSquares[squareRank[s]] & ~squareBit[s]; });
inline constexpr BySquare<Bitboard> diagNoSq =
    types_detail::bySquare<Bitboard>([](Square s) { return attacks_detail::lineOf(s, 1, 1); });
inline constexpr BySquare<Bitboard> antiDiagNoSq =
    types_detail::bySquare<Bitboard>([](Square s) { return attacks_detail::lineOf(s, -1, 1); });

inline constexpr BySquare<Bitboard> rookMask =
    types_detail::bySquare<Bitboard>([](Square s) { return attacks_detail::slide(s, 0, false, false); });
inline constexpr BySquare<Bitboard> bishopMask =
    types_detail::bySquare<Bitboard>([](Square s) { return attacks_detail::slide(s, 0, true, false); });

extern const BySquare<Bitboard> rookMagic;
extern const BySquare<Bitboard> bishopMagic;

// One shift per square: 64 minus the mask size, so every block has one slot
// per occupancy subset of its mask.
inline constexpr BySquare<int32_t> rookShift =
    types_detail::bySquare<int32_t>([](Square s) { return 64 - popCount(rookMask[s]); });
inline constexpr BySquare<int32_t> bishopShift =
    types_detail::bySquare<int32_t>([](Square s) { return 64 - popCount(bishopMask[s]); });

namespace attacks_detail {
// Start of each square's block inside the one flat table per slider kind;
// the entry after H8 is the table's size.
constexpr Table<Square, uint32_t, 65> blockOffsets(const BySquare<int32_t>& shifts) {
  Table<Square, uint32_t, 65> t{};
  for (Square s = A1; s <= H8; ++s) t[s + 1] = t[s] + (uint32_t{1} << (64 - shifts[s]));
  return t;
}
}  // namespace attacks_detail

inline constexpr Table<Square, uint32_t, 65> rookOffset = attacks_detail::blockOffsets(rookShift);
inline constexpr Table<Square, uint32_t, 65> bishopOffset = attacks_detail::blockOffsets(bishopShift);
inline constexpr uint32_t ROOK_TABLE_SIZE = rookOffset[SQUARE_NONE];
inline constexpr uint32_t BISHOP_TABLE_SIZE = bishopOffset[SQUARE_NONE];
static_assert(BISHOP_TABLE_SIZE == 5248);

extern Bitboard rookAttackTable[ROOK_TABLE_SIZE];
extern Bitboard bishopAttackTable[BISHOP_TABLE_SIZE];

// Squares strictly between two squares on a common line (0 otherwise), and the
// whole line through both (0 if they share none). Filled with the slider tables.
extern BySquare<BySquare<Bitboard>> betweenSquares;
extern BySquare<BySquare<Bitboard>> lineThrough;

// Fills the sliding tables; safe to call more than once.
void initMagicTables();

inline Bitboard bishopAttacks(Square s, Bitboard occupied) {
  return bishopAttackTable[bishopOffset[s] +
                           static_cast<uint32_t>(((occupied & bishopMask[s]) * bishopMagic[s]) >>
                                                 bishopShift[s])];
}

inline Bitboard rookAttacks(Square s, Bitboard occupied) {
  return rookAttackTable[rookOffset[s] + static_cast<uint32_t>(
                                             ((occupied & rookMask[s]) * rookMagic[s]) >> rookShift[s])];
}

inline Bitboard queenAttacks(Square s, Bitboard occupied) {
  return bishopAttacks(s, occupied) | rookAttacks(s, occupied);
}

// The squares a piece of one kind (knight to king) on s attacks under the
// occupancy: the one attack set per kind every attack question uses.
template <PieceType KIND> inline Bitboard pieceAttacks(Square s, Bitboard occupied) {
  static_assert(KIND >= KNIGHT && KIND <= KING);
  if constexpr (KIND == KNIGHT) return knightAttacks[s];
  else if constexpr (KIND == BISHOP) return bishopAttacks(s, occupied);
  else if constexpr (KIND == ROOK) return rookAttacks(s, occupied);
  else if constexpr (KIND == QUEEN) return queenAttacks(s, occupied);
  else return kingAttacks[s];
}

// The same for a piece code known only at run time, a pawn by its colour's
// captures; nothing for EMPTY.
inline Bitboard pieceAttacks(Piece piece, Square s, Bitboard occupied) {
  switch (pieceType[piece]) {
    case PAWN: return pawnAttacks[pieceColor[piece]][s];
    case KNIGHT: return pieceAttacks<KNIGHT>(s, occupied);
    case BISHOP: return pieceAttacks<BISHOP>(s, occupied);
    case ROOK: return pieceAttacks<ROOK>(s, occupied);
    case QUEEN: return pieceAttacks<QUEEN>(s, occupied);
    case KING: return pieceAttacks<KING>(s, occupied);
    default: return 0;
  }
}
