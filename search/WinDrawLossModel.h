#pragma once
#include <cstdint>

// Written by scripts/wdl/fit.py from the games in scripts/wdl/positions.csv:
// for each material total (pawns, both sides), the score in centipawns at
// which a win is as likely as not (WDL_OFFSET) and the spread of the curve
// (WDL_SCALE). Do not edit by hand.
inline constexpr int32_t WDL_MAX_MATERIAL = 78;
inline constexpr int32_t WDL_OFFSET[WDL_MAX_MATERIAL + 1] = {
    363, 363, 363, 363, 363, 363, 363, 351, 331, 310, 290, 270, 248, 225, 202, 179, 161, 164, 167, 170,
    174, 177, 173, 166, 158, 151, 143, 135, 128, 122, 117, 112, 107, 102, 97,  92,  87,  82,  80,  81,
    82,  82,  83,  84,  84,  85,  86,  86,  87,  89,  90,  92,  93,  94,  96,  97,  99,  100, 102, 103,
    104, 105, 106, 106, 107, 108, 109, 110, 109, 108, 106, 104, 102, 101, 99,  97,  96,  96,  96,
};
inline constexpr int32_t WDL_SCALE[WDL_MAX_MATERIAL + 1] = {
    192, 192, 192, 192, 192, 192, 192, 188, 182, 176, 169, 163, 155, 144, 133, 122, 114, 117, 120, 124,
    127, 131, 130, 126, 122, 118, 114, 110, 106, 106, 107, 109, 110, 111, 113, 114, 115, 117, 120, 124,
    129, 133, 137, 142, 146, 150, 155, 159, 163, 169, 175, 181, 187, 193, 199, 205, 211, 217, 223, 228,
    233, 237, 242, 247, 251, 256, 261, 265, 267, 264, 261, 258, 255, 251, 248, 245, 243, 243, 243,
};
