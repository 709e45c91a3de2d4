#pragma once
#include <cassert>
#include <cstdint>

#include "core/Move.h"

// A move as the search hands it around: the move, its label (the kind the
// generator wrote, refined by the ordering; the reductions and the pruning
// read it) and its ordering score. The picker hands these out, and the
// killers and the table keep them whole, so a hash move or a killer comes
// back with the label it was given where it was found.
struct ScoredMove {
  Move move;
  MoveType type;
  int32_t score;
};

inline constexpr ScoredMove NO_SCORED_MOVE = {EMPTY_MOVE, TYPE_UNCLASSIFIED, 0};

using ScoredMoveList = MoveListOf<ScoredMove>;

// The same in the picker's own list, in 8 bytes instead of 20: the score
// first, then the move and its label a byte each, so the picker's scan over
// the scores reads a third of the memory.
class PickerEntry {
 public:
  PickerEntry() = default;
  PickerEntry(const Move& move, MoveType type, int32_t score)
      : entryScore(score),
        entryFrom(static_cast<uint8_t>(move.from)),
        entryTo(static_cast<uint8_t>(move.to)),
        entryPromotion(static_cast<uint8_t>(move.promotionPiece)),
        entryType(static_cast<uint8_t>(type)) {
    assert(isSquare(move.from) && isSquare(move.to));
  }

  Square from() const { return static_cast<Square>(entryFrom); }
  Square to() const { return static_cast<Square>(entryTo); }
  Move move() const { return {from(), to(), static_cast<Piece>(entryPromotion)}; }
  MoveType type() const { return static_cast<MoveType>(entryType); }
  int32_t score() const { return entryScore; }
  ScoredMove scored() const { return {move(), type(), score()}; }
  void label(MoveType type, int32_t score) {
    entryType = static_cast<uint8_t>(type);
    entryScore = score;
  }

 private:
  int32_t entryScore;
  uint8_t entryFrom;
  uint8_t entryTo;
  uint8_t entryPromotion;
  uint8_t entryType;
};
static_assert(sizeof(PickerEntry) == 8);

using PickerList = MoveListOf<PickerEntry>;
