#pragma once

// Weights of what the pieces are worth by their count alone: material and
// the bishop pair.
//
// The material value of each piece is PIECE_VALUE in core/Types.h, its one
// definition: the exchange evaluation in the board layer trades by the same
// values, and a lower layer cannot include this one.

#include <cstdint>

#include "core/Types.h"

inline constexpr int32_t BISHOP_PAIR_BONUS = 15;
