#pragma once
// Boards for tests, set up the two ways tests need them.
#include <string>

#include "core/Board.h"

// A board set up from FEN text.
inline Board fromFen(const std::string& fen) {
  Board board;
  board.loadFromFen(fen);
  return board;
}

// A board reached from the start position by a move list.
inline Board fromMoves(const std::string& moves) {
  Board board;
  board.applyMoves(moves);
  return board;
}
