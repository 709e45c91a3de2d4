#pragma once
#include "core/Board.h"

// The board's fields, for tests that build boards no FEN can describe
// (mirrored, hand-placed, counters out of reach) or compare two boards
// field by field. Const boards give const fields.
struct BoardProbe {
  template <typename B> static auto& key(B& b) { return b.key_; }
  template <typename B> static auto& pieceBitboard(B& b) { return b.pieceBitboard_; }
  template <typename B> static auto& castleRights(B& b) { return b.castleRights_; }
  template <typename B> static auto& hasCastled(B& b) { return b.hasCastled_; }
  template <typename B> static auto& enPassant(B& b) { return b.enPassant_; }
  template <typename B> static auto& sideToMove(B& b) { return b.sideToMove_; }
  template <typename B> static auto& squares(B& b) { return b.squares_; }
  template <typename B> static auto& colorBitboard(B& b) { return b.colorBitboard_; }
  template <typename B> static auto& moveCounter(B& b) { return b.moveCounter_; }
  template <typename B> static auto& fiftyMoveCounter(B& b) { return b.fiftyMoveCounter_; }
};
