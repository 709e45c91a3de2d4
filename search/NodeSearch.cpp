#include <algorithm>
#include <cassert>

#include "search/SimplePVSearch.h"

namespace {

constexpr int32_t RAZOR_MARGIN = 350;
constexpr int32_t STATIC_NULL_MARGIN = 450;
constexpr int32_t NULL_MOVE_MARGIN = 450;
constexpr int32_t FUTILITY_MARGIN = 450;
constexpr int32_t IID_MARGIN = 150;
constexpr int32_t DELTA_MARGIN = 950;
constexpr int32_t LMR_PLIES = 2;

// Some piece other than pawns and kings, of either colour.
inline bool hasPieces(const Board& board) {
  const ByPiece<Bitboard>& pb = board.pieceBitboard;
  const Bitboard pawnsKings = pb[WHITE_PAWN] | pb[BLACK_PAWN] | pb[WHITE_KING] | pb[BLACK_KING];
  return (board.occupied() & ~pawnsKings) != 0;
}

// A window for the forward pruning: beta is no mate sooner than MAX_PLY
// plies (a beta of exactly MATE_BOUND still counts).
inline bool ordinaryBeta(int32_t beta) { return beta >= -MATE_BOUND && beta <= MATE_BOUND; }

// The move the table holds for the position, or EMPTY_MOVE.
inline Move storedMove(const TranspositionTable& table, uint64_t key) {
  if (const auto* entry = table.probe(key)) return entry->move;
  return EMPTY_MOVE;
}

// At a fifty-move count of 100 or more a checkmate still ends the game as a
// loss; any other position is a draw.
int32_t fiftyMoveScore(Board& board, int32_t ply) {
  const Color side = board.sideToMove;
  if (!board.isInCheck(side)) return 0;
  MoveList list;
  board.generateEvasions(side, list);
  MoveBackup backup;
  for (uint64_t i = 0; i < list.size; ++i) {
    if (!makeLegalMove(board, list.moves[i], backup)) continue;
    board.undoMove(backup);
    return 0;
  }
  return matedIn(ply);
}

}  // namespace

// Check evasions and pawn pushes to the last three ranks are extended;
// late quiet moves of deep nodes without history are reduced by two plies.
ExtensionReduction SimplePVSearch::extensionAndReduction(const Board& board, const Move& move,
                                                         const MoveBackup& backup, int32_t depth,
                                                         int32_t quietCount, bool inCheck,
                                                         int32_t ply) const {
  ExtensionReduction result{0, 0, false};
  if (inCheck) {
    result.extension = 1;
    return result;
  }
  const int32_t rank = squareRank[move.to];
  if ((backup.movingPiece == WHITE_PAWN && rank >= 5) ||
      (backup.movingPiece == BLACK_PAWN && rank <= 2)) {
    result.extension = 1;
    return result;
  }
  if (quietCount > 2 && move.type == TYPE_QUIET && !ordering.isKiller(move, ply) &&
      depth > 4 && hasPieces(board) && ordering.history[pieceType[backup.movingPiece]][move.to] == 0) {
    result.reduction = LMR_PLIES;
    result.reduced = true;
  }
  return result;
}

// A beta cut-off: the move becomes a killer and the score a lower bound.
void SimplePVSearch::storeCutoff(const Board& board, uint64_t key, int32_t score, int32_t depth,
                                 const Move& move, int32_t ply) {
  ordering.updateKillers(board, move, ply);
  hashTable->store(key, score, depth, LOWER_BOUND, move, ply);
}

// A move that raised the node's score: its history grows, the line and the
// best move follow it.
inline void SimplePVSearch::recordBetterMove(const Board& board, const Move& move, int32_t depth,
                                             PrincipalVariation& line,
                                             const PrincipalVariation& child, Move& best) {
  ordering.updateHistory(board, move, depth);
  updatePv(line, child, move);
  best = move;
}

// A node's value once its moves are done: mate or stalemate when none was
// legal; else its score, stored exact with its best move when it raised
// alpha and as an upper bound without a move when it did not.
inline int32_t SimplePVSearch::finishNode(bool anyMove, bool inCheck, uint64_t key, int32_t score,
                                          int32_t alpha, int32_t depth, const Move& best,
                                          int32_t ply) {
  if (!anyMove) return inCheck ? matedIn(ply) : 0;
  if (score > alpha) hashTable->store(key, score, depth, EXACT, best, ply);
  else hashTable->store(key, score, depth, UPPER_BOUND, EMPTY_MOVE, ply);
  return score;
}

// Full-window node: no pruning, the first move in full, the rest by zero
// window with a re-search inside the window.
int32_t SimplePVSearch::pvSearch(Board& board, int32_t alpha, int32_t beta, int32_t depth,
                                 int32_t ply, PrincipalVariation& line) {
  // Step 1. Stop, horizon, draws
  assert(ply >= 0 && ply <= MAX_PLY);
  if (stopRequested()) return 0;
  if (depth < 1) return qSearch(board, alpha, beta, 0, ply, line);
  ++nodes;
  if (board.isRepetition()) return 0;
  if (board.isFiftyMoveDraw()) return fiftyMoveScore(board, ply);

  // Step 2. Mate distance: no line can beat a mate from here
  int32_t boundedAlpha = std::max(alpha, matedIn(ply));
  const int32_t boundedBeta = std::min(beta, mateIn(ply + 1));
  if (boundedAlpha >= boundedBeta) return boundedAlpha;
  if (ply >= MAX_PLY) return cachedEvaluate(board);

  // Step 3. Hash move (a full-window node takes no cut-off from the table)
  const uint64_t key = board.getKey();
  Move hashMove = storedMove(*hashTable, key);
  const bool inCheck = board.isInCheck(board.sideToMove);
  PrincipalVariation child;
  child.length = 0;

  // Step 4. Internal deepening: a shallower search finds a move to try first.
  // It searches this same position one ply deeper than the node, on purpose:
  // its mate distances and killers are those of the next ply.
  if (depth > 5 && hashMove.from == SQUARE_NONE && !inCheck) {
    pvSearch(board, boundedAlpha, boundedBeta, depth - 2, ply + 1, child);
    hashMove = storedMove(*hashTable, key);
  }

  // Step 5. The moves: the first with the full window, the rest by zero window
  MovePicker picker(board, hashMove, ordering, ply, inCheck);
  MoveBackup backup;
  Move best = EMPTY_MOVE;
  int32_t movesSearched = 0;
  int32_t quietCount = 0;
  for (;;) {
    const Move move = picker.next();
    if (move.from == SQUARE_NONE) break;
    // The child probes its slot first thing: start loading it before the
    // move is made. Children at the horizon go to quiescence, which never probes.
    if (depth > 1) hashTable->prefetch(board.likelyKeyAfter(move));
    if (!makeLegalMove(board, move, backup)) continue;
    ++movesSearched;
    if (move.type == TYPE_QUIET) ++quietCount;
    // Step 6. Extensions and reductions
    const ExtensionReduction change =
        extensionAndReduction(board, move, backup, depth, quietCount, inCheck, ply);
    child.length = 0;
    int32_t score;
    if (movesSearched == 1) {
      score = -pvSearch(board, -boundedBeta, -boundedAlpha, depth - 1 + change.extension, ply + 1,
                        child);
    } else {
      score = -zwSearch(board, -boundedBeta, -boundedAlpha,
                        depth - 1 + change.extension - change.reduction, ply + 1, child, true);
      // Step 7. Re-search in full what beat the zero window
      if (score > boundedAlpha && score < boundedBeta) {
        child.length = 0;
        score = -pvSearch(board, -boundedBeta, -boundedAlpha, depth - 1 + change.extension,
                          ply + 1, child);
      }
    }
    board.undoMove(backup);
    if (stopRequested()) return 0;
    if (score >= boundedBeta) {
      storeCutoff(board, key, score, depth, move, ply);
      return boundedBeta;
    }
    if (score > boundedAlpha) {
      recordBetterMove(board, move, depth, line, child, best);
      boundedAlpha = score;
    }
  }

  // Step 8. Mate or stalemate, else the result into the table
  return finishNode(movesSearched > 0, inCheck, key, boundedAlpha, alpha, depth, best, ply);
}

// Zero-window node around beta: hash cut-offs, razoring, static null move,
// null move, internal deepening, futility pruning and reductions.
int32_t SimplePVSearch::zwSearch(Board& board, int32_t alpha, int32_t beta, int32_t depth,
                                 int32_t ply, PrincipalVariation& line, bool allowNull) {
  // Step 1. Stop, horizon, draws
  assert(ply >= 0 && ply <= MAX_PLY);
  if (stopRequested()) return 0;
  if (depth < 1) return qSearch(board, beta - 1, beta, 0, ply, line);
  ++nodes;
  if (board.isRepetition()) return 0;
  if (board.isFiftyMoveDraw()) return fiftyMoveScore(board, ply);

  // Step 2. Mate distance: a beta no line can reach (or fail to reach)
  if (beta < matedIn(ply)) return beta;
  if (beta > mateIn(ply + 1)) return beta - 1;
  if (ply >= MAX_PLY) return cachedEvaluate(board);

  // Step 3. Hash cut-off from an entry at least as deep, else its move
  const uint64_t key = board.getKey();
  Move hashMove = EMPTY_MOVE;
  if (const auto* entry = hashTable->probe(key)) {
    if (entry->hashDepth >= depth) {
      const int32_t stored = scoreFromTable(entry->score, ply);
      if (entry->bound == EXACT || (entry->bound == LOWER_BOUND && stored >= beta) ||
          (entry->bound == UPPER_BOUND && stored <= alpha))
        return stored;
    }
    hashMove = entry->move;
  }

  const bool inCheck = board.isInCheck(board.sideToMove);
  const int32_t estimate = inCheck ? 0 : evaluator.quickEvaluate(board);
  const bool ordinary = ordinaryBeta(beta);
  const bool pieces = hasPieces(board);
  PrincipalVariation child;
  child.length = 0;
  MoveBackup backup;

  // Step 4. Razoring: far below beta near the horizon, captures alone decide
  if (depth <= 3 && hashMove.from == SQUARE_NONE && !inCheck && ordinary &&
      estimate < beta - RAZOR_MARGIN * depth) {
    const int32_t razorBeta = beta - RAZOR_MARGIN * depth;
    const int32_t score = qSearch(board, razorBeta - 1, razorBeta, 0, ply, line);
    if (score < razorBeta) return score;
  }

  // Step 5. Static null move: far above beta near the horizon, stand
  if (allowNull && depth <= 3 && !inCheck && pieces && ordinary &&
      estimate >= beta + STATIC_NULL_MARGIN * depth)
    return estimate - STATIC_NULL_MARGIN * depth;

  // Step 6. Null move: passing still holds beta; a mated pass is a threat
  bool mateThreat = false;
  if (allowNull && !inCheck && pieces && ordinary &&
      estimate >= beta - (depth >= 4 ? NULL_MOVE_MARGIN : 0)) {
    const int32_t reduction = depth > 4 ? 3 + depth / 6 : 3;
    board.doNullMove(backup);
    if (depth - reduction >= 1) hashTable->prefetch(board.getKey());
    const int32_t score =
        -zwSearch(board, -beta, 1 - beta, depth - reduction, ply + 1, child, false);
    board.undoNullMove(backup);
    if (stopRequested()) return 0;
    if (score >= beta) {
      // A mate found by passing proves nothing: report beta instead.
      const int32_t nullScore = isMateScore(score) ? beta : score;
      hashTable->store(key, nullScore, depth, LOWER_BOUND, EMPTY_MOVE, ply);
      return nullScore;
    }
    if (score < -MATE_BOUND) mateThreat = true;
  }

  // Step 7. Internal deepening of deep nodes near beta without a hash move,
  // like step 4 one ply deeper than the node on purpose
  if (depth > 11 && hashMove.from == SQUARE_NONE && !inCheck && estimate >= beta - IID_MARGIN) {
    child.length = 0;
    zwSearch(board, alpha, beta, depth / 2, ply + 1, child, false);
    hashMove = storedMove(*hashTable, key);
  }

  // Step 8. The moves
  int32_t bestScore = alpha;
  Move best = EMPTY_MOVE;
  int32_t movesSearched = 0;
  int32_t quietCount = 0;
  const int32_t futile = estimate + FUTILITY_MARGIN * depth;
  MovePicker picker(board, hashMove, ordering, ply, inCheck);
  for (;;) {
    const Move move = picker.next();
    if (move.from == SQUARE_NONE) break;
    // Step 9. Futility: late quiet moves that cannot lift the estimate to beta
    if (!inCheck && ordinary && move.type == TYPE_QUIET && movesSearched >= 2 && futile < beta &&
        !sameMove(move, hashMove) && !givesDirectCheck(board, move)) {
      bestScore = std::max(bestScore, futile);
      continue;
    }
    if (depth > 1) hashTable->prefetch(board.likelyKeyAfter(move));
    if (!makeLegalMove(board, move, backup)) continue;
    if (move.type == TYPE_QUIET) ++quietCount;
    // Step 10. Extensions and reductions (none under a mate threat)
    ExtensionReduction change =
        extensionAndReduction(board, move, backup, depth, quietCount, inCheck, ply);
    if (mateThreat) {
      change.reduction = 0;
      change.reduced = false;
    }
    child.length = 0;
    int32_t score = -zwSearch(board, -beta, 1 - beta, depth - 1 + change.extension - change.reduction,
                              ply + 1, child, allowNull);
    // Step 11. A reduced move that holds beta is searched again at full depth
    if (score >= beta && change.reduced) {
      child.length = 0;
      score = -zwSearch(board, -beta, 1 - beta, depth - 1 + change.extension, ply + 1, child,
                        allowNull);
    }
    board.undoMove(backup);
    if (stopRequested()) return 0;
    if (score >= beta) {
      storeCutoff(board, key, score, depth, move, ply);
      return beta;
    }
    ++movesSearched;
    if (score > bestScore) {
      recordBetterMove(board, move, depth, line, child, best);
      bestScore = score;
    }
  }

  // Step 12. Mate or stalemate, else the result into the table
  return finishNode(movesSearched > 0, inCheck, key, bestScore, alpha, depth, best, ply);
}

// Captures (every evasion in check) from the stand-pat score; losing
// captures are dropped in zero-window nodes below the first quiescence ply.
int32_t SimplePVSearch::qSearch(Board& board, int32_t alpha, int32_t beta, int32_t qdepth,
                                int32_t ply, PrincipalVariation& line) {
  // Step 1. Stop and draws
  assert(ply >= 0 && ply <= MAX_PLY);
  prefetchEvaluation(board);
  ++nodes;
  if (stopRequested()) return 0;
  if (board.isRepetition()) return 0;
  if (board.isFiftyMoveDraw()) return fiftyMoveScore(board, ply);

  // Step 2. Stand pat, and the delta cut far below alpha
  const int32_t standPat = cachedEvaluate(board);
  if (standPat >= beta) return beta;
  if (standPat < alpha - DELTA_MARGIN) return alpha;
  if (ply >= MAX_PLY) return standPat;
  alpha = std::max(alpha, standPat);
  const int32_t width = beta - alpha;
  const bool inCheck = board.isInCheck(board.sideToMove);

  // Step 3. Captures, or every evasion, best first
  MovePicker picker(board, ordering, inCheck);
  PrincipalVariation child;
  child.length = 0;
  MoveBackup backup;
  int32_t movesSearched = 0;
  for (;;) {
    const Move move = picker.next();
    if (move.from == SQUARE_NONE) break;
    // Step 4. Losing captures are dropped in zero-window nodes below the first ply
    if (!inCheck && width <= 1 && qdepth < 0 && move.type != TYPE_PROMO_CAPTURE && move.score < 0)
      continue;
    if (!makeLegalMove(board, move, backup)) continue;
    ++movesSearched;
    child.length = 0;
    const int32_t score = -qSearch(board, -beta, -alpha, qdepth - 1, ply + 1, child);
    board.undoMove(backup);
    if (stopRequested()) return 0;
    if (score >= beta) return beta;
    if (score > alpha) {
      updatePv(line, child, move);
      alpha = score;
    }
  }

  // Step 5. Checkmate when no evasion was legal
  if (movesSearched == 0 && inCheck) return matedIn(ply);
  return alpha;
}
