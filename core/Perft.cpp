#include "core/Perft.h"

#include <cassert>

#include "core/AttackTests.h"
#include "core/MoveGen.h"

namespace {

// Most pseudo-legal moves a side's material could give: a pawn on its seventh
// rank has three destinations of four promotions each, plus king and castling.
int32_t pseudoMoveBound(const ByPiece<Bitboard>& pb, const PieceCodes& own) {
  return 12 * popCount(pb[own[PAWN]]) + 8 * popCount(pb[own[KNIGHT]]) + 13 * popCount(pb[own[BISHOP]]) +
         14 * popCount(pb[own[ROOK]]) + 27 * popCount(pb[own[QUEEN]]) + 8 + 2;
}

// Whether c's material could write more moves than a list holds. Sixteen
// pieces with at most one queen never can (at most 14 x 14 + 27 + 10), so
// the sum is only taken for boards beyond that.
inline bool mayOverfillList(const Board& board, Color c) {
  const auto& own = colorPieces[c];
  const Bitboard queens = board.pieces(own[QUEEN]);
  if (popCount(board.occupancy(c)) <= 16 && (queens & (queens - 1)) == 0) return false;
  return pseudoMoveBound(board.pieceSets(), own) > static_cast<int32_t>(MAX_MOVES);
}

// Moves of pieces that move as KIND onto allowed squares.
template <PieceType KIND>
inline uint64_t countPieceMoves(Bitboard pieces, Bitboard occ, Bitboard allowed) {
  uint64_t count = 0;
  forEachPieceMoves<KIND>(pieces, occ, allowed, [&](Square, Bitboard dest) {
    count += static_cast<uint64_t>(popCount(dest));
  });
  return count;
}

// The records of pawn moves onto dest: one each, a promotion one per piece.
inline uint64_t pawnRecords(Bitboard dest, Bitboard lastRank) {
  return static_cast<uint64_t>(popCount(dest) + (PROMOTION_CHOICES - 1) * popCount(dest & lastRank));
}

// Moves of c's pinned pieces onto allowed squares of the line through each
// and c's king; a pawn's advances and captures as records, four for a
// promotion. Pins are rare enough to take the pieces one by one.
uint64_t countPinnedMoves(const Board& board, Color c, Square king, Bitboard pinned, Bitboard allowed) {
  const Bitboard occ = board.occupied();
  const Bitboard lastRank = c == WHITE ? rankSquares[RANK_8] : rankSquares[RANK_1];
  uint64_t count = 0;
  for (Bitboard b = pinned; b != 0; b &= b - 1) {
    const Square from = bitScanForward(b);
    const Piece piece = board.pieceOn(from);
    const Bitboard line = allowed & lineThrough[king][from];
    if (pieceType[piece] != PAWN) {
      count += static_cast<uint64_t>(popCount(pieceAttacks(piece, from, occ) & line));
      continue;
    }
    const PawnAdvances advances = pawnAdvances(c, squareBit[from], ~occ);
    const Bitboard dest =
        (pawnAttacks[c][from] & board.occupancy(opponentOf(c))) | advances.single | advances.twice;
    count += pawnRecords(dest & line, lastRank);
  }
  return count;
}

// Every square the pieces of colour `by` attack under the occupancy.
inline Bitboard attackedSquares(const Board& board, Color by, Bitboard occ) {
  const auto& pieces = colorPieces[by];
  const ByPiece<Bitboard>& pb = board.pieceSets();
  Bitboard attacked = pawnAttacksOf(by, pb[pieces[PAWN]]);
  for (Bitboard b = pb[pieces[KNIGHT]]; b != 0; b &= b - 1)
    attacked |= pieceAttacks<KNIGHT>(bitScanForward(b), occ);
  const Bitboard queens = pb[pieces[QUEEN]];
  for (Bitboard b = pb[pieces[BISHOP]] | queens; b != 0; b &= b - 1)
    attacked |= pieceAttacks<BISHOP>(bitScanForward(b), occ);
  for (Bitboard b = pb[pieces[ROOK]] | queens; b != 0; b &= b - 1)
    attacked |= pieceAttacks<ROOK>(bitScanForward(b), occ);
  for (Bitboard b = pb[pieces[KING]]; b != 0; b &= b - 1)
    attacked |= pieceAttacks<KING>(bitScanForward(b), occ);
  return attacked;
}

}  // namespace

// Legal moves of the generated list, by making each one and asking whether
// the mover's king is left attacked.
uint64_t countByMaking(Board& board) {
  const Color side = board.sideToMove();
  MoveList list;
  if (isInCheck(board, side)) generateEvasions(board, side, list);
  else generateAllMoves(board, side, list);
  uint64_t count = 0;
  MoveBackup backup;
  for (uint64_t i = 0; i < list.size; ++i) {
    board.doCountingMove(list.moves[i], backup);
    if (!isLastMoveIllegal(board)) ++count;
    board.undoCountingMove(backup);
  }
  return count;
}

namespace {

// The count for a side with one king on `king`, in check from `checkers` or
// not; out of check every target mask is all squares and folds away.
template <bool IN_CHECK>
uint64_t countLegalMovesOf(const Board& board, Square king, Bitboard pinned, Bitboard checkers) {
  const Color side = board.sideToMove();
  const auto& own = colorPieces[side];
  assert(board.pieces(own[KING]) == squareBit[king]);
  assert(IN_CHECK == (checkers != 0) && (pinned & ~board.occupancy(side)) == 0);
  const Bitboard occ = board.occupied();
  // Where a move other than the king's may land. A pinned piece cannot
  // answer a check: its line and the checker's meet only on the king.
  Bitboard target = ~Bitboard{0};
  if constexpr (IN_CHECK)
    target =
        (checkers & (checkers - 1)) != 0 ? 0 : checkers | betweenSquares[king][bitScanForward(checkers)];
  const Bitboard empty = ~occ;
  const Bitboard enemies = board.occupancy(opponentOf(side));
  const Bitboard notOwn = ~board.occupancy(side);
  uint64_t count = 0;

  // Pawns off the pin lines, all at once; a double step passes its first
  // square whether or not that square answers a check.
  const Bitboard pawns = board.pieces(own[PAWN]);
  const Bitboard freePawns = pawns & ~pinned;
  const Bitboard lastRank = side == WHITE ? rankSquares[RANK_8] : rankSquares[RANK_1];
  const PawnAdvances advances = pawnAdvances(side, freePawns, empty);
  const Bitboard ahead = pawnsForward(side, freePawns);
  const Bitboard singles = advances.single & target;
  const Bitboard leftCaptures = ((ahead & ~FILE_A_SQUARES) >> 1) & enemies & target;
  const Bitboard rightCaptures = ((ahead & ~FILE_H_SQUARES) << 1) & enemies & target;
  count += static_cast<uint64_t>(popCount(singles) + popCount(advances.twice & target) +
                                 popCount(leftCaptures) + popCount(rightCaptures));
  // Only a step onto the last rank can promote (twice never reaches it).
  if (((singles | leftCaptures | rightCaptures) & lastRank) != 0)
    count += (PROMOTION_CHOICES - 1) *
             static_cast<uint64_t>(popCount(singles & lastRank) + popCount(leftCaptures & lastRank) +
                                   popCount(rightCaptures & lastRank));
  const Bitboard allowed = notOwn & target;
  // Pinned pieces, one by one, along their line (a knight never can move).
  if (pinned != 0) count += countPinnedMoves(board, side, king, pinned, allowed);
  // En passant can uncover the king along the rank of both pawns, and may
  // answer a check or not: the board's own rule settles both.
  for (Bitboard b = enPassantCapturers(board, side); b != 0; b &= b - 1)
    if (enPassantLeavesKingSafe(board, side, king, bitScanForward(b), board.enPassant())) ++count;

  // Knights, bishops, rooks, queens off the pin lines.
  count += countPieceMoves<KNIGHT>(board.pieces(own[KNIGHT]) & ~pinned, occ, allowed);
  count += countPieceMoves<BISHOP>(board.pieces(own[BISHOP]) & ~pinned, occ, allowed);
  count += countPieceMoves<ROOK>(board.pieces(own[ROOK]) & ~pinned, occ, allowed);
  count += countPieceMoves<QUEEN>(board.pieces(own[QUEEN]) & ~pinned, occ, allowed);

  // The king's steps and castlings, against the squares the enemy attacks
  // once the king has left its own (a slider's ray then runs on past it):
  // up to three steps square by square, more or any castling against one
  // set of every attacked square. Out of check, a ray through the king's
  // home square that reached a square castling crosses would have reached
  // the king first, so that set serves castling as it stands.
  const Bitboard steps = pieceAttacks<KING>(king, occ) & notOwn;
  // The castlings still to be tried, by their rights bits (a king that
  // stays where it is crosses nothing, so the squares cannot say).
  int32_t open = 0;
  if constexpr (!IN_CHECK) {
    // Castling leaves its side no rights (a board invariant), so the rights
    // alone say which castlings are still to be tried.
    const int32_t rights = board.castleRights(side);
    if (rights != 0) {
      for (const CastlingSide cs : CASTLING_SIDES)
        if (castlingIsOpen(board, side, cs, occ)) open |= castlingRight(cs);
    }
  }
  const Bitboard occWithoutKing = occ ^ squareBit[king];
  if (open == 0 && popCount(steps) <= 3) {
    for (Bitboard dest = steps; dest != 0; dest &= dest - 1)
      if (!isSquareAttackedWith(board, side, bitScanForward(dest), occWithoutKing)) ++count;
    return count;
  }
  const Bitboard attacked = attackedSquares(board, opponentOf(side), occWithoutKing);
  count += static_cast<uint64_t>(popCount(steps & ~attacked));
  if constexpr (!IN_CHECK) {
    for (const CastlingSide cs : CASTLING_SIDES) {
      if ((open & castlingRight(cs)) != 0 &&
          castlingIsSafe(board, side, board.castlingOf(side, cs), occWithoutKing,
                         [&](Bitboard squares) { return (attacked & squares) != 0; }))
        ++count;
    }
  }
  return count;
}

}  // namespace

// Legal-move count without a move list: destinations are counted as sets. A
// pinned piece keeps only the squares of its pin line, king steps must land
// on unattacked squares, en passant takes the board's own test. In check a move
// other than the king's must take the one checker or step between; against
// two only the king moves. Odd boards (not exactly one king) and material
// that could overfill the generator's list take the make-and-test route, so
// the count is always that route's.
uint64_t countLegalMoves(Board& board) {
  const Color side = board.sideToMove();
  const auto& own = colorPieces[side];
  const Bitboard kings = board.pieces(own[KING]);
  if (kings == 0 || (kings & (kings - 1)) != 0 || mayOverfillList(board, side))
    return countByMaking(board);

  // The scan that finds the pins also finds a slider's check.
  const Square king = bitScanForward(kings);
  const auto& enemy = colorPieces[opponentOf(side)];
  const Bitboard occ = board.occupied();
  const KingLines lines = kingLines(board, side, king, occ);
  const Bitboard checkers = (pieceAttacks<KNIGHT>(king, occ) & board.pieces(enemy[KNIGHT])) |
                            (pawnAttacks[side][king] & board.pieces(enemy[PAWN])) |
                            (pieceAttacks<KING>(king, occ) & board.pieces(enemy[KING])) |
                            lines.sliderCheckers;
  return checkers == 0 ? countLegalMovesOf<false>(board, king, lines.pinned, 0)
                       : countLegalMovesOf<true>(board, king, lines.pinned, checkers);
}

namespace {
// The tree below a node at depth 2 or more. Evasions when in check,
// legality tested after each move that could uncover the king (king moves,
// en passant, pinned pieces, all in check); the level above the leaves
// counts legal moves without making them (same counts, far fewer makes).
uint64_t countTree(Board& board, int depth) {
  assert(depth >= 2);
  MoveList list;
  const Color side = board.sideToMove();
  const Bitboard tested = squaresNeedingLegalityTest(board, side);
  if (isInCheck(board, side)) generateEvasions(board, side, list);
  else generateAllMoves(board, side, list);
  uint64_t sum = 0;
  MoveBackup backup;
  for (uint64_t i = 0; i < list.size; ++i) {
    const Move& move = list.moves[i];
    board.doCountingMove(move, backup);
    // Moves from other squares cannot uncover the king: legal as generated.
    if ((tested & squareBit[move.from]) == 0 || !isLastMoveIllegal(board))
      sum += depth == 2 ? countLegalMoves(board) : countTree(board, depth - 1);
    board.undoCountingMove(backup);
  }
  return sum;
}
}  // namespace

uint64_t perft(Board& board, int depth) {
  if (depth <= 0) return 1;
  if (depth == 1) return countLegalMoves(board);
  return countTree(board, depth);
}
