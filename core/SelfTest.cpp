#include <string>

#include "base/Clock.h"
#include "base/Output.h"
#include "core/Board.h"

// Make/unmake benchmark with a check of the incremental key against one
// composed from scratch.
void Board::selfTest() {
  printBoard();
  const int64_t start = processTimeMs();
  const Color side = sideToMove_;
  MoveList list;
  MoveBackup backup;
  uint64_t made = 0;
  for (int round = 0; round < 1000000; ++round) {
    list.size = 0;
    generateAllMoves(side, list);
    for (uint64_t i = 0; i < list.size; ++i) {
      ++made;
      doMove(list.moves[i], backup);
      undoMove(backup);
    }
  }
  const int64_t elapsed = processTimeMs() - start;
  writeLine("sideToMove:  " + std::to_string(sideToMove_));
  writeLine("Key inc:     " + std::to_string(key_));
  writeLine("Key gen:     " + std::to_string(generateKey()));
  writeLine("Time:        " + std::to_string(elapsed));
  writeLine("Perft:       " + std::to_string(made));
  writeLine("MoveCounter: " + std::to_string(moveCounter_));
  writeLine("NPS:         " + std::to_string(perSecond(made, processTimeMs() - start)));
}
