#include <string>

#include "base/Clock.h"
#include "base/Output.h"
#include "search/SimplePVSearch.h"

// Evasions when in check, legality tested after each move that could uncover
// the king (king moves, en passant, pinned pieces, all in check); the last level
// counts legal moves without recursing (same counts, far fewer makes).
uint64_t SimplePVSearch::perft(Board& board, int depth, int ply) {
  if (depth <= 0) return 1;
  const int64_t start = ply == 1 ? processTimeMs() : 0;
  uint64_t sum = 0;
  if (depth == 1) {
    sum = board.countLegalMoves();
  } else {
    MoveIterator::MoveList list;
    list.size = 0;
    const PieceColor side = board.sideToMove;
    const Bitboard tested = board.squaresNeedingLegalityTest(side);
    if (board.isInCheck(side)) board.generateEvasions(side, list);
    else board.generateAllMoves(side, list);
    MoveBackup backup;
    for (uint64_t i = 0; i < list.size; ++i) {
      const MoveIterator::Move& move = list.moves[i];
      board.doMove(move, backup);
      // Moves from other squares cannot uncover the king: legal as generated.
      if ((tested & squareBit[move.from]) == 0 || !board.isLastMoveIllegal())
        sum += perft(board, depth - 1, ply + 1);
      board.undoMove(backup);
    }
  }
  if (ply == 1 && uciOutput) {
    writeLine("Node count: " + std::to_string(sum));
    writeLine("Time: " + std::to_string(processTimeMs() - start));
  }
  return sum;
}
