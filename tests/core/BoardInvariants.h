/*
 * Lets a test assert that one board is consistent and that two boards match, reading fields
 * through BoardProbe where whole arrays are compared.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/BoardProbe.h"
#include "core/Board.h"
#include "core/Invariants.h"

// The text is empty for a consistent board; otherwise the failure prints it.
#define EXPECT_BOARD_VALID(board) EXPECT_EQ(invariantError(board), "")

// Field-by-field equality of two boards (the key history up to moveCounter).
inline bool sameBoard(const Board& a, const Board& b) {
  if (a.getKey() != b.getKey() || a.enPassant() != b.enPassant() || a.sideToMove() != b.sideToMove() ||
      a.moveCounter() != b.moveCounter() || a.fiftyMoveCounter() != b.fiftyMoveCounter())
    return false;
  using P = BoardProbe;
  // sizeof on a reference gives the size of the field itself, so memcmp covers all of it.
  if (std::memcmp(&P::pieceBitboard(a), &P::pieceBitboard(b), sizeof P::pieceBitboard(a)) != 0)
    return false;
  if (std::memcmp(&P::castleRights(a), &P::castleRights(b), sizeof P::castleRights(a)) != 0)
    return false;
  if (a.hasCastled(WHITE) != b.hasCastled(WHITE) || a.hasCastled(BLACK) != b.hasCastled(BLACK))
    return false;
  if (std::memcmp(&P::squares(a), &P::squares(b), sizeof P::squares(a)) != 0) return false;
  if (std::memcmp(&P::colorBitboard(a), &P::colorBitboard(b), sizeof P::colorBitboard(a)) != 0)
    return false;
  // The move counters are already known to be equal, so one bound serves both histories.
  for (int32_t i = 0; i <= a.moveCounter(); ++i)
    if (a.keyHistory(i) != b.keyHistory(i)) return false;
  return true;
}
