// Arbitrary text into the FEN reader and the move-list reader; then every
// generated move is made and unmade, perft 2 is counted and the position is
// evaluated, with the board's invariants checked after each step.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/BoardInvariants.h"
#include "core/MoveGen.h"
#include "core/Perft.h"
#include "eval/Evaluator.h"

namespace {
void check(const Board& board, const char* where) {
  const std::string error = invariantError(board);
  if (!error.empty()) {
    std::fprintf(stderr, "invariant broken %s: %s\n", where, error.c_str());
    std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (initCore(), true);
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t split = text.find('\n');
  const std::string fen = text.substr(0, split);
  const std::string moves = split == std::string::npos ? "" : text.substr(split + 1);

  Board board;
  board.loadFromFen(fen);
  check(board, "after loadFromFen");
  board.playMoves(moves);
  check(board, "after playMoves");

  const Board before = board;
  MoveList it;
  if (isInCheck(board, board.sideToMove())) {
    generateEvasions(board, board.sideToMove(), it);
  } else {
    generateAllMoves(board, board.sideToMove(), it);
  }
  for (uint64_t i = 0; i < it.size; ++i) {
    MoveBackup backup;
    board.doMove(it.moves[i], backup);
    check(board, "after doMove");
    board.undoMove(backup);
    if (!sameBoard(board, before)) {
      std::fprintf(stderr, "undoMove did not restore the board\n");
      std::abort();
    }
  }
  perft(board, 2);
  if (!sameBoard(board, before)) {
    std::fprintf(stderr, "perft changed the board\n");
    std::abort();
  }
  // No term depends on who is to move, so passing the turn negates the score.
  Evaluator evaluator;
  Board passed = board;
  BoardProbe::sideToMove(passed) = opponentOf(passed.sideToMove());
  if (evaluator.evaluate(passed) != -evaluator.evaluate(board) ||
      evaluator.quickEvaluate(passed) != -evaluator.quickEvaluate(board)) {
    std::fprintf(stderr, "evaluation is not antisymmetric in the side to move\n");
    std::abort();
  }
  return 0;
}
