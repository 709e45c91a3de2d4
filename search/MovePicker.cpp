/*
 * Runs a picker as a state machine over one growing move list. The quiescence constructor fills
 * the list at once and leaves selection to next(); otherwise nextStaged() resumes at the saved
 * stage and generates a group only when the earlier ones are used up. Moves before `current` are
 * spent, those from it on still wait. Later stages skip the hash move, and the quiet stage skips
 * the killers as well.
 */
#include "search/MovePicker.h"
#include "core/MoveGen.h"
#include "core/ProtocolMove.h"

MovePicker::MovePicker(const Board& position, const MoveHistory& tables, bool check)
    : board(position),
      history(tables),
      hashMove(NO_SCORED_MOVE),
      inCheck(check),
      stage(Stage::QUIESCENCE) {
  if (inCheck) generateEvasions(board, board.sideToMove(), list);
  else generateCaptures(board, board.sideToMove(), list);
  scoreMoves<true>(board, history, list, 0);
}

ScoredMove MovePicker::nextStaged() {
  const Color side = board.sideToMove();
  for (;;) {
    switch (stage) {
      case Stage::HASH_MOVE:
        // Advanced before the return, so the next call goes on from the following stage.
        stage = inCheck ? Stage::EVASIONS_GEN : Stage::CAPTURES_GEN;
        // A stored castling waits for the quiet stage, its place in the order.
        if (!castlingSideOf(board, hashMove.move) && isMovePseudoLegal(board, hashMove.move))
          return hashMove;
        hashMove = NO_SCORED_MOVE;
        break;
      case Stage::EVASIONS_GEN:
        generateEvasions(board, side, list);
        scoreMoves<true>(board, history, list, current);
        stage = Stage::EVASIONS;
        break;
      case Stage::EVASIONS:
        while (current < list.size) {
          const ScoredMove m = pickBest();
          if (!sameMove(m.move, hashMove.move)) return m;
        }
        stage = Stage::END;
        return NO_SCORED_MOVE;
      case Stage::CAPTURES_GEN:
        generateCaptures(board, side, list);
        scoreMoves<true>(board, history, list, current);
        stage = Stage::CAPTURES;
        break;
      case Stage::CAPTURES:
        while (current < list.size) {
          const ScoredMove m = pickBest();
          if (sameMove(m.move, hashMove.move)) continue;
          // Losing captures wait until after the quiet moves.
          if (m.type == TYPE_LOSING_CAPTURE) {
            // pickBest() has already moved past this capture; stepping back keeps it in the list
            // for the quiet stage.
            --current;
            break;
          }
          return m;
        }
        stage = Stage::KILLER0;
        break;
      case Stage::KILLER0:
      case Stage::KILLER1: {
        const ScoredMove& killer = history.killers[ply][stage == Stage::KILLER0 ? 0 : 1];
        stage = stage == Stage::KILLER0 ? Stage::KILLER1 : Stage::QUIETS_GEN;
        // A killer may come from another position at this ply, so the move may not be possible
        // here.
        if (!sameMove(killer.move, hashMove.move) && isMovePseudoLegal(board, killer.move))
          return killer;
        break;
      }
      case Stage::QUIETS_GEN: {
        // The captures left from `current` on keep their scores; only the
        // quiet moves appended here are scored.
        const uint64_t quietsFrom = list.size;
        // Empty squares only: the captures are already listed.
        const Bitboard targets = ~board.occupied();
        generatePawnMoves(board, side, list, targets);
        generateNonPawnMoves(board, side, list, targets, true);
        generateCastleMoves(board, side, list);
        scoreMoves<true>(board, history, list, quietsFrom);
        stage = Stage::QUIETS;
        break;
      }
      case Stage::QUIETS:
        while (current < list.size) {
          // A capture losing 100 scores -100 - 900 = -1000, so a quiet move with history 3, at 3 *
          // 100 + 100 = 400, goes first.
          const ScoredMove m = pickBest();
          if (!sameMove(m.move, hashMove.move) && !history.isKiller(m.move, ply)) return m;
        }
        stage = Stage::END;
        return NO_SCORED_MOVE;
      case Stage::QUIESCENCE:
      case Stage::END: return NO_SCORED_MOVE;
    }
  }
}
