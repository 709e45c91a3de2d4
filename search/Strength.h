#pragma once
#include <cstdint>

#include "core/Board.h"
#include "core/Move.h"
#include "search/PrincipalVariation.h"

// Playing below full strength ("UCI_LimitStrength", "UCI_Elo"). A level
// searches no deeper than its depth, scores every root move exactly, and then
// picks among the moves that lose little against its own best: a move's
// chance halves with every `halvingLoss` centipawns it gives up, and a move
// that gives up more than `maxLoss` is never picked. Weak levels thus make
// many small inaccuracies and few outright blunders, and every figure they
// report is what they themselves saw. All the choices are integer arithmetic
// drawn from the game's seed and the position, so a game replays move for
// move on every build.

inline constexpr int32_t STRENGTH_MIN_ELO = 100;
// Full strength on the scale the levels are measured on; a level at it
// plays as the unlimited engine does.
inline constexpr int32_t STRENGTH_MAX_ELO = 1900;
inline constexpr int32_t STRENGTH_DEFAULT_ELO = 1500;

// What the agent hands a search: the level (0: full strength) and the seed of
// the game.
struct StrengthSetting {
  int32_t elo = 0;
  uint64_t seed = 0;
};

struct StrengthLevel {
  // False: the search is the unlimited one.
  bool active = false;
  // The depth in hundredths: 250 searches to depth 2 or 3, to 3 in half the
  // positions (depthFor), so that the strength grows smoothly between depths.
  int32_t depthCentis = 0;
  int32_t halvingLoss = 0;
  int32_t maxLoss = 0;
};

// The level of an Elo figure; elo 0, or at least STRENGTH_MAX_ELO, is full
// strength.
StrengthLevel strengthLevel(int32_t elo);

// The depth the level searches the position to, drawn from the seed and the
// position's key.
int32_t depthFor(const StrengthLevel& level, uint64_t seed, uint64_t key);

// The side to move has a queen or a rook and the opponent its king alone:
// every level plays such endings at full strength, so that it mates.
bool overwhelmsLoneKing(const Board& board);

// The candidates one iteration scored exactly, best first, with their lines.
inline constexpr int32_t STRENGTH_CANDIDATES = 8;
struct StrengthCandidates {
  struct Candidate {
    Move move;
    int32_t score;
    PrincipalVariation line;
  };
  Candidate moves[STRENGTH_CANDIDATES];
  int32_t size = 0;

  void clear() { size = 0; }
  // Keeps the move when it is among the best so far; `child` is its line
  // after the move.
  void offer(const Move& move, int32_t score, const PrincipalVariation& child);
};

// The index of the candidate the level plays, drawn from the seed and the
// position's key.
int32_t chooseCandidate(const StrengthCandidates& candidates, const StrengthLevel& level, uint64_t seed,
                        uint64_t key);

// The seed of the n-th game ("ucinewgame") of an engine's life.
uint64_t gameSeed(uint64_t gameNumber);
