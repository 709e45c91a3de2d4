#pragma once
#include <cstdint>

#include "core/Types.h"

// Every kind a move record carries. The generators write NORMAL, PROMO_CAPTURE,
// PROMO, QUIET and CASTLE; move ordering relabels NORMAL moves as QUIET or as
// a WINNING, EVEN or LOSING capture. The values index the ordering's bonus
// table and are fixed; sized so no square or piece code passes for a kind.
enum class MoveType : int32_t {
  TYPE_NORMAL = 0,
  TYPE_WINNING_CAPTURE = 2,
  TYPE_PROMO_CAPTURE = 3,
  TYPE_PROMO = 4,
  TYPE_EVEN_CAPTURE = 5,
  TYPE_QUIET = 8,
  TYPE_LOSING_CAPTURE = 9,
  TYPE_CASTLE = 10,
};
using enum MoveType;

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
    MoveType type;
  };

  // A plain aggregate on purpose: a local MoveList costs nothing until reset.
  struct MoveList {
    Move moves[MAX_MOVES];
    uint64_t size;
    uint64_t current;
    uint64_t savedCurrent;
    int32_t stage;
  };

  MoveIterator() { resetList(list); }
  virtual ~MoveIterator() = default;

  // Every record EMPTY_MOVE, all counters 0.
  static void resetList(MoveList& l);

  // Held by value: a copy of the iterator owns a copy of the list.
  MoveList list;
};

inline constexpr MoveIterator::Move EMPTY_MOVE = {SQUARE_NONE, SQUARE_NONE, EMPTY, 0, TYPE_NORMAL};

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
                       int32_t promotionPiece, MoveType type) {
  if (l.size < MAX_MOVES) {
    l.moves[l.size] = MoveIterator::Move{from, to, promotionPiece, 0, type};
    ++l.size;
  }
}
