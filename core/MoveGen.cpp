#include "core/Board.h"

#include <algorithm>

// Movement rules of the piece on from, on the current board; no turn test.
bool Board::pieceCanReach(Square from, Square to) const {
  if (!isSquare(from) || !isSquare(to)) return false;
  const Piece p = squares_[from];
  if (p == EMPTY) return false;
  const Bitboard occ = occupied();
  const Bitboard target = squareBit[to];
  const Bitboard attacks = pieceAttacks(p, from, occ);
  if (pieceType[p] != PAWN) return (attacks & target) != 0;
  // A pawn captures onto a piece or the en-passant target, and advances onto
  // empty squares only.
  const Color q = pieceColor[p];
  if (attacks & target) {
    if (occ & target) return true;
    if (enPassant_ == SQUARE_NONE) return false;
    return to == (q == WHITE ? enPassant_ + 8 : enPassant_ - 8);
  }
  const Bitboard advances = pawnPushes[q][from];
  if ((advances & target) == 0 || (occ & target) != 0) return false;
  const int32_t distance = to > from ? to - from : from - to;
  if (distance == 16) return (occ & squareBit[static_cast<Square>((from + to) / 2)]) == 0;
  return true;
}

// A king move to the rook's square is a castling only while the right
// holds (the rook is then there); the standard records (e1g1) are nothing
// else a king can do.
std::optional<CastlingSide> Board::castlingSideOf(const Move& move) const {
  if (!isSquare(move.from) || squares_[move.from] != colorPieces[sideToMove_][KING])
    return std::nullopt;
  for (const CastlingSide side : CASTLING_SIDES) {
    const Castling& castling = castlingOf(sideToMove_, side);
    if (move.from == castling.kingFrom && move.to == castling.moveTo &&
        (move.to != castling.rookFrom || (castleRights_[sideToMove_] & castlingRight(side)) != 0))
      return side;
  }
  return std::nullopt;
}

bool Board::isCastling(const Move& move) const {
  const std::optional<CastlingSide> side = castlingSideOf(move);
  return side && !hasCastled_[sideToMove_] && (castleRights_[sideToMove_] & castlingRight(*side)) != 0;
}

// Everything a generator guarantees, checked for a record that comes from
// elsewhere: a piece of the side to move on from, no own piece on to, a
// promotion exactly when a pawn reaches the last rank (to a piece of the
// mover's colour), castling by the castling rules, any other move by the
// piece's movement on this board. Whether it leaves the king attacked is
// settled after the move, as for generated moves.
bool Board::isMovePseudoLegal(const Move& move) const {
  const Square from = move.from;
  const Square to = move.to;
  if (!isSquare(from) || !isSquare(to)) return false;
  const Piece p = squares_[from];
  if (p == EMPTY || pieceColor[p] != sideToMove_) return false;
  // A castling may name the king's own rook as its destination.
  if (const std::optional<CastlingSide> side = castlingSideOf(move))
    return move.promotionPiece == EMPTY && canCastle(sideToMove_, *side);
  if (pieceColor[squares_[to]] == sideToMove_) return false;
  const bool lastRank = squareRank[to] == (sideToMove_ == WHITE ? RANK_8 : RANK_1);
  if (pieceType[p] == PAWN && lastRank) {
    const auto& own = colorPieces[sideToMove_];
    const int32_t promo = move.promotionPiece;
    if (promo != own[KNIGHT] && promo != own[BISHOP] && promo != own[ROOK] && promo != own[QUEEN])
      return false;
  } else if (move.promotionPiece != EMPTY) {
    return false;
  }
  return pieceCanReach(from, to);
}

Move Board::protocolMove(const Move& move, bool chess960) const {
  const std::optional<CastlingSide> side = castlingSideOf(move);
  if (!side || !isCastling(move)) return move;
  const Castling& castling = castlingOf(sideToMove_, *side);
  return {castling.kingFrom, chess960 ? castling.rookFrom : castling.kingTo, EMPTY};
}

std::optional<Move> Board::moveFromProtocol(std::string_view token) const {
  const std::optional<Move> parsed = moveFromText(token, sideToMove_);
  if (!parsed || parsed->promotionPiece != EMPTY || squares_[parsed->from] != colorPieces[sideToMove_][KING])
    return parsed;
  for (const CastlingSide side : CASTLING_SIDES) {
    const Castling& castling = castlingOf(sideToMove_, side);
    if ((castleRights_[sideToMove_] & castlingRight(side)) == 0 || parsed->from != castling.kingFrom) continue;
    const bool kingStep = (pieceAttacks<KING>(parsed->from, 0) & squareBit[parsed->to]) != 0;
    if (parsed->to == castling.rookFrom || (parsed->to == castling.kingTo && !kingStep))
      return Move{castling.kingFrom, castling.moveTo, EMPTY};
  }
  return parsed;
}

void protocolLine(const Board& root, const Move* moves, int32_t count, bool chess960, Move* out) {
  // Only Chess960 notation or castlings off the standard squares write a
  // castling otherwise than it is recorded.
  bool differs = chess960;
  for (Color c = WHITE; c <= BLACK; ++c)
    for (const CastlingSide side : CASTLING_SIDES)
      differs = differs || ((root.castleRights(c) & castlingRight(side)) != 0 &&
                            root.castlingOf(c, side).moveTo != root.castlingOf(c, side).kingTo);
  if (!differs) {
    std::copy(moves, moves + count, out);
    return;
  }
  Board board = root;
  for (int32_t i = 0; i < count; ++i) {
    out[i] = board.protocolMove(moves[i], chess960);
    if (!board.isMovePseudoLegal(moves[i])) {
      std::copy(moves + i + 1, moves + count, out + i + 1);
      return;
    }
    MoveBackup backup;
    board.doMove(moves[i], backup);
  }
}
