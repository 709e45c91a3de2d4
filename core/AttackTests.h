#pragma once
// The attack tests: which pieces attack a square, whether a side is in
// check, whether a move checks directly, and the pins and slider checks on
// the lines through a king. Free functions over a const board.
#include "core/Attacks.h"
#include "core/Board.h"
#include "core/Move.h"
#include "core/Types.h"

// What the sliders on the lines through a king do to it.
struct KingLines {
  Bitboard pinned;          // own pieces alone between the king and a slider
  Bitboard sliderCheckers;  // sliders with nothing between
};

// The pieces that attack s by their own pattern under the occupancy: of both
// colours, or of colour `by` alone. A pawn attacks s from the squares a pawn
// of the other colour on s would capture on.
template <bool BOTH_COLORS>
inline Bitboard attackersOf(const Board& board, Square s, Bitboard occupancy, Color by) {
  const auto pieces = [&](PieceType kind) {
    if constexpr (BOTH_COLORS)
      return board.pieces(colorPieces[WHITE][kind]) | board.pieces(colorPieces[BLACK][kind]);
    else return board.pieces(colorPieces[by][kind]);
  };
  Bitboard pawns;
  if constexpr (BOTH_COLORS)
    pawns = (pawnAttacks[BLACK][s] & board.pieces(WHITE_PAWN)) |
            (pawnAttacks[WHITE][s] & board.pieces(BLACK_PAWN));
  else pawns = pawnAttacks[opponentOf(by)][s] & pieces(PAWN);
  const Bitboard queens = pieces(QUEEN);
  return (pieceAttacks<BISHOP>(s, occupancy) & (pieces(BISHOP) | queens)) |
         (pieceAttacks<ROOK>(s, occupancy) & (pieces(ROOK) | queens)) |
         (pieceAttacks<KNIGHT>(s, occupancy) & pieces(KNIGHT)) | pawns |
         (pieceAttacks<KING>(s, occupancy) & pieces(KING));
}

inline Bitboard attackersTo(const Board& board, Square s, Bitboard occupancy) {
  return attackersOf<true>(board, s, occupancy, WHITE);
}

inline Bitboard attackersTo(const Board& board, Square s, Bitboard occupancy, Color by) {
  return attackersOf<false>(board, s, occupancy, by);
}

// Most answers are "no", so every pattern is looked up and the sets joined
// without a branch.
inline bool isSquareAttackedWith(const Board& board, Color c, Square s, Bitboard occupancy) {
  return attackersTo(board, s, occupancy, opponentOf(c)) != 0;
}

inline bool isSquareAttacked(const Board& board, Color c, Square s) {
  return isSquareAttackedWith(board, c, s, board.occupied());
}

// Only the lowest piece of the kind is tested; none means not attacked.
inline bool isPieceAttacked(const Board& board, Color c, PieceType kind) {
  const Square s = bitScanForward(board.pieces(colorPieces[c][kind]));
  return s != SQUARE_NONE && isSquareAttacked(board, c, s);
}

inline bool isInCheck(const Board& board, Color c) { return isPieceAttacked(board, c, KING); }

// The side that has just moved left its king attacked: the move was illegal.
inline bool isLastMoveIllegal(const Board& board) {
  return isInCheck(board, opponentOf(board.sideToMove()));
}

// The mover seen on its destination under the current occupancy: the square
// it leaves still blocks, and a check it would uncover does not count.
inline bool givesDirectCheck(const Board& board, const Move& move) {
  const Piece piece = board.pieceOn(move.from);
  if (piece == EMPTY) return false;
  const Bitboard king = board.pieces(colorPieces[opponentOf(pieceColor[piece])][KING]);
  return (pieceAttacks(piece, move.to, board.occupied()) & king) != 0;
}

// Whether c's pawn on `from`, taking en passant the pawn on pawnSquare that
// has just made a double step, leaves c's king on `king` unattacked: with
// both pawns gone from their squares and the capturer on the square passed
// over, no piece but the taken pawn attacks it. Rare enough to look up every
// attacker; it settles checks and pins alike.
inline bool enPassantLeavesKingSafe(const Board& board, Color c, Square king, Square from,
                                    Square pawnSquare) {
  const Square passed = c == WHITE ? pawnSquare + 8 : pawnSquare - 8;
  const Bitboard taken = squareBit[pawnSquare];
  const Bitboard occupancy = (board.occupied() ^ squareBit[from] ^ taken) | squareBit[passed];
  return (attackersTo(board, king, occupancy, opponentOf(c)) & ~taken) == 0;
}

// One scan of the enemy sliders on the lines through c's king: the own
// pieces that stand alone between (pinned) and the sliders with nothing
// between (giving check).
inline KingLines kingLines(const Board& board, Color c, Square king, Bitboard occ) {
  const auto& enemy = colorPieces[opponentOf(c)];
  const Bitboard queens = board.pieces(enemy[QUEEN]);
  // The lines through the king on an empty board.
  Bitboard snipers = ((fileNoSq[king] | rankNoSq[king]) & (board.pieces(enemy[ROOK]) | queens)) |
                     ((diagNoSq[king] | antiDiagNoSq[king]) & (board.pieces(enemy[BISHOP]) | queens));
  Bitboard pinned = 0;
  Bitboard checkers = 0;
  for (; snipers != 0; snipers &= snipers - 1) {
    const Square sniper = bitScanForward(snipers);
    const Bitboard between = betweenSquares[king][sniper] & occ;
    if (between == 0) checkers |= squareBit[sniper];
    else if ((between & (between - 1)) == 0) pinned |= between & board.occupancy(c);
  }
  return {pinned, checkers};
}
