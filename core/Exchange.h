#pragma once
// The exchange evaluation: what a capture wins once every piece that can
// join the exchange on its square has.
#include <algorithm>
#include <cassert>

#include "core/AttackTests.h"
#include "core/Board.h"
#include "core/Move.h"

// Material gain of a capture for the moving side: a swap-list exchange on
// the destination square, on copies of the occupancy. The capturer leaves
// first, so sliders behind it count from the start; a later capturer
// uncovers new sliders only along its own line to the square. Inline in the
// scoring, so that a capture nobody answers, the common case, returns
// before any list is kept and without a call.
inline int32_t staticExchange(const Board& board, const Move& move) {
  const Square to = move.to;
  const int32_t taken = PIECE_VALUE[board.pieceOn(to)];
  Piece capturer = board.pieceOn(move.from);
  if (capturer == EMPTY) return taken;
  Bitboard occ = board.occupied() & ~squareBit[move.from];
  Bitboard attackers = attackersTo(board, to, occ) & occ;
  Color side = opponentOf(pieceColor[capturer]);
  Bitboard own = attackers & board.occupancy(side);
  if (own == 0) return taken;

  const ByPiece<Bitboard>& pb = board.pieceSets();
  const Bitboard diagonal = pb[WHITE_BISHOP] | pb[BLACK_BISHOP] | pb[WHITE_QUEEN] | pb[BLACK_QUEEN];
  const Bitboard straight = pb[WHITE_ROOK] | pb[BLACK_ROOK] | pb[WHITE_QUEEN] | pb[BLACK_QUEEN];
  const Bitboard diagonalLines = diagNoSq[to] | antiDiagNoSq[to];
  int32_t gain[40];
  int32_t k = 0;
  gain[0] = taken;
  gain[1] = PIECE_VALUE[capturer] - taken;
  for (;;) {
    // The least valuable attacker of the side to capture takes next. The
    // side has one, so the scan needs no bound: it ends at the king.
    assert(own != 0);
    const auto& pieces = colorPieces[side];
    PieceType kind = PAWN;
    while ((own & pb[pieces[kind]]) == 0) ++kind;
    const Bitboard candidates = own & pb[pieces[kind]];
    const Bitboard next = candidates & (0 - candidates);
    capturer = pieces[kind];
    occ ^= next;
    attackers ^= next;
    // Only a slider can stand behind it, on the line it left.
    if ((next & diagonalLines) != 0) attackers |= pieceAttacks<BISHOP>(to, occ) & diagonal & occ;
    else if ((next & (fileNoSq[to] | rankNoSq[to])) != 0)
      attackers |= pieceAttacks<ROOK>(to, occ) & straight & occ;
    ++k;
    gain[k + 1] = PIECE_VALUE[capturer] - gain[k];
    side = opponentOf(side);
    own = attackers & board.occupancy(side);
    if (own == 0 || k + 2 >= 40) break;
  }
  for (int32_t i = k; i >= 1; --i) gain[i - 1] = -std::max(-gain[i - 1], gain[i]);
  return gain[0];
}
