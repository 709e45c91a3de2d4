#include "core/Perft.h"

// Evasions when in check, legality tested after each move that could uncover
// the king (king moves, en passant, pinned pieces, all in check); the last
// level counts legal moves without recursing (same counts, far fewer makes).
uint64_t perft(Board& board, int depth) {
  if (depth <= 0) return 1;
  if (depth == 1) return board.countLegalMoves();
  MoveList list;
  const Color side = board.sideToMove;
  const Bitboard tested = board.squaresNeedingLegalityTest(side);
  if (board.isInCheck(side)) board.generateEvasions(side, list);
  else board.generateAllMoves(side, list);
  uint64_t sum = 0;
  MoveBackup backup;
  for (uint64_t i = 0; i < list.size; ++i) {
    const Move& move = list.moves[i];
    board.doMove(move, backup);
    // Moves from other squares cannot uncover the king: legal as generated.
    if ((tested & squareBit[move.from]) == 0 || !board.isLastMoveIllegal())
      sum += perft(board, depth - 1);
    board.undoMove(backup);
  }
  return sum;
}
