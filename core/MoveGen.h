#pragma once
// Move generation: pseudo-legal moves of a side into a MoveListOf list (all,
// captures, check evasions, and the pieces by kind), the castling
// conditions, the squares whose moves need a legality test, and the test
// for a move from elsewhere. Free functions over a const board.
#include "core/AttackTests.h"
#include "core/Board.h"
#include "core/Move.h"

// Movement rules of the piece on from, on the current board; no turn test.
bool pieceCanReach(const Board& board, Square from, Square to);
// Whether a move from elsewhere (the hash table, a killer of another
// position) is one the generators could have written here.
bool isMovePseudoLegal(const Board& board, const Move& move);

// The castling's right held and the squares between king and rook empty
// under `occ`: what a castling needs before any square is tested for
// attack.
inline bool castlingIsOpen(const Board& board, Color c, CastlingSide side, Bitboard occ) {
  return (board.castleRights(c) & castlingRight(side)) != 0 &&
         (board.castlingOf(c, side).mustBeEmpty & occ) == 0;
}

// The rest of an open castling's conditions for a king not in check: none
// of the squares the king crosses attacked (attackedAmong(squares) says
// whether any is), and the king's destination unattacked once a rook that
// hides it (a rook on b hides c from a1; once it has gone to d, the king
// stands there) has left `occ`.
template <typename AttackedAmong>
inline bool castlingIsSafe(const Board& board, Color c, const Castling& castling, Bitboard occ,
                           AttackedAmong&& attackedAmong) {
  return !attackedAmong(castling.mustNotBeAttacked) &&
         (!castling.rookShields ||
          !isSquareAttackedWith(board, c, castling.kingTo, occ ^ squareBit[castling.rookFrom]));
}

// Castling conditions: rights, empty path, king and the squares it passes not attacked.
inline bool canCastle(const Board& board, Color c, CastlingSide side) {
  const Bitboard occ = board.occupied();
  if (board.hasCastled(c) || !castlingIsOpen(board, c, side, occ)) return false;
  const Square king = bitScanForward(board.pieces(c, KING));
  if (king == SQUARE_NONE || isSquareAttacked(board, c, king)) return false;
  return castlingIsSafe(board, c, board.castlingOf(c, side), occ, [&](Bitboard squares) {
    for (; squares != 0; squares &= squares - 1)
      if (isSquareAttacked(board, c, bitScanForward(squares))) return true;
    return false;
  });
}

// A pawn set moved one rank towards c's far side.
inline Bitboard pawnsForward(Color c, Bitboard pawns) { return c == WHITE ? pawns << 8 : pawns >> 8; }

// Where c's pawns advance onto empty squares: one step, and two from the
// start rank when both squares are empty.
struct PawnAdvances {
  Bitboard single;
  Bitboard twice;
};
inline PawnAdvances pawnAdvances(Color c, Bitboard pawns, Bitboard empty) {
  const Bitboard single = pawnsForward(c, pawns) & empty;
  const Bitboard thirdRank = c == WHITE ? rankSquares[RANK_3] : rankSquares[RANK_6];
  return {single, pawnsForward(c, single & thirdRank) & empty};
}

// The records a pawn reaching the last rank writes: one per promotion piece.
inline constexpr int32_t PROMOTION_CHOICES = 4;

// Each piece that moves as KIND with its destinations among allowed:
// visit(from, destinations), pieces in ascending order. The generators
// write the destinations, the legal-move count counts them. Always
// inlined, with its visit: each caller then compiles as if it spelled the
// loop out.
template <PieceType KIND, typename Visit>
[[gnu::always_inline]] inline void forEachPieceMoves(Bitboard pieces, Bitboard occ, Bitboard allowed,
                                                     Visit&& visit) {
  for (; pieces != 0; pieces &= pieces - 1) {
    const Square from = bitScanForward(pieces);
    visit(from, pieceAttacks<KIND>(from, occ) & allowed);
  }
}

// Square behind the pawn that may be taken en passant by c, or SQUARE_NONE.
inline Square epTarget(const Board& board, Color c) {
  if (board.enPassant() == SQUARE_NONE ||
      board.pieceOn(board.enPassant()) != colorPieces[opponentOf(c)][PAWN])
    return SQUARE_NONE;
  return c == WHITE ? board.enPassant() + 8 : board.enPassant() - 8;
}

// Own pawns on the squares a pawn of the other colour on the target would
// capture on: exactly the pawns that can take en passant.
inline Bitboard enPassantCapturers(const Board& board, Color c) {
  const Square ep = epTarget(board, c);
  if (ep == SQUARE_NONE) return 0;
  return board.pieces(colorPieces[c][PAWN]) & pawnAttacks[opponentOf(c)][ep];
}

// The four promotions of one pawn step, queen first.
static_assert(PROMOTION_CHOICES == 4);
template <typename List>
inline void appendPromotions(List& list, Square from, Square to, const PieceCodes& own, MoveType type) {
  list.add(from, to, own[QUEEN], type);
  list.add(from, to, own[ROOK], type);
  list.add(from, to, own[BISHOP], type);
  list.add(from, to, own[KNIGHT], type);
}

// Pawn captures of c onto targets (which already hold the en-passant square),
// pawn by pawn; only the pawns that attack a target are visited.
template <typename List>
inline void addPawnCaptures(const Board& board, Color c, List& list, Bitboard targets) {
  const Rank promoRank = c == WHITE ? RANK_7 : RANK_2;
  const auto& own = colorPieces[c];
  for (Bitboard pawns = board.pieces(own[PAWN]) & pawnAttackOrigins(c, targets); pawns != 0;
       pawns &= pawns - 1) {
    const Square from = bitScanForward(pawns);
    Bitboard dest = pawnAttacks[c][from] & targets;
    if (squareRank[from] == promoRank) {
      for (; dest != 0; dest &= dest - 1)
        appendPromotions(list, from, bitScanForward(dest), own, TYPE_PROMO_CAPTURE);
    } else {
      for (; dest != 0; dest &= dest - 1) list.add(from, bitScanForward(dest), EMPTY, TYPE_UNCLASSIFIED);
    }
  }
}

// Pawn advances of c onto empty squares in targets; a double step needs the
// square in between empty too.
template <typename List>
inline void generatePawnMoves(const Board& board, Color c, List& list, Bitboard targets) {
  const Rank promoRank = c == WHITE ? RANK_7 : RANK_2;
  const auto& own = colorPieces[c];
  const PawnAdvances advances = pawnAdvances(c, board.pieces(own[PAWN]), ~board.occupied());
  const Bitboard reached = (advances.single | advances.twice) & targets;
  // The pawns that can step at all, each with its own one or two squares.
  for (Bitboard pawns = pawnsForward(opponentOf(c), advances.single); pawns != 0; pawns &= pawns - 1) {
    const Square from = bitScanForward(pawns);
    Bitboard dest = pawnPushes[c][from] & reached;
    if (squareRank[from] == promoRank) {
      for (; dest != 0; dest &= dest - 1)
        appendPromotions(list, from, bitScanForward(dest), own, TYPE_PROMO);
    } else {
      for (; dest != 0; dest &= dest - 1) list.add(from, bitScanForward(dest), EMPTY, TYPE_QUIET);
    }
  }
}

namespace movegen_detail {
// One kind's moves onto allowed, pieces and destinations in ascending order.
template <PieceType KIND, typename List>
[[gnu::always_inline]] inline void addPieceMoves(Bitboard pieces, Bitboard occ, Bitboard allowed,
                                                 List& list) {
  forEachPieceMoves<KIND>(pieces, occ, allowed, [&](Square from, Bitboard dest) {
    for (; dest != 0; dest &= dest - 1) list.add(from, bitScanForward(dest), EMPTY, TYPE_UNCLASSIFIED);
  });
}
}  // namespace movegen_detail

// Castling records, king side first; canCastle tests every condition.
template <typename List> inline void generateCastleMoves(const Board& board, Color c, List& list) {
  if (board.castleRights(c) == 0 || board.hasCastled(c)) return;
  for (const CastlingSide side : CASTLING_SIDES) {
    if (canCastle(board, c, side))
      list.add(board.castlingOf(c, side).kingFrom, board.castlingOf(c, side).moveTo, EMPTY, TYPE_CASTLE);
  }
}

// Knight, bishop, rook, queen and (unless the caller writes its own king
// steps) king moves onto targets: the order every generator writes them in.
template <typename List>
[[gnu::always_inline]] inline void generateNonPawnMoves(const Board& board, Color c, List& list,
                                                        Bitboard targets, bool withKing) {
  using namespace movegen_detail;
  const auto& own = colorPieces[c];
  const Bitboard occ = board.occupied();
  const Bitboard allowed = targets & ~board.occupancy(c);
  addPieceMoves<KNIGHT>(board.pieces(own[KNIGHT]), occ, allowed, list);
  addPieceMoves<BISHOP>(board.pieces(own[BISHOP]), occ, allowed, list);
  addPieceMoves<ROOK>(board.pieces(own[ROOK]), occ, allowed, list);
  addPieceMoves<QUEEN>(board.pieces(own[QUEEN]), occ, allowed, list);
  if (withKing) addPieceMoves<KING>(board.pieces(own[KING]), occ, allowed, list);
}

// All pseudo-legal moves: pawn captures, pawn advances, knight..king, castling.
template <typename List> inline void generateAllMoves(const Board& board, Color c, List& list) {
  const Bitboard enemies = board.occupancy(opponentOf(c));
  const Square ep = epTarget(board, c);
  addPawnCaptures(board, c, list, ep == SQUARE_NONE ? enemies : enemies | squareBit[ep]);
  generatePawnMoves(board, c, list, ~Bitboard{0});
  generateNonPawnMoves(board, c, list, ~Bitboard{0}, true);
  generateCastleMoves(board, c, list);
}

// Pawn captures (en passant included) and piece captures; no advances, no castling.
template <typename List> inline void generateCaptures(const Board& board, Color c, List& list) {
  const Bitboard enemies = board.occupancy(opponentOf(c));
  const Square ep = epTarget(board, c);
  addPawnCaptures(board, c, list, ep == SQUARE_NONE ? enemies : enemies | squareBit[ep]);
  generateNonPawnMoves(board, c, list, enemies, true);
}

// Moves that may answer a check: captures of and blocks on the checking lines,
// and every king step. Legality is settled after the move as usual.
template <typename List> inline void generateEvasions(const Board& board, Color c, List& list) {
  const Color o = opponentOf(c);
  const Square k = bitScanForward(board.pieces(colorPieces[c][KING]));
  if (k == SQUARE_NONE) return;
  const Bitboard occ = board.occupied();
  const Bitboard queens = board.pieces(colorPieces[o][QUEEN]);
  const Bitboard diagonalSliders = board.pieces(colorPieces[o][BISHOP]) | queens;
  const Bitboard straightSliders = board.pieces(colorPieces[o][ROOK]) | queens;
  // The checking pawns and knights themselves, and every line a slider checks along.
  const Bitboard checkers = attackersTo(board, k, occ, o);
  Bitboard checkSet =
      checkers & (board.pieces(colorPieces[o][PAWN]) | board.pieces(colorPieces[o][KNIGHT]));
  const Bitboard bishopRays = pieceAttacks<BISHOP>(k, occ);
  const Bitboard rookRays = pieceAttacks<ROOK>(k, occ);
  const Bitboard lines[4] = {diagNoSq[k], antiDiagNoSq[k], fileNoSq[k], rankNoSq[k]};
  for (int i = 0; i < 4; ++i) {
    const Bitboard rays = i < 2 ? bishopRays : rookRays;
    if (checkers & lines[i] & (i < 2 ? diagonalSliders : straightSliders)) checkSet |= rays & lines[i];
  }

  const Bitboard enemies = board.occupancy(o);
  const Square ep = epTarget(board, c);
  addPawnCaptures(board, c, list, (enemies & checkSet) | (ep == SQUARE_NONE ? 0 : squareBit[ep]));
  generatePawnMoves(board, c, list, checkSet);
  generateNonPawnMoves(board, c, list, checkSet, false);
  const Bitboard kingDest = pieceAttacks<KING>(k, occ) & ~board.occupancy(c);
  for (Bitboard dest = kingDest; dest != 0; dest &= dest - 1)
    list.add(k, bitScanForward(dest), EMPTY, TYPE_UNCLASSIFIED);
}

// Out of check only a king move, en passant or a pinned piece can uncover the
// king; in check, and on boards without exactly one king, every move counts.
// The search knows whether the side is in check and passes it.
inline Bitboard squaresNeedingLegalityTest(const Board& board, Color c, bool inCheck) {
  const Bitboard kings = board.pieces(colorPieces[c][KING]);
  if (inCheck || kings == 0 || (kings & (kings - 1)) != 0) return ~Bitboard{0};
  return kings | kingLines(board, c, bitScanForward(kings), board.occupied()).pinned |
         enPassantCapturers(board, c);
}

inline Bitboard squaresNeedingLegalityTest(const Board& board, Color c) {
  return squaresNeedingLegalityTest(board, c, isInCheck(board, c));
}
