#include "core/Board.h"

// Movement rules of the piece on from, on the current board; no turn test.
bool Board::pieceCanReach(Square from, Square to) const {
  if (from < 0 || from >= 64 || to < 0 || to >= 64) return false;
  const PieceTypeByColor p = squares[from];
  if (p == EMPTY) return false;
  const PieceColor q = pieceColor[p];
  const Bitboard occ = occupied();
  const Bitboard target = squareBit[to];
  switch (pieceType[p]) {
    case PAWN: {
      const Bitboard captures = pawnMoves[q][from] & ~fileNoSq[from];
      if (captures & target) {
        if (occ & target) return true;
        if (enPassant == SQUARE_NONE) return false;
        return to == (q == WHITE ? enPassant + 8 : enPassant - 8);
      }
      const Bitboard advances = pawnMoves[q][from] & fileNoSq[from];
      if ((advances & target) == 0 || (occ & target) != 0) return false;
      const int32_t distance = to > from ? to - from : from - to;
      if (distance == 16) return (occ & squareBit[(from + to) / 2]) == 0;
      return true;
    }
    case KNIGHT: return (knightAttacks[from] & target) != 0;
    case BISHOP: return (bishopAttacks(from, occ) & target) != 0;
    case ROOK: return (rookAttacks(from, occ) & target) != 0;
    case QUEEN: return (queenAttacks(from, occ) & target) != 0;
    case KING: return (kingAttacks[from] & target) != 0;
    default: return false;
  }
}

// For moves from elsewhere (hash table, killers): playable by the piece on from?
bool Board::isMovePseudoLegal(const MoveIterator::Move& move) const {
  const Square from = move.from;
  const Square to = move.to;
  if (from < 0 || from >= 64 || to < 0 || to >= 64) return false;
  const PieceTypeByColor p = squares[from];
  if (p == EMPTY) return false;
  if (pieceColor[squares[to]] == pieceColor[p]) return false;
  // A king's castling step, of either colour, answers by the castling rules.
  if (pieceType[p] == KING) {
    for (PieceColor c = WHITE; c <= BLACK; ++c)
      for (const CastlingSide side : CASTLING_SIDES)
        if (from == castlingOf(c, side).kingFrom && to == castlingOf(c, side).kingTo)
          return canCastle(sideToMove, side);
  }
  return pieceCanReach(from, to);
}

// Legal-move count without making most moves: pinned pieces must stay on the
// pin line and king steps must land on unattacked squares. En passant, check
// and odd boards (not exactly one king) take the plain make-and-test route.
uint64_t Board::countLegalMoves() {
  const PieceColor side = sideToMove;
  const Bitboard kings = pieceBitboard[colorPieces[side][KING]];
  MoveIterator::MoveList list;
  list.size = 0;
  const bool simple = kings != 0 && (kings & (kings - 1)) == 0 && !isInCheck(side);
  if (!simple) {
    if (isInCheck(side)) generateEvasions(side, list);
    else generateAllMoves(side, list);
    uint64_t count = 0;
    MoveBackup backup;
    for (uint64_t i = 0; i < list.size; ++i) {
      doMove(list.moves[i], backup);
      if (!isLastMoveIllegal()) ++count;
      undoMove(backup);
    }
    return count;
  }
  generateAllMoves(side, list);
  const Square king = bitScanForward(kings);
  const Bitboard pinned = pinnedPieces(side, king);
  const Bitboard occWithoutKing = occupied() ^ kings;
  const Square ep = epTarget(side);
  const PieceTypeByColor ownPawn = colorPieces[side][PAWN];
  uint64_t count = 0;
  for (uint64_t i = 0; i < list.size; ++i) {
    const MoveIterator::Move& m = list.moves[i];
    if (m.from == king) {
      if (m.type == TYPE_CASTLE || !isSquareAttackedWith(side, m.to, occWithoutKing)) ++count;
    } else if (m.to == ep && squares[m.from] == ownPawn) {
      MoveBackup backup;
      doMove(m, backup);
      if (!isLastMoveIllegal()) ++count;
      undoMove(backup);
    } else if ((pinned & squareBit[m.from]) == 0 || (lineThrough[king][m.from] & squareBit[m.to]) != 0) {
      ++count;
    }
  }
  return count;
}
