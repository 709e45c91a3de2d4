#pragma once
// Inline part of Board: attack tests and move generators. Included by Board.h only.

// The pieces that attack s by their own pattern under the occupancy: of both
// colours, or of colour `by` alone. A pawn attacks s from the squares a pawn
// of the other colour on s would capture on.
template <bool BOTH_COLORS>
inline Bitboard Board::attackersOf(Square s, Bitboard occupancy, Color by) const {
  const auto pieces = [&](PieceType kind) {
    if constexpr (BOTH_COLORS)
      return pieceBitboard_[colorPieces[WHITE][kind]] | pieceBitboard_[colorPieces[BLACK][kind]];
    else
      return pieceBitboard_[colorPieces[by][kind]];
  };
  Bitboard pawns;
  if constexpr (BOTH_COLORS)
    pawns = (pawnAttacks[BLACK][s] & pieceBitboard_[WHITE_PAWN]) |
            (pawnAttacks[WHITE][s] & pieceBitboard_[BLACK_PAWN]);
  else
    pawns = pawnAttacks[opponentOf(by)][s] & pieces(PAWN);
  const Bitboard queens = pieces(QUEEN);
  return (pieceAttacks<BISHOP>(s, occupancy) & (pieces(BISHOP) | queens)) |
         (pieceAttacks<ROOK>(s, occupancy) & (pieces(ROOK) | queens)) |
         (pieceAttacks<KNIGHT>(s, occupancy) & pieces(KNIGHT)) | pawns |
         (pieceAttacks<KING>(s, occupancy) & pieces(KING));
}

inline Bitboard Board::attackersTo(Square s, Bitboard occupancy) const {
  return attackersOf<true>(s, occupancy, WHITE);
}

inline Bitboard Board::attackersTo(Square s, Bitboard occupancy, Color by) const {
  return attackersOf<false>(s, occupancy, by);
}

// Most answers are "no", so every pattern is looked up and the sets joined
// without a branch.
inline bool Board::isSquareAttackedWith(Color c, Square s, Bitboard occupancy) const {
  return attackersTo(s, occupancy, opponentOf(c)) != 0;
}

inline bool Board::isSquareAttacked(Color c, Square s) const {
  return isSquareAttackedWith(c, s, occupied());
}

// Only the lowest piece of the kind is tested; none means not attacked.
inline bool Board::isPieceAttacked(Color c, PieceType kind) const {
  const Square s = bitScanForward(pieceBitboard_[colorPieces[c][kind]]);
  return s != SQUARE_NONE && isSquareAttacked(c, s);
}

// The mover seen on its destination under the current occupancy: the square
// it leaves still blocks, and a check it would uncover does not count.
inline bool Board::givesDirectCheck(const Move& move) const {
  const Piece piece = squares_[move.from];
  if (piece == EMPTY) return false;
  const Bitboard king = pieceBitboard_[colorPieces[opponentOf(pieceColor[piece])][KING]];
  return (pieceAttacks(piece, move.to, occupied()) & king) != 0;
}

// Castling conditions: rights, empty path, king and the squares it passes not attacked.
inline bool Board::canCastle(Color c, CastlingSide side) const {
  if (hasCastled_[c] || (castleRights_[c] & castlingRight(side)) == 0) return false;
  const Castling& castling = castlingOf(c, side);
  if ((castling.mustBeEmpty & occupied()) != 0) return false;
  const Square king = bitScanForward(pieceBitboard_[colorPieces[c][KING]]);
  if (king == SQUARE_NONE || isSquareAttacked(c, king)) return false;
  for (Bitboard crossed = castling.mustNotBeAttacked; crossed != 0; crossed &= crossed - 1)
    if (isSquareAttacked(c, bitScanForward(crossed))) return false;
  // A rook on b hides c from a1; once it has gone to d, the king stands there.
  return !castling.rookShields ||
         !isSquareAttackedWith(c, castling.kingTo, occupied() ^ squareBit[castling.rookFrom]);
}

// Square behind the pawn that may be taken en passant by c, or SQUARE_NONE.
inline Square Board::epTarget(Color c) const {
  if (enPassant_ == SQUARE_NONE || squares_[enPassant_] != colorPieces[opponentOf(c)][PAWN])
    return SQUARE_NONE;
  return c == WHITE ? enPassant_ + 8 : enPassant_ - 8;
}

// Own pawns on the squares a pawn of the other colour on the target would
// capture on: exactly the pawns that can take en passant.
inline Bitboard Board::enPassantCapturers(Color c) const {
  const Square ep = epTarget(c);
  if (ep == SQUARE_NONE) return 0;
  return pieceBitboard_[colorPieces[c][PAWN]] & pawnAttacks[opponentOf(c)][ep];
}

// Rare: a pawn must stand beside the one that advanced. The capture is legal
// when, with both pawns gone from their squares and the capturer on the
// square passed over, no piece but the taken pawn attacks c's king. Without
// a king (only in hand-made boards) any capturer counts.
inline bool Board::canTakeEnPassant(Color c, Square pawnSquare) const {
  const Square passed = c == WHITE ? pawnSquare + 8 : pawnSquare - 8;
  const Bitboard capturers = pieceBitboard_[colorPieces[c][PAWN]] & pawnAttacks[opponentOf(c)][passed];
  if (capturers == 0) return false;
  const Square king = bitScanForward(pieceBitboard_[colorPieces[c][KING]]);
  if (king == SQUARE_NONE) return true;
  const Bitboard taken = squareBit[pawnSquare];
  for (Bitboard b = capturers; b != 0; b &= b - 1) {
    const Bitboard capturer = squareBit[bitScanForward(b)];
    const Bitboard occupancy = (occupied() ^ capturer ^ taken) | squareBit[passed];
    if ((attackersTo(king, occupancy, opponentOf(c)) & ~taken) == 0) return true;
  }
  return false;
}

// The four promotions of one pawn step, queen first.
template <typename List>
inline void appendPromotions(List& list, Square from, Square to,
                             const PieceCodes& own, MoveType type) {
  list.add(from, to, own[QUEEN], type);
  list.add(from, to, own[ROOK], type);
  list.add(from, to, own[BISHOP], type);
  list.add(from, to, own[KNIGHT], type);
}

// Pawn captures of c onto targets (which already hold the en-passant square),
// pawn by pawn; only the pawns that attack a target are visited.
template <typename List>
inline void Board::addPawnCaptures(Color c, List& list,
                                   Bitboard targets) const {
  const Rank promoRank = c == WHITE ? RANK_7 : RANK_2;
  const auto& own = colorPieces[c];
  for (Bitboard pawns = pieceBitboard_[own[PAWN]] & pawnAttackOrigins(c, targets); pawns != 0;
       pawns &= pawns - 1) {
    const Square from = bitScanForward(pawns);
    Bitboard dest = pawnAttacks[c][from] & targets;
    if (squareRank[from] == promoRank) {
      for (; dest != 0; dest &= dest - 1) appendPromotions(list, from, bitScanForward(dest), own, TYPE_PROMO_CAPTURE);
    } else {
      for (; dest != 0; dest &= dest - 1) list.add(from, bitScanForward(dest), EMPTY, TYPE_UNCLASSIFIED);
    }
  }
}

// Pawn advances of c onto empty squares in targets; a double step needs the
// square in between empty too.
template <typename List>
inline void Board::generatePawnMoves(Color c, List& list,
                                Bitboard targets) const {
  const Rank promoRank = c == WHITE ? RANK_7 : RANK_2;
  const auto& own = colorPieces[c];
  const Bitboard empty = ~occupied();
  for (Bitboard pawns = pieceBitboard_[own[PAWN]]; pawns != 0; pawns &= pawns - 1) {
    const Square from = bitScanForward(pawns);
    const Bitboard single = c == WHITE ? squareBit[from] << 8 : squareBit[from] >> 8;
    if ((single & empty) == 0) continue;
    Bitboard dest = pawnPushes[c][from] & empty & targets;
    if (squareRank[from] == promoRank) {
      for (; dest != 0; dest &= dest - 1) appendPromotions(list, from, bitScanForward(dest), own, TYPE_PROMO);
    } else {
      for (; dest != 0; dest &= dest - 1) list.add(from, bitScanForward(dest), EMPTY, TYPE_QUIET);
    }
  }
}

namespace movegen_detail {
// One kind's moves onto allowed, pieces and destinations in ascending order.
template <PieceType KIND, typename List>
inline void addPieceMoves(Bitboard pieces, Bitboard occ, Bitboard allowed, List& list) {
  for (; pieces != 0; pieces &= pieces - 1) {
    const Square from = bitScanForward(pieces);
    for (Bitboard dest = pieceAttacks<KIND>(from, occ) & allowed; dest != 0; dest &= dest - 1)
      list.add(from, bitScanForward(dest), EMPTY, TYPE_UNCLASSIFIED);
  }
}
}  // namespace movegen_detail

// Castling records, king side first; canCastle tests every condition.
template <typename List>
inline void Board::generateCastleMoves(Color c, List& list) const {
  if (castleRights_[c] == 0 || hasCastled_[c]) return;
  for (const CastlingSide side : CASTLING_SIDES) {
    if (canCastle(c, side))
      list.add(castlingOf(c, side).kingFrom, castlingOf(c, side).moveTo, EMPTY, TYPE_CASTLE);
  }
}

// Knight, bishop, rook, queen and (unless the caller writes its own king
// steps) king moves onto targets: the order every generator writes them in.
template <typename List>
inline void Board::generateNonPawnMoves(Color c, List& list,
                                        Bitboard targets, bool withKing) const {
  using namespace movegen_detail;
  const auto& own = colorPieces[c];
  const Bitboard occ = occupied();
  const Bitboard allowed = targets & ~colorBitboard_[c];
  addPieceMoves<KNIGHT>(pieceBitboard_[own[KNIGHT]], occ, allowed, list);
  addPieceMoves<BISHOP>(pieceBitboard_[own[BISHOP]], occ, allowed, list);
  addPieceMoves<ROOK>(pieceBitboard_[own[ROOK]], occ, allowed, list);
  addPieceMoves<QUEEN>(pieceBitboard_[own[QUEEN]], occ, allowed, list);
  if (withKing) addPieceMoves<KING>(pieceBitboard_[own[KING]], occ, allowed, list);
}

// All pseudo-legal moves: pawn captures, pawn advances, knight..king, castling.
template <typename List>
inline void Board::generateAllMoves(Color c, List& list) const {
  const Bitboard enemies = colorBitboard_[opponentOf(c)];
  const Square ep = epTarget(c);
  addPawnCaptures(c, list, ep == SQUARE_NONE ? enemies : enemies | squareBit[ep]);
  generatePawnMoves(c, list, ~Bitboard{0});
  generateNonPawnMoves(c, list, ~Bitboard{0}, true);
  generateCastleMoves(c, list);
}

// Pawn captures (en passant included) and piece captures; no advances, no castling.
template <typename List>
inline void Board::generateCaptures(Color c, List& list) const {
  const Bitboard enemies = colorBitboard_[opponentOf(c)];
  const Square ep = epTarget(c);
  addPawnCaptures(c, list, ep == SQUARE_NONE ? enemies : enemies | squareBit[ep]);
  generateNonPawnMoves(c, list, enemies, true);
}

// Moves that may answer a check: captures of and blocks on the checking lines,
// and every king step. Legality is settled after the move as usual.
template <typename List>
inline void Board::generateEvasions(Color c, List& list) const {
  const Color o = opponentOf(c);
  const Square k = bitScanForward(pieceBitboard_[colorPieces[c][KING]]);
  if (k == SQUARE_NONE) return;
  const Bitboard occ = occupied();
  const Bitboard queens = pieceBitboard_[colorPieces[o][QUEEN]];
  const Bitboard diagonalSliders = pieceBitboard_[colorPieces[o][BISHOP]] | queens;
  const Bitboard straightSliders = pieceBitboard_[colorPieces[o][ROOK]] | queens;
  // The checking pawns and knights themselves, and every line a slider checks along.
  const Bitboard checkers = attackersTo(k, occ, o);
  Bitboard checkSet =
      checkers & (pieceBitboard_[colorPieces[o][PAWN]] | pieceBitboard_[colorPieces[o][KNIGHT]]);
  const Bitboard bishopRays = pieceAttacks<BISHOP>(k, occ);
  const Bitboard rookRays = pieceAttacks<ROOK>(k, occ);
  const Bitboard lines[4] = {diagNoSq[k], antiDiagNoSq[k], fileNoSq[k], rankNoSq[k]};
  for (int i = 0; i < 4; ++i) {
    const Bitboard rays = i < 2 ? bishopRays : rookRays;
    if (checkers & lines[i] & (i < 2 ? diagonalSliders : straightSliders)) checkSet |= rays & lines[i];
  }

  const Bitboard enemies = colorBitboard_[o];
  const Square ep = epTarget(c);
  addPawnCaptures(c, list, (enemies & checkSet) | (ep == SQUARE_NONE ? 0 : squareBit[ep]));
  generatePawnMoves(c, list, checkSet);
  generateNonPawnMoves(c, list, checkSet, false);
  const Bitboard kingDest = pieceAttacks<KING>(k, occ) & ~colorBitboard_[c];
  for (Bitboard dest = kingDest; dest != 0; dest &= dest - 1)
    list.add(k, bitScanForward(dest), EMPTY, TYPE_UNCLASSIFIED);
}

// One scan of the enemy sliders on the lines through c's king: the own
// pieces that stand alone between (pinned) and the sliders with nothing
// between (giving check).
inline KingLines Board::kingLines(Color c, Square king, Bitboard occ) const {
  const auto& enemy = colorPieces[opponentOf(c)];
  const Bitboard queens = pieceBitboard_[enemy[QUEEN]];
  // The lines through the king on an empty board.
  Bitboard snipers = ((fileNoSq[king] | rankNoSq[king]) & (pieceBitboard_[enemy[ROOK]] | queens)) |
                     ((diagNoSq[king] | antiDiagNoSq[king]) & (pieceBitboard_[enemy[BISHOP]] | queens));
  Bitboard pinned = 0;
  Bitboard checkers = 0;
  for (; snipers != 0; snipers &= snipers - 1) {
    const Square sniper = bitScanForward(snipers);
    const Bitboard between = betweenSquares[king][sniper] & occ;
    if (between == 0) checkers |= squareBit[sniper];
    else if ((between & (between - 1)) == 0) pinned |= between & colorBitboard_[c];
  }
  return {pinned, checkers};
}

// Out of check only a king move, en passant or a pinned piece can uncover the
// king; in check, and on boards without exactly one king, every move counts.
// The search knows whether the side is in check and passes it.
inline Bitboard Board::squaresNeedingLegalityTest(Color c, bool inCheck) const {
  const Bitboard kings = pieceBitboard_[colorPieces[c][KING]];
  if (inCheck || kings == 0 || (kings & (kings - 1)) != 0) return ~Bitboard{0};
  return kings | kingLines(c, bitScanForward(kings), occupied()).pinned | enPassantCapturers(c);
}

inline Bitboard Board::squaresNeedingLegalityTest(Color c) const {
  return squaresNeedingLegalityTest(c, isInCheck(c));
}
