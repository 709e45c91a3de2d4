#pragma once
#include <cstdint>

#include "core/Board.h"

// The searcher. For now it carries perft; the search proper follows.
class SimplePVSearch {
 public:
  SimplePVSearch() = default;
  virtual ~SimplePVSearch() = default;

  virtual void search(Board&) {}
  // Leaf count of the legal move tree; ply is 1 for the outermost call.
  virtual uint64_t perft(Board& board, int depth, int ply);
  virtual int32_t getScore() { return 0; }

  bool uciOutput = false;
};
