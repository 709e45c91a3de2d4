#pragma once
#include <cstdint>

#include "core/Board.h"

// The odds of a win, a draw and a loss for the side to move, in permille
// (they sum to 1000), as this engine's own games bore them out.
struct WinDrawLoss {
  int32_t win;
  int32_t draw;
  int32_t loss;
};

// The material on the board in pawns (a knight or bishop 3, a rook 5, a
// queen 9, both sides together): what the odds of a score depend on besides
// the score.
int32_t oddsMaterial(const Board& board);

// The odds of a root score (centipawns, or a mate score) with that much
// material on the board. Integer arithmetic and a fixed table: every build
// gives the same figures.
WinDrawLoss winDrawLoss(int32_t score, int32_t material);
