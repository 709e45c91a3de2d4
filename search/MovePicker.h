#pragma once
#include <cassert>
#include <cstdint>

#include "core/Board.h"
#include "core/Move.h"
#include "search/MoveOrdering.h"

// Hands out a node's moves one at a time, best first, generating each group
// only when it is reached: the hash move, captures that do not lose material,
// the two killers, quiet moves, then the losing captures; in check the hash
// move and then every evasion. The quiescence form hands out every capture
// (every evasion in check) by score. Every move is handed out once; whether
// it is legal is the caller's to test.
class MovePicker {
 public:
  enum class Stage : int32_t {
    HASH_MOVE,
    EVASIONS_GEN,
    EVASIONS,
    CAPTURES_GEN,
    CAPTURES,
    KILLER0,
    KILLER1,
    QUIETS_GEN,
    QUIETS,
    QUIESCENCE,
    END
  };

  // A full node's picker at `ply`.
  MovePicker(const Board& position, const ScoredMove& storedMove, const MoveHistory& tables,
             int32_t nodePly, bool check)
      : board(position),
        history(tables),
        hashMove(storedMove),
        ply(nodePly),
        inCheck(check),
        stage(Stage::HASH_MOVE) {}
  // A quiescence node's picker: generated and scored at once.
  MovePicker(const Board& position, const MoveHistory& tables, bool check);
  MovePicker(const MovePicker&) = delete;
  MovePicker& operator=(const MovePicker&) = delete;

  // The next move with its label and score, or NO_SCORED_MOVE once every
  // move was handed out. The quiescence form, by far the most frequent, is
  // answered inline.
  ScoredMove next() {
    const ScoredMove m =
        stage == Stage::QUIESCENCE ? (current < list.size ? pickBest() : NO_SCORED_MOVE) : nextStaged();
#ifndef NDEBUG
    recordHandOut(m.move);
#endif
    return m;
  }
  Stage currentStage() const { return stage; }

 private:
  ScoredMove nextStaged();

  // The highest score from `current` on, swapped to `current`, which
  // advances. Linear scan: the first record with the highest score wins. The
  // running best stays in registers and is replaced by selection, not by a
  // jump whose direction the processor cannot guess.
  // A capture still unclassified holds only a bound of its score: it is given
  // its exact score and the scan is made again. Since no bound is below its
  // exact score, the move chosen is the one exact scores would choose.
  ScoredMove pickBest() {
    const uint64_t first = current;
    uint64_t best;
    for (;;) {
      best = first;
      int32_t bestScore = list.moves[first].score();
      for (uint64_t i = first + 1; i < list.size; ++i) {
        const int32_t score = list.moves[i].score();
        const bool higher = score > bestScore;
        best = higher ? i : best;
        bestScore = higher ? score : bestScore;
      }
      PickerEntry& candidate = list.moves[best];
      if (candidate.type() != TYPE_UNCLASSIFIED) break;
      resolveCapture(board, candidate);
      // Still its bound (the capture goes unanswered): still the first best.
      if (candidate.score() == bestScore) break;
    }
    const PickerEntry picked = list.moves[best];
    list.moves[best] = list.moves[first];
    list.moves[first] = picked;
    current = first + 1;
    return picked.scored();
  }

  const Board& board;
  const MoveHistory& history;
  PickerList list;
  uint64_t current = 0;
  // Cleared when refused, so that the same move (a castling) is still handed
  // out by its own stage.
  ScoredMove hashMove;
  int32_t ply = 0;
  bool inCheck;
  Stage stage;
#ifndef NDEBUG
  // The checked build remembers what it handed out, and when: never a move
  // twice, but for the one repeat the stages make. A killer is offered
  // without asking whether it is a capture here, so one that is (en passant
  // too) comes again after the capture stage handed it out.
  void recordHandOut(const Move& move) {
    if (move.from == SQUARE_NONE) return;
    const bool byKiller = stage == Stage::KILLER1 || stage == Stage::QUIETS_GEN;
    for (uint64_t i = 0; i < handedOutCount; ++i)
      assert(!sameMove(handedOut[i], move) || (byKiller && handedOutAt[i] == Stage::CAPTURES));
    assert(handedOutCount < MAX_MOVES + 3);
    handedOutAt[handedOutCount] = stage;
    handedOut[handedOutCount++] = move;
  }
  // The list, the hash move and the two killers at most.
  Move handedOut[MAX_MOVES + 3];
  Stage handedOutAt[MAX_MOVES + 3];
  uint64_t handedOutCount = 0;
#endif
};
