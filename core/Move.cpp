/*
 * Converts moves to coordinate text and back, judging only squares and letters, never the
 * position.
 */
#include "core/Move.h"

#include <cstring>

int moveToChars(const Move& move, char* out) {
  if (!isSquare(move.from) || !isSquare(move.to)) return 0;
  std::memcpy(out, squareName[move.from], 2);
  std::memcpy(out + 2, squareName[move.to], 2);
  if (move.promotionPiece >= WHITE_PAWN && move.promotionPiece < EMPTY) {
    // Looked up as the black piece of the same type, so a white queen also gives 'q'.
    out[4] = PIECE_CHARS[colorPieces[BLACK][pieceType[move.promotionPiece]]];
    return 5;
  }
  return 4;
}

std::string moveText(const Move& move) {
  char text[8];
  // The characters carry no terminator, so the returned length bounds the copy.
  return std::string(text, static_cast<size_t>(moveToChars(move, text)));
}

std::optional<Move> moveFromText(std::string_view token, Color side) {
  // The length test must come first: it guards the four reads.
  if (token.size() < 4 || !isSquareText(token[0], token[1]) || !isSquareText(token[2], token[3]))
    return std::nullopt;
  Move move = {squareFromChars(token[0], token[1]), squareFromChars(token[2], token[3]), EMPTY};
  // Only the fifth character counts: "e7e8qx" still promotes to a queen.
  if (token.size() > 4) {
    switch (token[4]) {
      case 'q': move.promotionPiece = colorPieces[side][QUEEN]; break;
      case 'r': move.promotionPiece = colorPieces[side][ROOK]; break;
      case 'n': move.promotionPiece = colorPieces[side][KNIGHT]; break;
      case 'b': move.promotionPiece = colorPieces[side][BISHOP]; break;
      default: break;
    }
  }
  return move;
}
