#include "search/WinDrawLoss.h"

#include <algorithm>

#include "search/Score.h"
#include "search/WinDrawLossModel.h"

namespace {

// 65536 / (1 + e^-(i / 16)) for i = 0 to 160, rounded: the logistic curve
// from 0 to 10, which is as far as a permille can tell it from 1.
constexpr int32_t LOGISTIC[161] = {
    32768, 33792, 34813, 35831, 36843, 37847, 38841, 39824, 40793, 41748, 42687, 43608, 44511, 45393,
    46254, 47094, 47911, 48704, 49474, 50220, 50941, 51638, 52310, 52957, 53581, 54179, 54754, 55306,
    55834, 56339, 56822, 57284, 57724, 58144, 58544, 58925, 59287, 59632, 59959, 60270, 60565, 60844,
    61109, 61360, 61598, 61823, 62036, 62238, 62428, 62608, 62778, 62938, 63090, 63233, 63368, 63495,
    63615, 63728, 63835, 63935, 64030, 64119, 64203, 64283, 64357, 64427, 64494, 64556, 64614, 64669,
    64721, 64770, 64816, 64859, 64900, 64938, 64974, 65008, 65039, 65069, 65097, 65124, 65149, 65172,
    65194, 65215, 65234, 65252, 65269, 65285, 65300, 65315, 65328, 65341, 65352, 65364, 65374, 65384,
    65393, 65402, 65410, 65417, 65425, 65431, 65438, 65444, 65449, 65454, 65459, 65464, 65468, 65472,
    65476, 65480, 65483, 65486, 65489, 65492, 65495, 65497, 65500, 65502, 65504, 65506, 65508, 65509,
    65511, 65513, 65514, 65515, 65517, 65518, 65519, 65520, 65521, 65522, 65523, 65523, 65524, 65525,
    65526, 65526, 65527, 65527, 65528, 65528, 65529, 65529, 65530, 65530, 65530, 65531, 65531, 65531,
    65532, 65532, 65532, 65532, 65533, 65533, 65533,
};

// 1000 / (1 + e^-(x / 256)), rounded to the permille, by the table and
// straight lines between its points.
int32_t logisticPermille(int64_t x) {
  const bool negative = x < 0;
  const int64_t t = std::min<int64_t>(negative ? -x : x, 160 * 16);
  const int64_t i = t / 16;
  const int64_t fraction = t % 16;
  int64_t value = LOGISTIC[i];
  if (i < 160) value += (LOGISTIC[i + 1] - LOGISTIC[i]) * fraction / 16;
  if (negative) value = 65536 - value;
  return static_cast<int32_t>((value * 1000 + 32768) >> 16);
}

}  // namespace

int32_t oddsMaterial(const Board& board) {
  const auto count = [&board](Piece white, Piece black) {
    return popCount(board.pieces(white)) + popCount(board.pieces(black));
  };
  return count(WHITE_PAWN, BLACK_PAWN) + 3 * count(WHITE_KNIGHT, BLACK_KNIGHT) +
         3 * count(WHITE_BISHOP, BLACK_BISHOP) + 5 * count(WHITE_ROOK, BLACK_ROOK) +
         9 * count(WHITE_QUEEN, BLACK_QUEEN);
}

// A win is 1 / (1 + e^-((s - a) / b)) and a loss the same for -s, with a
// and b taken from the material; the draw is what is left. a is never
// below 0, so the two never add up to more than the whole.
WinDrawLoss winDrawLoss(int32_t score, int32_t material) {
  if (score > MATE_REPORT_THRESHOLD) return {1000, 0, 0};
  if (score < -MATE_REPORT_THRESHOLD) return {0, 0, 1000};
  const int32_t m = std::clamp(material, 0, WDL_MAX_MATERIAL);
  const int64_t a = WDL_OFFSET[m];
  const int64_t b = WDL_SCALE[m];
  const int32_t win = logisticPermille((score - a) * 256 / b);
  const int32_t loss = logisticPermille((-score - a) * 256 / b);
  // Rounding may overshoot the whole by one.
  const int32_t draw = std::max(1000 - win - loss, 0);
  return {win, draw, 1000 - win - draw};
}
