#pragma once
#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Types.h"

// The kinds of move. The generators write UNCLASSIFIED (a piece move or
// pawn capture they do not label), PROMO_CAPTURE, PROMO, QUIET (a pawn push)
// and CASTLE; the search's ordering relabels UNCLASSIFIED moves as QUIET or
// as a WINNING, EVEN or LOSING capture and keeps the label beside the move.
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

// One move: its squares and the piece a pawn becomes (EMPTY for none). What
// the move is in its position (a capture, castling) the board says.
struct Move {
  Square from;
  Square to;
  Piece promotionPiece;
};

inline constexpr Move EMPTY_MOVE = {SQUARE_NONE, SQUARE_NONE, EMPTY};

inline bool sameMove(const Move& a, const Move& b) {
  return a.from == b.from && a.to == b.to && a.promotionPiece == b.promotionPiece;
}

// More than the 218 moves any reachable position has, and than any board
// the engine accepts (Board::impossibleMaterial) can generate.
inline constexpr uint64_t MAX_MOVES = 256;

// A node's moves, on the stack: a fresh list is empty and costs nothing
// more, the records are written by the generators before they are read.
// A record is a Move, or a record of the move, its kind and a score (the
// search's scored moves), which the generators write with a score of 0.
template <typename Entry> struct MoveListOf {
  Entry moves[MAX_MOVES];
  uint64_t size = 0;

  // The one way every generator writes a move. A full list would mean a
  // board with impossible material got in: the checked build stops there,
  // the others drop the move rather than write past the list.
  void add(Square from, Square to, Piece promotionPiece, MoveType type) {
    assert(size < MAX_MOVES && "a move list never fills up");
    if (size < MAX_MOVES) {
      if constexpr (std::is_same_v<Entry, Move>) moves[size] = Move{from, to, promotionPiece};
      else moves[size] = Entry{Move{from, to, promotionPiece}, type, 0};
      ++size;
    }
  }
};
using MoveList = MoveListOf<Move>;

// Coordinate text of a move ("e2e4", "e7e8q"; castling as the king's move):
// written into `out` (at least 6 bytes), returning the length, 0 for no move.
int moveToChars(const Move& move, char* out);
std::string moveText(const Move& move);
// The move a token of coordinate text names for `side` to play: its squares
// and, after them, a promotion letter (q, r, b or n, anything else is none).
// Nothing when the token does not start with two squares. Whether the move
// can be played is for the board to say.
std::optional<Move> moveFromText(std::string_view token, Color side);
