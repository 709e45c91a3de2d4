#include "core/Board.h"

// Movement rules of the piece on from, on the current board; no turn test.
bool Board::pieceCanReach(Square from, Square to) const {
  if (!isSquare(from) || !isSquare(to)) return false;
  const Piece p = squares[from];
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
    if (enPassant == SQUARE_NONE) return false;
    return to == (q == WHITE ? enPassant + 8 : enPassant - 8);
  }
  const Bitboard advances = pawnPushes[q][from];
  if ((advances & target) == 0 || (occ & target) != 0) return false;
  const int32_t distance = to > from ? to - from : from - to;
  if (distance == 16) return (occ & squareBit[static_cast<Square>((from + to) / 2)]) == 0;
  return true;
}

std::optional<CastlingSide> Board::castlingSideOf(const Move& move) const {
  if (!isSquare(move.from) || squares[move.from] != colorPieces[sideToMove][KING])
    return std::nullopt;
  for (const CastlingSide side : CASTLING_SIDES) {
    const Castling& castling = castlingOf(sideToMove, side);
    if (move.from == castling.kingFrom && move.to == castling.kingTo) return side;
  }
  return std::nullopt;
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
  const Piece p = squares[from];
  if (p == EMPTY || pieceColor[p] != sideToMove) return false;
  if (pieceColor[squares[to]] == sideToMove) return false;
  const bool lastRank = squareRank[to] == (sideToMove == WHITE ? RANK_8 : RANK_1);
  if (pieceType[p] == PAWN && lastRank) {
    const auto& own = colorPieces[sideToMove];
    const int32_t promo = move.promotionPiece;
    if (promo != own[KNIGHT] && promo != own[BISHOP] && promo != own[ROOK] && promo != own[QUEEN])
      return false;
  } else if (move.promotionPiece != EMPTY) {
    return false;
  }
  if (const std::optional<CastlingSide> side = castlingSideOf(move)) return canCastle(sideToMove, *side);
  return pieceCanReach(from, to);
}

namespace {

// Most pseudo-legal moves a side's material could give: a pawn on its seventh
// rank has three destinations of four promotions each, plus king and castling.
int32_t pseudoMoveBound(const ByPiece<Bitboard>& pb, const PieceCodes& own) {
  return 12 * popCount(pb[own[PAWN]]) + 8 * popCount(pb[own[KNIGHT]]) +
         13 * popCount(pb[own[BISHOP]]) + 14 * popCount(pb[own[ROOK]]) +
         27 * popCount(pb[own[QUEEN]]) + 8 + 2;
}

// A pawn set moved one rank towards c's far side.
Bitboard forward(Color c, Bitboard b) { return c == WHITE ? b << 8 : b >> 8; }

// Moves of one kind's pieces onto squares not their own; a pinned piece
// keeps only the squares of the line through it and its king.
template <PieceType KIND>
void countPieceMoves(uint64_t& count, Bitboard pieces, Bitboard pinned, Bitboard occ, Bitboard notOwn,
                     Square king) {
  for (Bitboard b = pieces & ~pinned; b != 0; b &= b - 1)
    count += static_cast<uint64_t>(popCount(pieceAttacks<KIND>(bitScanForward(b), occ) & notOwn));
  for (Bitboard b = pieces & pinned; b != 0; b &= b - 1) {
    const Square from = bitScanForward(b);
    count += static_cast<uint64_t>(popCount(pieceAttacks<KIND>(from, occ) & notOwn & lineThrough[king][from]));
  }
}

// Destinations counted as records: four on the last rank, one elsewhere.
int32_t pawnRecords(Bitboard dest, Bitboard lastRank) {
  return popCount(dest & ~lastRank) + 4 * popCount(dest & lastRank);
}

}  // namespace

// Legal moves of the generated list, by making each one and asking whether
// the mover's king is left attacked.
uint64_t Board::countByMaking() {
  const Color side = sideToMove;
  MoveList list;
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

// Legal-move count without a move list: destinations are counted as sets. A
// pinned piece keeps only the squares of its pin line, king steps must land
// on unattacked squares, en passant is made and tested. In check, odd boards
// (not exactly one king) and material that could overfill the generator's
// list take the make-and-test route, so the count is always that route's.
uint64_t Board::countLegalMoves() {
  const Color side = sideToMove;
  const auto& own = colorPieces[side];
  const Bitboard kings = pieceBitboard[own[KING]];
  if (kings == 0 || (kings & (kings - 1)) != 0 ||
      pseudoMoveBound(pieceBitboard, own) > static_cast<int32_t>(MAX_MOVES))
    return countByMaking();

  // A check by a leaper is seen at once; the scan that finds the pins also
  // finds a slider's check.
  const Square king = bitScanForward(kings);
  const auto& enemy = colorPieces[opponentOf(side)];
  const Bitboard occ = occupied();
  const Bitboard leaperCheckers = (pieceAttacks<KNIGHT>(king, occ) & pieceBitboard[enemy[KNIGHT]]) |
                                  (pawnAttacks[side][king] & pieceBitboard[enemy[PAWN]]) |
                                  (pieceAttacks<KING>(king, occ) & pieceBitboard[enemy[KING]]);
  if (leaperCheckers != 0) return countByMaking();
  const KingLines lines = kingLines(side, king, occ);
  if (lines.sliderCheckers != 0) return countByMaking();
  const Bitboard pinned = lines.pinned;
  const Bitboard empty = ~occ;
  const Bitboard enemies = colorBitboard[opponentOf(side)];
  const Bitboard notOwn = ~colorBitboard[side];
  uint64_t count = 0;

  // Pawns off the pin lines, all at once.
  const Bitboard pawns = pieceBitboard[own[PAWN]];
  const Bitboard freePawns = pawns & ~pinned;
  const Bitboard lastRank = side == WHITE ? rankSquares[RANK_8] : rankSquares[RANK_1];
  const Bitboard single = forward(side, freePawns) & empty;
  const Bitboard twice =
      forward(side, single & (side == WHITE ? rankSquares[RANK_3] : rankSquares[RANK_6])) & empty;
  const Bitboard ahead = forward(side, freePawns);
  const Bitboard leftCaptures = ((ahead & ~FILE_A_SQUARES) >> 1) & enemies;
  const Bitboard rightCaptures = ((ahead & ~FILE_H_SQUARES) << 1) & enemies;
  count += static_cast<uint64_t>(pawnRecords(single, lastRank) + popCount(twice) +
                                 pawnRecords(leftCaptures, lastRank) +
                                 pawnRecords(rightCaptures, lastRank));
  // Pinned pawns, one by one, along their line.
  for (Bitboard b = pawns & pinned; b != 0; b &= b - 1) {
    const Square from = bitScanForward(b);
    const Bitboard line = lineThrough[king][from];
    const Bitboard captures = pawnAttacks[side][from] & enemies;
    Bitboard advances = 0;
    if ((forward(side, squareBit[from]) & empty) != 0) advances = pawnPushes[side][from] & empty;
    count += static_cast<uint64_t>(pawnRecords((captures | advances) & line, lastRank));
  }
  // En passant can uncover the king along the rank of both pawns: make it.
  const Square ep = epTarget(side);
  for (Bitboard b = enPassantCapturers(side); b != 0; b &= b - 1) {
    MoveBackup backup;
    doMove(Move{bitScanForward(b), ep, EMPTY}, backup);
    if (!isLastMoveIllegal()) ++count;
    undoMove(backup);
  }

  // Knights, bishops, rooks, queens; a pinned one stays on its line (a
  // knight never can).
  countPieceMoves<KNIGHT>(count, pieceBitboard[own[KNIGHT]], pinned, occ, notOwn, king);
  countPieceMoves<BISHOP>(count, pieceBitboard[own[BISHOP]], pinned, occ, notOwn, king);
  countPieceMoves<ROOK>(count, pieceBitboard[own[ROOK]], pinned, occ, notOwn, king);
  countPieceMoves<QUEEN>(count, pieceBitboard[own[QUEEN]], pinned, occ, notOwn, king);

  // King steps onto squares no enemy attacks once the king has left its own.
  const Bitboard occWithoutKing = occ ^ kings;
  for (Bitboard dest = pieceAttacks<KING>(king, occ) & notOwn; dest != 0; dest &= dest - 1)
    if (!isSquareAttackedWith(side, bitScanForward(dest), occWithoutKing)) ++count;
  // The castling conditions already include every attack test.
  if (castleRights[side] != 0 && !hasCastled[side]) {
    for (const CastlingSide cs : CASTLING_SIDES)
      if (canCastle(side, cs)) ++count;
  }
  return count;
}
