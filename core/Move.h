#pragma once
#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Types.h"

// Every kind a move record carries. The generators write UNCLASSIFIED (a
// piece move or pawn capture they do not label), PROMO_CAPTURE, PROMO, QUIET
// and CASTLE; move ordering relabels UNCLASSIFIED moves as QUIET or as a
// WINNING, EVEN or LOSING capture. One field holds both because the table
// keeps the ordering's label with the move and the node searches read it.
// The values index the ordering's bonus table and are fixed; sized so no
// square or piece code passes for a kind.
enum class MoveType : int32_t {
  TYPE_UNCLASSIFIED = 0,
  TYPE_WINNING_CAPTURE = 2,
  TYPE_PROMO_CAPTURE = 3,
  TYPE_PROMO = 4,
  TYPE_EVEN_CAPTURE = 5,
  TYPE_QUIET = 8,
  TYPE_LOSING_CAPTURE = 9,
  TYPE_CASTLE = 10,
};
using enum MoveType;

// One move: squares, the piece a pawn becomes (EMPTY for none), the
// ordering's score and the kind.
struct Move {
  Square from;
  Square to;
  Piece promotionPiece;
  int32_t score;
  MoveType type;
};

inline constexpr Move EMPTY_MOVE = {SQUARE_NONE, SQUARE_NONE, EMPTY, 0, TYPE_UNCLASSIFIED};

inline bool sameMove(const Move& a, const Move& b) {
  return a.from == b.from && a.to == b.to && a.promotionPiece == b.promotionPiece;
}

// More than the 218 moves any reachable position has, and than any board
// the engine accepts (Board::impossibleMaterial) can generate.
inline constexpr uint64_t MAX_MOVES = 256;

// A node's moves, on the stack: a fresh list is empty and costs nothing
// more, the records are written by the generators before they are read.
struct MoveList {
  Move moves[MAX_MOVES];
  uint64_t size = 0;

  // The one way every generator writes a move. A full list would mean a
  // board with impossible material got in: the checked build stops there,
  // the others drop the move rather than write past the list.
  void add(Square from, Square to, Piece promotionPiece, MoveType type) {
    assert(size < MAX_MOVES && "a move list never fills up");
    if (size < MAX_MOVES) {
      moves[size] = Move{from, to, promotionPiece, 0, type};
      ++size;
    }
  }
};

// Coordinate text of a move ("e2e4", "e7e8q"; castling as the king's move):
// written into `out` (at least 6 bytes), returning the length, 0 for no move.
int moveToChars(const Move& move, char* out);
std::string moveText(const Move& move);
// The move a token of coordinate text names for `side` to play: its squares
// and, after them, a promotion letter (q, r, b or n, anything else is none).
// Nothing when the token does not start with two squares. Whether the move
// can be played is for the board to say.
std::optional<Move> moveFromText(std::string_view token, Color side);
