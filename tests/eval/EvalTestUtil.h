#pragma once

#include <string>

#include "core/Board.h"

// A board set up from FEN text.
inline Board boardFromFen(const std::string& fen) {
  Board board;
  board.loadFromFen(fen);
  return board;
}

// A board reached from the start position by a move list.
inline Board boardFromMoves(const std::string& moves) {
  Board board;
  board.applyMoves(moves);
  return board;
}
