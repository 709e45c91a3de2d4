/*
 * Rebuilds the colour sets and the occupancy from a board's piece sets and answers a text for the
 * first disagreement with the rest of the board. Sets and squares are compared first, because the
 * tests of castling rights and the en-passant pawn then read the square array alone.
 * Board::isConsistent reduces the text to a yes or no for the asserts.
 */
#include "core/Invariants.h"

// Walks the piece sets rather than every square for every piece code: the
// checked build runs this after every make and unmake.
std::string invariantError(const Board& b, bool keyed) {
  if (b.pieces(EMPTY) != 0) return "EMPTY bitboard not 0";
  ByColor<Bitboard> colors = {{0, 0}};
  Bitboard all = 0;
  for (Piece p = WHITE_PAWN; p < EMPTY; ++p) {
    // At this point all holds only the sets of lower piece codes, so an overlap is a square
    // claimed twice.
    if ((b.pieces(p) & all) != 0) return "two piece codes on one square";
    all |= b.pieces(p);
    colors[pieceColor[p]] |= b.pieces(p);
    for (Bitboard set = b.pieces(p); set != 0; set &= set - 1)
      if (b.pieceOn(bitScanForward(set)) != p)
        return "pieceBitboard disagrees on " + std::string(squareName[bitScanForward(set)]);
  }
  for (Square s = A1; s <= H8; ++s) {
    const Piece p = b.pieceOn(s);
    if (p < WHITE_PAWN || p > EMPTY) return "bad piece code on " + std::string(squareName[s]);
    // The reverse direction: a piece on a square that no set contains escapes the loop above.
    if ((p != EMPTY) != ((all & squareBit[s]) != 0))
      return "squares disagree on " + std::string(squareName[s]);
  }
  if (colors[WHITE] != b.occupancy(WHITE)) return "white colour bitboard";
  if (colors[BLACK] != b.occupancy(BLACK)) return "black colour bitboard";
  if (b.sideToMove() != WHITE && b.sideToMove() != BLACK) return "side to move";
  for (Color c = WHITE; c <= BLACK; ++c) {
    if (b.castleRights(c) < 0 || b.castleRights(c) > BOTH_CASTLING_RIGHTS) return "castle rights range";
    if (b.hasCastled(c) && b.castleRights(c) != 0) return "castling rights after castling";
    // A captured king (pseudo-legal trees only) leaves stale rights behind.
    if (b.pieces(colorPieces[c][KING]) == 0) continue;
    for (const CastlingSide side : CASTLING_SIDES) {
      const Castling& castling = b.castlingOf(c, side);
      if ((b.castleRights(c) & castlingRight(side)) != 0 &&
          (b.pieceOn(castling.kingFrom) != colorPieces[c][KING] ||
           b.pieceOn(castling.rookFrom) != colorPieces[c][ROOK]))
        return "a castling right without its king and rook";
    }
  }
  if (b.enPassant() != SQUARE_NONE) {
    if (!isSquare(b.enPassant())) return "en-passant range";
    // The double step was the last move, so its pawn belongs to the side not to move; after e2e4
    // the field holds e4, on rank 4.
    const Color mover = opponentOf(b.sideToMove());
    if (b.pieceOn(b.enPassant()) != colorPieces[mover][PAWN]) return "en-passant pawn missing";
    if (squareRank[b.enPassant()] != (mover == WHITE ? RANK_4 : RANK_5)) return "en-passant rank";
  }
  // The counter indexes keyHistory_, so 1023 is the highest valid value.
  if (b.moveCounter() < 0 || b.moveCounter() >= KEY_HISTORY_SIZE) return "moveCounter range";
  if (b.fiftyMoveCounter() < 0) return "fiftyMoveCounter negative";
  if (keyed && b.getKey() != b.generateKey()) return "key differs from generateKey";
  return "";
}

bool Board::isConsistent(bool keyed) const { return invariantError(*this, keyed).empty(); }
