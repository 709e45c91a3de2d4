#pragma once
#include <cassert>
#include <cstdint>

#include "core/Board.h"
#include "eval/EvalKey.h"
#include "eval/Evaluator.h"

// The search's memory of static evaluations: one slot per cache key, every
// new evaluation overwrites its slot. The evaluator itself stays a pure
// function; the cache only spares recomputing it.
class EvalCache {
 public:
  // Slots (a power of two): enough to hit often, small enough for the L2 cache.
  static constexpr uint32_t SIZE = 1u << 13;

  void clear() {
    for (Entry& e : entries) e = Entry{0, 0};
  }
  // The evaluation of the position, from the cache when the same position
  // (with the same move counter and castling history) was evaluated before;
  // `key` is the position's keyOf, for a caller that has it already.
  int32_t evaluate(const Evaluator& evaluator, const Board& board, uint64_t key) {
    assert(key == keyOf(board));
    Entry& entry = slotOf(key);
    if (entry.key == key) return entry.score;
    const int32_t score = evaluator.evaluate(board);
    entry = Entry{key, score};
    return score;
  }
  int32_t evaluate(const Evaluator& evaluator, const Board& board) {
    return evaluate(evaluator, board, keyOf(board));
  }
  // Starts loading the slot evaluate will read for the key, so the checks
  // before it overlap the load.
  void prefetch(uint64_t key) { __builtin_prefetch(&slotOf(key)); }
  // The key of what the evaluation reads (eval/EvalKey.h).
  static uint64_t keyOf(const Board& board) { return evalKey(board); }

 private:
  struct Entry {
    uint64_t key;
    int32_t score;
  };
  Entry& slotOf(uint64_t key) { return entries[static_cast<uint32_t>(key) & (SIZE - 1)]; }

  Entry entries[SIZE];
};
