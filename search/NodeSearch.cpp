#include <algorithm>
#include <cassert>

#include "core/MoveGen.h"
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
  const ByPiece<Bitboard>& pb = board.pieceSets();
  const Bitboard pawnsKings = pb[WHITE_PAWN] | pb[BLACK_PAWN] | pb[WHITE_KING] | pb[BLACK_KING];
  return (board.occupied() & ~pawnsKings) != 0;
}

// A window for the forward pruning: beta is no mate sooner than MAX_PLY
// plies (a beta of exactly MATE_BOUND still counts).
inline bool ordinaryBeta(int32_t beta) { return beta >= -MATE_BOUND && beta <= MATE_BOUND; }

// The move the table holds for the position, or NO_SCORED_MOVE.
inline ScoredMove storedMove(const TranspositionTable& table, uint64_t key) {
  if (const auto* entry = table.probe(key)) return entry->move;
  return NO_SCORED_MOVE;
}

// At a fifty-move count of 100 or more a checkmate still ends the game as a
// loss; any other position is a draw.
int32_t fiftyMoveScore(Board& board, int32_t ply) {
  const Color side = board.sideToMove();
  if (!isInCheck(board, side)) return 0;
  MoveList list;
  generateEvasions(board, side, list);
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
                                                         MoveType type, const MoveBackup& backup,
                                                         int32_t depth, int32_t quietCount, bool inCheck,
                                                         int32_t ply) const {
  ExtensionReduction result{0, 0, false};
  if (inCheck) {
    result.extension = 1;
    return result;
  }
  const Rank rank = squareRank[move.to];
  if ((backup.movingPiece == WHITE_PAWN && rank >= RANK_6) ||
      (backup.movingPiece == BLACK_PAWN && rank <= RANK_3)) {
    result.extension = 1;
    return result;
  }
  if (quietCount > 2 && type == TYPE_QUIET && !moveHistory.isKiller(move, ply) && depth > 4 &&
      hasPieces(board) && moveHistory.of(backup.movingPiece, move.to) == 0) {
    result.reduction = LMR_PLIES;
    result.reduced = true;
  }
  return result;
}

// A beta cut-off: the move becomes a killer and the score a lower bound.
void SimplePVSearch::storeCutoff(const Board& board, uint64_t key, int32_t score, int32_t depth,
                                 const ScoredMove& move, int32_t ply) {
  moveHistory.updateKillers(board, move, ply);
  hashTable->store(key, score, depth, LOWER_BOUND, move, ply);
}

// A move that raised the node's score: its history grows, the line and the
// best move follow it.
inline void SimplePVSearch::recordBetterMove(const Board& board, const ScoredMove& move, int32_t depth,
                                             PrincipalVariation& line, const PrincipalVariation& child,
                                             ScoredMove& best) {
  moveHistory.updateHistory(board, move, depth);
  updatePv(line, child, move.move);
  best = move;
}

// A node's value once its moves are done: mate or stalemate when none was
// legal; else its score, stored exact with its best move when it raised
// alpha and as an upper bound without a move when it did not.
inline int32_t SimplePVSearch::finishNode(bool anyMove, bool inCheck, uint64_t key, int32_t score,
                                          int32_t alpha, int32_t depth, const ScoredMove& best,
                                          int32_t ply) {
  if (!anyMove) return inCheck ? matedIn(ply) : 0;
  if (score > alpha) hashTable->store(key, score, depth, EXACT, best, ply);
  else hashTable->store(key, score, depth, UPPER_BOUND, NO_SCORED_MOVE, ply);
  return score;
}

// The two node searches are one body: pvSearch is the full-window node,
// which prunes nothing, and zwSearch the zero-window node around beta, which
// carries the hash cut-offs and all forward pruning.
int32_t SimplePVSearch::pvSearch(Board& board, int32_t alpha, int32_t beta, int32_t depth, int32_t ply,
                                 PrincipalVariation& line) {
  return nodeSearch<NodeKind::PV>(board, alpha, beta, depth, ply, line, true);
}

int32_t SimplePVSearch::zwSearch(Board& board, int32_t alpha, int32_t beta, int32_t depth, int32_t ply,
                                 PrincipalVariation& line, bool allowNull) {
  return nodeSearch<NodeKind::ZERO_WINDOW>(board, alpha, beta, depth, ply, line, allowNull);
}

// A full-window node searches its first move in full and the rest by zero
// window, re-searching in full what lands inside the window. A zero-window
// node answers whether it reaches beta; the alpha it is given only bounds its
// result (the floor of its score, its upper-bound cut-off, its internal
// deepening window and whether its result is exact).
template <NodeKind KIND>
int32_t SimplePVSearch::nodeSearch(Board& board, int32_t alpha, int32_t beta, int32_t depth, int32_t ply,
                                   PrincipalVariation& line, bool allowNull) {
  constexpr bool PV = KIND == NodeKind::PV;
  constexpr NodeKind ZW = NodeKind::ZERO_WINDOW;
  // A zero-window node's alpha is beta - 1 inside the zero-window tree, but
  // one below a full-window node keeps that node's alpha as its floor.
  assert(alpha < beta || rootPassedBeta);
  assert(depth > -MAX_PLY && depth <= MAX_ITERATIONS);
  assert(ply >= 0 && ply <= MAX_PLY);
  // Stop, horizon, draws
  if (stopRequested()) return 0;
  if (depth < 1) return qSearch(board, PV ? alpha : beta - 1, beta, 0, ply, line);
  ++nodes;
  if (board.isRepetition()) return 0;
  if (board.isFiftyMoveDraw()) return fiftyMoveScore(board, ply);

  // Mate distance: no line can beat a mate from here; the full window narrows,
  // a zero window is either out of reach or not
  const int32_t alphaGiven = alpha;
  if constexpr (PV) {
    alpha = std::max(alpha, matedIn(ply));
    beta = std::min(beta, mateIn(ply + 1));
    if (alpha >= beta) return alpha;
  } else {
    if (beta < matedIn(ply)) return beta;
    if (beta > mateIn(ply + 1)) return beta - 1;
  }
  if (ply >= MAX_PLY) return evalCache.evaluate(evaluator, board);

  // The hash move; a zero-window node also takes a cut-off from an entry at
  // least as deep
  const uint64_t key = board.getKey();
  ScoredMove hashMove = NO_SCORED_MOVE;
  if (const auto* entry = hashTable->probe(key)) {
    if constexpr (!PV) {
      if (entry->hashDepth >= depth) {
        const int32_t stored = scoreFromTable(entry->score, ply);
        if (entry->bound == EXACT || (entry->bound == LOWER_BOUND && stored >= beta) ||
            (entry->bound == UPPER_BOUND && stored <= alpha))
          return stored;
      }
    }
    hashMove = entry->move;
  }

  // Check, and the estimate the zero-window pruning compares against
  const bool inCheck = isInCheck(board, board.sideToMove());
  const int32_t estimate = PV || inCheck ? 0 : evaluator.quickEvaluate(board);
  const bool ordinary = ordinaryBeta(beta);
  PrincipalVariation child;
  child.length = 0;
  MoveBackup backup;
  bool mateThreat = false;

  if constexpr (PV) {
    // Internal deepening: a shallower search finds a move to try first. It
    // searches this same position one ply deeper than the node, on purpose: its
    // mate distances and killers are those of the next ply.
    if (depth > 5 && hashMove.move.from == SQUARE_NONE && !inCheck) {
      nodeSearch<NodeKind::PV>(board, alpha, beta, depth - 2, ply + 1, child, true);
      hashMove = storedMove(*hashTable, key);
    }
  } else {
    const bool pieces = hasPieces(board);
    // Razoring: far below beta near the horizon, captures alone decide
    if (depth <= 3 && hashMove.move.from == SQUARE_NONE && !inCheck && ordinary &&
        estimate < beta - RAZOR_MARGIN * depth) {
      const int32_t razorBeta = beta - RAZOR_MARGIN * depth;
      const int32_t score = qSearch(board, razorBeta - 1, razorBeta, 0, ply, line);
      if (score < razorBeta) return score;
    }

    // Static null move: far above beta near the horizon, stand
    if (allowNull && depth <= 3 && !inCheck && pieces && ordinary &&
        estimate >= beta + STATIC_NULL_MARGIN * depth)
      return estimate - STATIC_NULL_MARGIN * depth;

    // Null move: passing still holds beta; a mated pass is a threat
    if (allowNull && !inCheck && pieces && ordinary &&
        estimate >= beta - (depth >= 4 ? NULL_MOVE_MARGIN : 0)) {
      const int32_t reduction = depth > 4 ? 3 + depth / 6 : 3;
      board.doNullMove(backup);
      if (depth - reduction >= 1) hashTable->prefetch(board.getKey());
      const int32_t score =
          -nodeSearch<ZW>(board, -beta, 1 - beta, depth - reduction, ply + 1, child, false);
      board.undoNullMove(backup);
      if (stopRequested()) return 0;
      if (score >= beta) {
        // A mate found by passing proves nothing: report beta instead.
        const int32_t nullScore = isMateScore(score) ? beta : score;
        hashTable->store(key, nullScore, depth, LOWER_BOUND, NO_SCORED_MOVE, ply);
        return nullScore;
      }
      if (score < -MATE_BOUND) mateThreat = true;
    }

    // Internal deepening of deep nodes near beta without a hash move: like
    // the full-window one above, one ply deeper than the node on purpose
    if (depth > 11 && hashMove.move.from == SQUARE_NONE && !inCheck && estimate >= beta - IID_MARGIN) {
      child.length = 0;
      nodeSearch<ZW>(board, alpha, beta, depth / 2, ply + 1, child, false);
      hashMove = storedMove(*hashTable, key);
    }
  }

  // The moves. A full-window node keeps its best score in alpha; a zero-window
  // node starts from the alpha it was given.
  int32_t bestScore = alpha;
  ScoredMove best = NO_SCORED_MOVE;
  int32_t movesSearched = 0;
  int32_t quietCount = 0;
  const int32_t futile = estimate + FUTILITY_MARGIN * depth;
  MovePicker picker(board, hashMove, moveHistory, ply, inCheck);
  const Bitboard tested = squaresNeedingLegalityTest(board, board.sideToMove(), inCheck);
  for (;;) {
    const ScoredMove picked = picker.next();
    const Move& move = picked.move;
    if (move.from == SQUARE_NONE) break;
    // Futility: late quiet moves that cannot lift the estimate to beta
    if (!PV && !inCheck && ordinary && picked.type == TYPE_QUIET && movesSearched >= 2 &&
        futile < beta && !sameMove(move, hashMove.move) && !givesDirectCheck(board, move)) {
      bestScore = std::max(bestScore, futile);
      continue;
    }
    // The child probes its slot first thing: start loading it before the
    // move is made. Children at the horizon go to quiescence, which never probes.
    if (depth > 1) hashTable->prefetch(board.likelyKeyAfter(move));
    if (!makeLegalMove(board, move, backup, tested)) continue;
    ++movesSearched;
    if (picked.type == TYPE_QUIET) ++quietCount;
    // Extensions and reductions (none under a mate threat)
    ExtensionReduction change =
        extensionAndReduction(board, move, picked.type, backup, depth, quietCount, inCheck, ply);
    if (mateThreat) {
      change.reduction = 0;
      change.reduced = false;
    }
    const int32_t fullDepth = depth - 1 + change.extension;
    child.length = 0;
    int32_t score;
    if (PV && movesSearched == 1) {
      score = -nodeSearch<NodeKind::PV>(board, -beta, -bestScore, fullDepth, ply + 1, child, true);
    } else {
      score = -nodeSearch<ZW>(board, -beta, PV ? -bestScore : 1 - beta, fullDepth - change.reduction,
                              ply + 1, child, allowNull);
      // Re-searches: in a full-window node what landed inside the window, in
      // full; in a zero-window node a reduced move that holds beta, at full
      // depth
      if (PV ? score > bestScore && score < beta : score >= beta && change.reduced) {
        child.length = 0;
        score = PV ? -nodeSearch<NodeKind::PV>(board, -beta, -bestScore, fullDepth, ply + 1, child, true)
                   : -nodeSearch<ZW>(board, -beta, 1 - beta, fullDepth, ply + 1, child, allowNull);
      }
    }
    board.undoMove(backup);
    if (stopRequested()) return 0;
    // A cut-off, or a better move
    if (score >= beta) {
      storeCutoff(board, key, score, depth, picked, ply);
      return beta;
    }
    if (score > bestScore) {
      recordBetterMove(board, picked, depth, line, child, best);
      bestScore = score;
    }
  }

  // Mate or stalemate, else the result into the table
  return finishNode(movesSearched > 0, inCheck, key, bestScore, alphaGiven, depth, best, ply);
}

// Captures (every evasion in check) from the stand-pat score; losing
// captures are dropped in zero-window nodes below the first quiescence ply.
int32_t SimplePVSearch::qSearch(Board& board, int32_t alpha, int32_t beta, int32_t qdepth, int32_t ply,
                                PrincipalVariation& line) {
  assert(alpha < beta || rootPassedBeta);
  assert(qdepth <= 0 && qdepth >= -MAX_PLY);
  assert(ply >= 0 && ply <= MAX_PLY);
  // Stop and draws
  const uint64_t evalKey = EvalCache::keyOf(board);
  evalCache.prefetch(evalKey);
  ++nodes;
  if (stopRequestedInQuiescence()) return 0;
  if (board.isRepetition()) return 0;
  if (board.isFiftyMoveDraw()) return fiftyMoveScore(board, ply);

  // Stand pat, and the delta cut far below alpha
  const int32_t standPat = evalCache.evaluate(evaluator, board, evalKey);
  if (standPat >= beta) return beta;
  if (standPat < alpha - DELTA_MARGIN) return alpha;
  if (ply >= MAX_PLY) return standPat;
  alpha = std::max(alpha, standPat);
  const int32_t width = beta - alpha;
  const bool inCheck = isInCheck(board, board.sideToMove());

  // Captures, or every evasion, best first
  MovePicker picker(board, moveHistory, inCheck);
  const Bitboard tested = squaresNeedingLegalityTest(board, board.sideToMove(), inCheck);
  PrincipalVariation child;
  child.length = 0;
  MoveBackup backup;
  int32_t movesSearched = 0;
  for (;;) {
    const ScoredMove picked = picker.next();
    const Move& move = picked.move;
    if (move.from == SQUARE_NONE) break;
    // Losing captures are dropped in zero-window nodes below the first ply. The
    // moves come best first and a capturing promotion never scores below its
    // bonus, so once one is dropped every move after it would be.
    if (!inCheck && width <= 1 && qdepth < 0 && picked.type != TYPE_PROMO_CAPTURE && picked.score < 0) {
#ifndef NDEBUG
      for (ScoredMove rest = picker.next(); rest.move.from != SQUARE_NONE; rest = picker.next())
        assert(rest.type != TYPE_PROMO_CAPTURE && rest.score <= picked.score);
#endif
      break;
    }
    if (!makeLegalMove(board, move, backup, tested)) continue;
    ++movesSearched;
    child.length = 0;
    const int32_t score = -qSearch(board, -beta, -alpha, qdepth - 1, ply + 1, child);
    board.undoMove(backup);
    if (stopRequestedInQuiescence()) return 0;
    if (score >= beta) return beta;
    if (score > alpha) {
      updatePv(line, child, move);
      alpha = score;
    }
  }

  // Checkmate when no evasion was legal
  if (movesSearched == 0 && inCheck) return matedIn(ply);
  return alpha;
}
