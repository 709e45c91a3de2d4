#pragma once
#include <string>

#include "core/Board.h"

// Everything a Board must keep consistent: squares against the piece and
// colour bitboards, the key against one composed from scratch, castling
// rights against their king and rook, the en-passant pawn, the ranges of the
// counters. An empty text when all hold, otherwise what broke. The tests
// check it after every kind of change; the checked build asserts it after
// every make and unmake.
// Unkeyed, the key is left out: a counting walk does not keep it.
std::string invariantError(const Board& board, bool keyed = true);
