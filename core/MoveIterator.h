#pragma once
#include <cstdint>

#include "core/Types.h"

using MoveType = int32_t;

// Categories written by the generators; move ordering relabels TYPE_NORMAL.
inline constexpr MoveType TYPE_NORMAL = 0;
inline constexpr MoveType TYPE_PROMO_CAPTURE = 3;
inline constexpr MoveType TYPE_PROMO = 4;
inline constexpr MoveType TYPE_QUIET = 8;
inline constexpr MoveType TYPE_CASTLE = 10;

// More than the 218 moves any reachable position has; appending is also
// guarded, so boards with many promoted pieces cannot overrun the list.
inline constexpr uint64_t MAX_MOVES = 256;

// One node's move list lives on the stack inside a MoveIterator, so a search
// node allocates nothing.
class MoveIterator {
 public:
  struct Move {
    int32_t from;
    int32_t to;
    int32_t promotionPiece;
    int32_t score;
    int32_t type;
  };

  // A plain aggregate on purpose: a local MoveList costs nothing until reset.
  struct MoveList {
    Move moves[MAX_MOVES];
    uint64_t size;
    uint64_t current;
    uint64_t savedCurrent;
    int32_t stage;
  };

  MoveIterator() : list(&ownList) { resetList(ownList); }
  // The caller's list must already be reset; only the inline list is cleared.
  explicit MoveIterator(MoveList* callerList) : list(callerList) { resetList(ownList); }
  // A copy owns its own list: an inline list is copied and re-pointed.
  MoveIterator(const MoveIterator& other)
      : list(other.list == &other.ownList ? &ownList : other.list), ownList(other.ownList) {}
  MoveIterator& operator=(const MoveIterator& other) {
    if (this != &other) {
      ownList = other.ownList;
      list = other.list == &other.ownList ? &ownList : other.list;
    }
    return *this;
  }
  virtual ~MoveIterator() = default;

  // Every record EMPTY_MOVE, all counters 0.
  static void resetList(MoveList& l);

  MoveList* list;
  MoveList ownList;
};

inline constexpr MoveIterator::Move EMPTY_MOVE = {SQUARE_NONE, SQUARE_NONE, EMPTY, 0, 0};

inline bool sameMove(const MoveIterator::Move& a, const MoveIterator::Move& b) {
  return a.from == b.from && a.to == b.to && a.promotionPiece == b.promotionPiece;
}

inline void MoveIterator::resetList(MoveList& l) {
  for (Move& m : l.moves) m = EMPTY_MOVE;
  l.size = 0;
  l.current = 0;
  l.savedCurrent = 0;
  l.stage = 0;
}

// The one way every generator writes a move; a full list drops the move.
inline void appendMove(MoveIterator::MoveList& l, int32_t from, int32_t to,
                       int32_t promotionPiece, int32_t type) {
  if (l.size < MAX_MOVES) {
    l.moves[l.size] = MoveIterator::Move{from, to, promotionPiece, 0, type};
    ++l.size;
  }
}
