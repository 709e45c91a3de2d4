#pragma once
#include <cstdint>

#include "core/Move.h"

class Board;

// What a search tells its owner, one record per line of the protocol: the
// search fills the fields, the front end turns them into text. Records are
// built on the search thread's stack; `line` points into the search and is
// valid only during the call.
enum class ReportKind : int32_t {
  DEPTH,         // an iteration was accepted: its depth
  LINE,          // its line, score, time, nodes and speed
  STATISTICS,    // nodes, time, speed and table fill
  CURRENT_MOVE,  // the root move about to be searched, and its number
  BEST_MOVE,     // the search is over: the move, and the expected reply
};

enum class ScoreKind : int32_t { CENTIPAWNS, MATE };
// Whether the score is exact or a bound of a search that failed high or low.
enum class ScoreBound : int32_t { EXACT, LOWER, UPPER };

struct SearchReport {
  ReportKind kind = ReportKind::DEPTH;
  int32_t depth = 0;
  ScoreKind scoreKind = ScoreKind::CENTIPAWNS;
  // Centipawns, or moves to the mate (negative: the side to move is mated).
  int32_t score = 0;
  ScoreBound bound = ScoreBound::EXACT;
  // 0: a single line, reported without an index.
  int32_t multiPv = 0;
  // Win, draw and loss in permille, when `hasWdl`.
  bool hasWdl = false;
  int32_t wdl[3] = {0, 0, 0};
  uint64_t nodes = 0;
  int64_t timeMs = 0;
  uint64_t nps = 0;
  int32_t hashfull = 0;
  const Move* line = nullptr;
  int32_t lineLength = 0;
  // The current move, or the best move (EMPTY_MOVE: none).
  Move move = EMPTY_MOVE;
  int32_t moveNumber = 0;
  // The reply "bestmove" names (EMPTY_MOVE: none).
  Move ponder = EMPTY_MOVE;
  // The position the moves start from (the search's root), which says how
  // the protocol writes a castling; none: every move as it stands.
  const Board* position = nullptr;
};

// Where a search's records go; a search without one reports nothing.
struct ReportSink {
  void (*report)(const SearchReport& report, void* context) = nullptr;
  void* context = nullptr;

  void operator()(const SearchReport& r) const {
    if (report != nullptr) report(r, context);
  }
};
