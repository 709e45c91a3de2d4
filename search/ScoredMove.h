#pragma once
#include <cstdint>

#include "core/Move.h"

// A move as the search hands it around: the move, its label (the kind the
// generator wrote, refined by the ordering; the reductions and the pruning
// read it) and its ordering score. The picker's list holds these, and the
// killers and the table keep them whole, so a hash move or a killer comes
// back with the label it was given where it was found.
struct ScoredMove {
  Move move;
  MoveType type;
  int32_t score;
};

inline constexpr ScoredMove NO_SCORED_MOVE = {EMPTY_MOVE, TYPE_UNCLASSIFIED, 0};

using ScoredMoveList = MoveListOf<ScoredMove>;
