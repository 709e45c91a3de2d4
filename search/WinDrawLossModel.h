#pragma once
#include <cstdint>

// Written by scripts/wdl/fit.py from the games in scripts/wdl/positions.csv:
// for each material total (pawns, both sides), the score in centipawns at
// which a win is as likely as not (WDL_OFFSET) and the spread of the curve
// (WDL_SCALE). Do not edit by hand.
inline constexpr int32_t WDL_MAX_MATERIAL = 78;
inline constexpr int32_t WDL_OFFSET[WDL_MAX_MATERIAL + 1] = {150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150};
inline constexpr int32_t WDL_SCALE[WDL_MAX_MATERIAL + 1] = {60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60};
