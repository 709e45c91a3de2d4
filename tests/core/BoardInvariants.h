/*
 * Lets a test check one board for inner consistency, or two for equal state, as after making and
 * undoing a move.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Board.h"
#include "core/Invariants.h"

// The checker returns its complaint as text, empty for a valid board, so a failure prints what is
// wrong.
#define EXPECT_BOARD_VALID(board) EXPECT_EQ(invariantError(board), "")

// Field-by-field equality of two boards (the key history up to moveCounter).
inline bool sameBoard(const Board& a, const Board& b) {
  if (a.key != b.key || a.enPassant != b.enPassant || a.sideToMove != b.sideToMove ||
      a.moveCounter != b.moveCounter || a.fiftyMoveCounter != b.fiftyMoveCounter)
    return false;
  if (std::memcmp(&a.pieceBitboard, &b.pieceBitboard, sizeof a.pieceBitboard) != 0) return false;
  if (std::memcmp(&a.castleRights, &b.castleRights, sizeof a.castleRights) != 0) return false;
  if (a.hasCastled[WHITE] != b.hasCastled[WHITE] || a.hasCastled[BLACK] != b.hasCastled[BLACK])
    return false;
  if (std::memcmp(&a.squares, &b.squares, sizeof a.squares) != 0) return false;
  if (std::memcmp(&a.colorBitboard, &b.colorBitboard, sizeof a.colorBitboard) != 0) return false;
  // The move counters are known to be equal by now, so one bound serves both histories; the entry
  // at the counter itself is included.
  for (int32_t i = 0; i <= a.moveCounter; ++i)
    if (a.keyHistory[i] != b.keyHistory[i]) return false;
  return true;
}
