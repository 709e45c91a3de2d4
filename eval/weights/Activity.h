#pragma once

// Weights of piece activity and king safety: the castling reward, king
// tropism (closeness to the enemy king) and slider mobility.

#include <cstdint>

#include "core/Types.h"

inline constexpr int32_t CASTLED_BONUS = 20;
inline constexpr int32_t CASTLED_BONUS_NO_QUEEN = 10;

// Closeness of a piece to the enemy king: CLOSENESS_NEAREST less one for
// every CLOSENESS_STEP of distance (file gap plus rank gap).
inline constexpr int32_t CLOSENESS_NEAREST = 7;
inline constexpr int32_t CLOSENESS_STEP = 4;

// By piece kind (pawn, knight, bishop, rook, queen, king): what closeness
// counts, and what each attacked square counts (the bishops' once for the
// union of their attacks).
inline constexpr ByPieceType<int32_t> TROPISM_WEIGHT = {{0, 2, 3, 4, 5, 0}};
inline constexpr ByPieceType<int32_t> MOBILITY_WEIGHT = {{0, 0, 4, 2, 1, 0}};
