#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Board.h"

// Checks everything a Board must keep consistent: squares vs piece and colour
// bitboards, the empty entry, the key, the ranges of every index-like field.
// Returns an empty text when all hold, otherwise what broke.
inline std::string boardInvariantError(const Board& b) {
  if (b.pieceBitboard[EMPTY] != 0) return "EMPTY bitboard not 0";
  Bitboard colors[2] = {0, 0};
  for (Square s = 0; s < 64; ++s) {
    const int32_t p = b.squares[s];
    if (p < 0 || p > EMPTY) return "bad piece code on " + std::string(squareName[s]);
    for (int32_t q = 0; q < EMPTY; ++q) {
      const bool inBoard = (b.pieceBitboard[q] & squareBit[s]) != 0;
      if (inBoard != (p == q)) return "pieceBitboard disagrees on " + std::string(squareName[s]);
    }
    if (p != EMPTY) colors[pieceColor[p]] |= squareBit[s];
  }
  if (colors[WHITE] != b.colorBitboard[WHITE]) return "white colour bitboard";
  if (colors[BLACK] != b.colorBitboard[BLACK]) return "black colour bitboard";
  if (b.sideToMove != WHITE && b.sideToMove != BLACK) return "side to move";
  for (PieceColor c = WHITE; c <= BLACK; ++c) {
    if (b.castleRights[c] < 0 || b.castleRights[c] > 3) return "castle rights range";
    // A captured king (pseudo-legal trees only) leaves stale rights behind.
    if (b.pieceBitboard[colorPieces[c][KING]] == 0) continue;
    const Square base = c == WHITE ? A1 : A8;
    if ((b.castleRights[c] & 1) && (b.squares[base + 4] != colorPieces[c][KING] ||
                                    b.squares[base + 7] != colorPieces[c][ROOK]))
      return "king-side right without king and rook";
    if ((b.castleRights[c] & 2) &&
        (b.squares[base + 4] != colorPieces[c][KING] || b.squares[base] != colorPieces[c][ROOK]))
      return "queen-side right without king and rook";
  }
  if (b.enPassant != SQUARE_NONE) {
    if (b.enPassant < 0 || b.enPassant > 63) return "en-passant range";
    const PieceColor mover = opponentOf(b.sideToMove);
    if (b.squares[b.enPassant] != colorPieces[mover][PAWN]) return "en-passant pawn missing";
    if (squareRank[b.enPassant] != (mover == WHITE ? 3 : 4)) return "en-passant rank";
  }
  if (b.moveCounter < 0 || b.moveCounter >= KEY_HISTORY_SIZE) return "moveCounter range";
  if (b.fiftyMoveCounter < 0) return "fiftyMoveCounter negative";
  if (b.key != b.generateKey()) return "key differs from generateKey";
  return "";
}

#define EXPECT_BOARD_VALID(board) EXPECT_EQ(boardInvariantError(board), "")

// Field-by-field equality of two boards (the key history up to moveCounter).
inline bool sameBoard(const Board& a, const Board& b) {
  if (a.key != b.key || a.enPassant != b.enPassant || a.sideToMove != b.sideToMove ||
      a.moveCounter != b.moveCounter || a.fiftyMoveCounter != b.fiftyMoveCounter)
    return false;
  if (std::memcmp(a.pieceBitboard, b.pieceBitboard, sizeof a.pieceBitboard) != 0) return false;
  if (std::memcmp(a.castleRights, b.castleRights, sizeof a.castleRights) != 0) return false;
  if (a.hasCastled[0] != b.hasCastled[0] || a.hasCastled[1] != b.hasCastled[1]) return false;
  if (std::memcmp(a.squares, b.squares, sizeof a.squares) != 0) return false;
  if (std::memcmp(a.colorBitboard, b.colorBitboard, sizeof a.colorBitboard) != 0) return false;
  for (int32_t i = 0; i <= a.moveCounter; ++i)
    if (a.keyHistory[i] != b.keyHistory[i]) return false;
  return true;
}

// UCI text of a move record.
inline std::string moveText(const Move& m) {
  std::string s = std::string(squareName[m.from]) + squareName[m.to];
  if (m.promotionPiece != EMPTY) s += static_cast<char>(PIECE_CHARS[pieceType[m.promotionPiece] + 6]);
  return s;
}
