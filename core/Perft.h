#pragma once
#include <cstdint>

#include "core/Board.h"

// Leaf nodes of the legal move tree of `board` to `depth` plies (1 at depth 0
// or below). The board is made and unmade through the count and is the same
// position afterwards. Prints nothing.
uint64_t perft(Board& board, int depth);
// Number of legal moves of the side to move (perft's last level).
uint64_t countLegalMoves(Board& board);
// The same count by making every generated move and testing it.
uint64_t countByMaking(Board& board);
