#include "core/MoveGen.h"

#include <optional>

#include "core/ProtocolMove.h"

// Movement rules of the piece on from, on the current board; no turn test.
bool pieceCanReach(const Board& board, Square from, Square to) {
  if (!isSquare(from) || !isSquare(to)) return false;
  const Piece p = board.pieceOn(from);
  if (p == EMPTY) return false;
  const Bitboard occ = board.occupied();
  const Bitboard target = squareBit[to];
  const Bitboard attacks = pieceAttacks(p, from, occ);
  if (pieceType[p] != PAWN) return (attacks & target) != 0;
  // A pawn captures onto a piece or the en-passant target, and advances onto
  // empty squares only.
  const Color q = pieceColor[p];
  if (attacks & target) {
    if (occ & target) return true;
    if (board.enPassant() == SQUARE_NONE) return false;
    return to == (q == WHITE ? board.enPassant() + 8 : board.enPassant() - 8);
  }
  const Bitboard advances = pawnPushes[q][from];
  if ((advances & target) == 0 || (occ & target) != 0) return false;
  const int32_t distance = to > from ? to - from : from - to;
  if (distance == 16) return (occ & squareBit[static_cast<Square>((from + to) / 2)]) == 0;
  return true;
}

// Everything a generator guarantees, checked for a record that comes from
// elsewhere: a piece of the side to move on from, no own piece on to, a
// promotion exactly when a pawn reaches the last rank (to a piece of the
// mover's colour), castling by the castling rules, any other move by the
// piece's movement on this board. Whether it leaves the king attacked is
// settled after the move, as for generated moves.
bool isMovePseudoLegal(const Board& board, const Move& move) {
  const Color us = board.sideToMove();
  const Square from = move.from;
  const Square to = move.to;
  if (!isSquare(from) || !isSquare(to)) return false;
  const Piece p = board.pieceOn(from);
  if (p == EMPTY || pieceColor[p] != us) return false;
  // A castling may name the king's own rook as its destination.
  if (const std::optional<CastlingSide> side = castlingSideOf(board, move))
    return move.promotionPiece == EMPTY && canCastle(board, us, *side);
  if (pieceColor[board.pieceOn(to)] == us) return false;
  const bool lastRank = squareRank[to] == (us == WHITE ? RANK_8 : RANK_1);
  if (pieceType[p] == PAWN && lastRank) {
    const auto& own = colorPieces[us];
    const int32_t promo = move.promotionPiece;
    if (promo != own[KNIGHT] && promo != own[BISHOP] && promo != own[ROOK] && promo != own[QUEEN])
      return false;
  } else if (move.promotionPiece != EMPTY) {
    return false;
  }
  return pieceCanReach(board, from, to);
}
