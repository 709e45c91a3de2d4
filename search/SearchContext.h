#pragma once
#include <atomic>
#include <cstdint>

#include "core/Board.h"
#include "core/Move.h"
#include "search/PrincipalVariation.h"
#include "search/SearchReport.h"
#include "search/Strength.h"
#include "search/TimeControl.h"
#include "search/TranspositionTable.h"

// What a search is given when it is built. Whoever runs the search owns all of
// it; the search holds these pointers and never knows who its owner is.
struct SearchContext {
  // The table the search reads and fills.
  TranspositionTable* table = nullptr;
  // True while the search may go on: "stop" clears it, and so does the search
  // when it ends (endSearch).
  std::atomic<bool>* searching = nullptr;
  // Set by the search just before it writes "bestmove": from then on a new
  // "go" may be accepted while the finished search unwinds.
  std::atomic<bool>* reported = nullptr;
  // The position to search, copied when the search starts.
  const Board* position = nullptr;
  // Clock readings taken when the "go" was handled (0: none); the search
  // counts its time from them, thread start-up included.
  int64_t goCpuUs = 0;
  int64_t goWallUs = 0;
  // Where the search notes the wall clock when it writes "bestmove"; read by
  // the owner once the search thread has ended.
  int64_t* bestMoveWallUs = nullptr;
  // The root moves to search, when not all of them ("go searchmoves"):
  // legal moves of the position; nullptr or an empty list means every move.
  const MoveList* rootMoves = nullptr;
  // What a pondering search watches for "ponderhit" (nullptr: none).
  PonderSignal* ponder = nullptr;
  // Where the reports go.
  ReportSink reports;
  // Room for the lines of a search for several best lines (SearchLimits'
  // multiPv); nullptr: one line only. The owner keeps it for good, so that a
  // search never allocates.
  PrincipalVariation* lines = nullptr;
  int32_t lineCapacity = 0;
  // The level to play at (elo 0: full strength) and the game's seed.
  StrengthSetting strength;
};

// Ends a search: clears the flag and wakes a search that waits for "stop".
inline void endSearch(std::atomic<bool>& searching) {
  searching.store(false);
  searching.notify_all();
}
