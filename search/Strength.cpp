/*
 * Turns an Elo figure into search limits and makes the two random choices of a weakened engine:
 * how deep to search a position and which root move to play. A level is interpolated once from the
 * table; depthFor then draws a whole depth from it, and chooseCandidate draws from the sorted list
 * that offer builds. Both draws hash the game seed with the position key and keep no state, so
 * equal inputs give equal choices.
 */
#include "search/Strength.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "search/Score.h"

namespace {

// The levels as the calibration fitted them; a figure between two rows takes
// the interpolation of both. Depths in hundredths.
struct LevelRow {
  int32_t elo;
  int32_t depthCentis;
  int32_t halvingLoss;
  int32_t maxLoss;
};
const LevelRow LEVELS[] = {
    {100, 167, 80, 450},  {400, 246, 56, 330},
    {550, 282, 48, 288},  {750, 314, 42, 260},
    {950, 368, 35, 216},  {1150, 417, 28, 182},
    {1350, 467, 24, 160}, {1600, 555, 16, 110},
    {1800, 750, 8, 60},   {STRENGTH_MAX_ELO, 900, 4, 30},
};

// The SplitMix64 step: each operation can be undone modulo 2^64, so different inputs never give
// the same output.
uint64_t mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

int32_t between(int32_t a, int32_t b, int32_t num, int32_t den) { return a + (b - a) * num / den; }

}  // namespace

StrengthLevel strengthLevel(int32_t elo) {
  StrengthLevel level;
  if (elo <= 0 || elo >= STRENGTH_MAX_ELO) return level;
  elo = std::max(elo, STRENGTH_MIN_ELO);
  // The last row's elo is STRENGTH_MAX_ELO, which the check above excludes, so the scan stops with
  // i + 1 still inside the table. For 1500 it stops at the 1350 row, and 150/250 of the way to
  // 1600 gives depth 519, halvingLoss 20 and maxLoss 130.
  size_t i = 0;
  while (LEVELS[i + 1].elo <= elo) ++i;
  const LevelRow& low = LEVELS[i];
  const LevelRow& high = LEVELS[i + 1];
  const int32_t num = elo - low.elo;
  const int32_t den = high.elo - low.elo;
  level.active = true;
  level.depthCentis = between(low.depthCentis, high.depthCentis, num, den);
  level.halvingLoss = between(low.halvingLoss, high.halvingLoss, num, den);
  level.maxLoss = between(low.maxLoss, high.maxLoss, num, den);
  return level;
}

int32_t depthFor(const StrengthLevel& level, uint64_t seed, uint64_t key) {
  const int32_t whole = level.depthCentis / 100;
  const int32_t part = level.depthCentis % 100;
  // With depthCentis 519, draws 0 to 18 search to depth 6 and the others to depth 5.
  const int32_t draw = static_cast<int32_t>(mix(mix(key) + seed) % 100);
  return std::max(1, whole + (draw < part ? 1 : 0));
}

bool overwhelmsLoneKing(const Board& board) {
  const Color us = board.sideToMove();
  const Color them = opponentOf(us);
  const Bitboard ours = board.pieces(colorPieces[us][QUEEN]) | board.pieces(colorPieces[us][ROOK]);
  return ours != 0 && board.occupancy(them) == board.pieces(colorPieces[them][KING]);
}

void StrengthCandidates::offer(const Move& move, int32_t score, const PrincipalVariation& child) {
  // Only strictly lower scores are passed, so equal moves keep the order they were offered in.
  int32_t at = size;
  while (at > 0 && moves[at - 1].score < score) --at;
  if (at >= STRENGTH_CANDIDATES) return;
  // In a full list the shift overwrites the last, worst candidate.
  const int32_t last = std::min(size, STRENGTH_CANDIDATES - 1);
  for (int32_t i = last; i > at; --i) moves[i] = moves[i - 1];
  size = std::min(size + 1, STRENGTH_CANDIDATES);
  Candidate& c = moves[at];
  c.move = move;
  c.score = score;
  const int32_t copied = std::clamp(child.length, 0, MAX_PLY);
  c.line.moves[0] = move;
  std::memcpy(&c.line.moves[1], &child.moves[0], sizeof(Move) * static_cast<size_t>(copied));
  c.line.length = copied + 1;
}

int32_t chooseCandidate(const StrengthCandidates& candidates, const StrengthLevel& level, uint64_t seed,
                        uint64_t key) {
  // An inactive level has halvingLoss 0, which would divide by zero below.
  assert(level.halvingLoss > 0);
  if (candidates.size <= 1) return 0;
  const int32_t best = candidates.moves[0].score;
  // A mate for the side to move is always played: a longer one picked now and
  // then could put it off for ever.
  if (best >= MATE_BOUND) return 0;
  // Each move's chance, 2^-(loss / halvingLoss) in 1/2^20, with the halvings
  // between two powers of two drawn as a straight line.
  uint64_t weight[STRENGTH_CANDIDATES];
  uint64_t total = 0;
  for (int32_t i = 0; i < candidates.size; ++i) {
    const int32_t loss = best - candidates.moves[i].score;
    uint64_t w = 0;
    if (loss <= level.maxLoss) {
      // Halvings in 1/256: a loss of 30 at halvingLoss 20 gives 384, one and a half, and the
      // weight 524288 * 384 / 512 = 393216.
      const int64_t q = int64_t{loss} * 256 / level.halvingLoss;
      const int64_t whole = q >> 8;
      if (whole < 20) w = ((uint64_t{1} << 20) >> whole) * static_cast<uint64_t>(512 - (q & 255)) / 512;
    }
    weight[i] = w;
    total += w;
  }
  // The best move loses 0 and weighs 2^20, so total is not zero.
  const uint64_t draw = mix(seed ^ mix(key)) % total;
  uint64_t sum = 0;
  for (int32_t i = 0; i < candidates.size; ++i) {
    sum += weight[i];
    if (draw < sum) return i;
  }
  return 0;
}

uint64_t gameSeed(uint64_t gameNumber) { return mix(gameNumber * 0x2545F4914F6CDD1Dull + 1); }
