#pragma once

// Weights of the pawn term: doubled, isolated and unsupported pawns, and the
// passed pawn's bonus by rank.

#include <cstdint>

#include "core/Types.h"

inline constexpr int32_t DOUBLED_PAWN_PENALTY = 5;
inline constexpr int32_t ISOLATED_PAWN_PENALTY = 5;
inline constexpr int32_t UNSUPPORTED_PAWN_PENALTY = 3;

// By colour and absolute rank; the 190s sit on the promotion rank.
inline constexpr ByColor<ByRank<int32_t>> PASSED_PAWN_BONUS = {{
    {{0, 0, 0, 1, 10, 50, 100, 190}},
    {{190, 100, 50, 10, 1, 0, 0, 0}},
}};
