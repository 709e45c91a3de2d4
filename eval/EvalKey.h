#pragma once
#include <cstdint>

#include "core/Board.h"

// The key under which the search remembers a position's evaluation: it holds
// everything Evaluator::evaluate reads of the board, so that two boards with
// one key score the same.
//   - the pieces and the side to move: the position key (which holds the
//     castling rights and the en-passant square besides: a few more entries,
//     never a wrong answer);
//   - the move counter: the phase of the placement values;
//   - who has castled: the castling term.
// A term that reads anything else (the half-move clock, the game's history,
// null moves on the board) must enter it here too; EvalKeyTest changes each
// thing a board holds in turn and fails when the score changes and this key
// does not. Never 0 for a real position, so a cleared cache slot matches none.
inline uint64_t evalKey(const Board& board) {
  uint64_t key = board.getKey() ^ (static_cast<uint64_t>(static_cast<uint32_t>(board.moveCounter())) *
                                   0x9E3779B97F4A7C15ULL);
  if (board.hasCastled(WHITE)) key ^= 0xD1B54A32D192ED03ULL;
  if (board.hasCastled(BLACK)) key ^= 0x8CB92BA72F3D8DD7ULL;
  return key | 1;
}
