#include "core/Invariants.h"

std::string invariantError(const Board& b) {
  if (b.pieceBitboard[EMPTY] != 0) return "EMPTY bitboard not 0";
  ByColor<Bitboard> colors = {{0, 0}};
  for (Square s = A1; s <= H8; ++s) {
    const Piece p = b.squares[s];
    if (p < WHITE_PAWN || p > EMPTY) return "bad piece code on " + std::string(squareName[s]);
    for (Piece q = WHITE_PAWN; q < EMPTY; ++q) {
      const bool inBoard = (b.pieceBitboard[q] & squareBit[s]) != 0;
      if (inBoard != (p == q)) return "pieceBitboard disagrees on " + std::string(squareName[s]);
    }
    if (p != EMPTY) colors[pieceColor[p]] |= squareBit[s];
  }
  if (colors[WHITE] != b.colorBitboard[WHITE]) return "white colour bitboard";
  if (colors[BLACK] != b.colorBitboard[BLACK]) return "black colour bitboard";
  if (b.sideToMove != WHITE && b.sideToMove != BLACK) return "side to move";
  for (Color c = WHITE; c <= BLACK; ++c) {
    if (b.castleRights[c] < 0 || b.castleRights[c] > BOTH_CASTLING_RIGHTS) return "castle rights range";
    // A captured king (pseudo-legal trees only) leaves stale rights behind.
    if (b.pieceBitboard[colorPieces[c][KING]] == 0) continue;
    for (const CastlingSide side : CASTLING_SIDES) {
      const Castling& castling = castlingOf(c, side);
      if ((b.castleRights[c] & castlingRight(side)) != 0 &&
          (b.squares[castling.kingFrom] != colorPieces[c][KING] ||
           b.squares[castling.rookFrom] != colorPieces[c][ROOK]))
        return "a castling right without its king and rook";
    }
  }
  if (b.enPassant != SQUARE_NONE) {
    if (!isSquare(b.enPassant)) return "en-passant range";
    const Color mover = opponentOf(b.sideToMove);
    if (b.squares[b.enPassant] != colorPieces[mover][PAWN]) return "en-passant pawn missing";
    if (squareRank[b.enPassant] != (mover == WHITE ? RANK_4 : RANK_5)) return "en-passant rank";
  }
  if (b.moveCounter < 0 || b.moveCounter >= KEY_HISTORY_SIZE) return "moveCounter range";
  if (b.fiftyMoveCounter < 0) return "fiftyMoveCounter negative";
  if (b.key != b.generateKey()) return "key differs from generateKey";
  return "";
}
