#pragma once
#include "core/Board.h"

// Make/unmake benchmark of the board's moves with a check of the
// incremental key against one composed from scratch; prints the board and
// the figures.
void selfTest(Board& board);
