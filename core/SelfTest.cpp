/*
 * Times a million rounds of generating the side to move's moves and making and undoing each, then
 * prints the incremental key beside a freshly generated one for the reader to compare.
 */
#include "core/SelfTest.h"

#include <string>

#include "base/Clock.h"
#include "base/Output.h"
#include "core/MoveGen.h"

void selfTest(Board& board) {
  board.printBoard();
  const int64_t start = processTimeMs();
  const Color side = board.sideToMove();
  MoveList list;
  MoveBackup backup;
  uint64_t made = 0;
  for (int round = 0; round < 1000000; ++round) {
    list.size = 0;
    generateAllMoves(board, side, list);
    for (uint64_t i = 0; i < list.size; ++i) {
      // Counts generated moves with no legality test: 20 in the list give 20,000,000 in the
      // printed total.
      ++made;
      board.doMove(list.moves[i], backup);
      board.undoMove(backup);
    }
  }
  const int64_t elapsed = processTimeMs() - start;
  writeLine("sideToMove:  " + std::to_string(board.sideToMove()));
  writeLine("Key inc:     " + std::to_string(board.getKey()));
  writeLine("Key gen:     " + std::to_string(board.generateKey()));
  writeLine("Time:        " + std::to_string(elapsed));
  writeLine("Perft:       " + std::to_string(made));
  writeLine("MoveCounter: " + std::to_string(board.moveCounter()));
  writeLine("NPS:         " + std::to_string(perSecond(made, processTimeMs() - start)));
}
