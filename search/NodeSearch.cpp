#include <algorithm>

#include "search/SimplePVSearch.h"

namespace {

using Move = MoveIterator::Move;
using MoveList = MoveIterator::MoveList;

constexpr int32_t ORDINARY_BETA = 19900;
constexpr int32_t RAZOR_MARGIN = 350;
constexpr int32_t STATIC_NULL_MARGIN = 450;
constexpr int32_t NULL_MOVE_MARGIN = 450;
constexpr int32_t FUTILITY_MARGIN = 450;
constexpr int32_t IID_MARGIN = 150;
constexpr int32_t DELTA_MARGIN = 950;
constexpr int32_t LMR_PLIES = 2;

// A node's list: only the counters are set, the records are written by the
// generators before they are read.
inline void startList(MoveList& list) {
  list.size = 0;
  list.current = 0;
  list.savedCurrent = 0;
  list.stage = 0;
}

// Some piece other than pawns and kings, of either colour.
inline bool hasPieces(const Board& board) {
  const Bitboard* pb = board.pieceBitboard;
  const Bitboard pawnsKings = pb[WHITE_PAWN] | pb[BLACK_PAWN] | pb[WHITE_KING] | pb[BLACK_KING];
  return (board.occupied() & ~pawnsKings) != 0;
}

inline bool ordinaryBeta(int32_t beta) { return beta >= -ORDINARY_BETA && beta <= ORDINARY_BETA; }

// At a fifty-move count of 100 or more a checkmate still ends the game as a
// loss; any other position is a draw.
int32_t fiftyMoveScore(Board& board, int32_t ply) {
  const PieceColor side = board.sideToMove;
  if (!board.isInCheck(side)) return 0;
  MoveList list;
  startList(list);
  board.generateEvasions(side, list);
  MoveBackup backup;
  for (uint64_t i = 0; i < list.size; ++i) {
    board.doMove(list.moves[i], backup);
    const bool illegal = board.isLastMoveIllegal();
    board.undoMove(backup);
    if (!illegal) return 0;
  }
  return ply - MATE_SCORE;
}

}  // namespace

// Check evasions and pawn pushes to the last three ranks are extended;
// late quiet moves of deep nodes without history are reduced by two plies.
ExtensionReduction SimplePVSearch::extensionAndReduction(const Board& board, const Move& move,
                                                         const MoveBackup& backup, int32_t depth,
                                                         int32_t quietCount, bool inCheck,
                                                         int32_t ply) const {
  ExtensionReduction er{0, 0, false};
  if (inCheck) {
    er.extension = 1;
    return er;
  }
  const int32_t rank = squareRank[move.to];
  if ((backup.movingPiece == WHITE_PAWN && rank >= 5) ||
      (backup.movingPiece == BLACK_PAWN && rank <= 2)) {
    er.extension = 1;
    return er;
  }
  if (quietCount > 2 && move.type == TYPE_QUIET && !isKiller(move, ply) && depth > 4 &&
      hasPieces(board) && history[pieceType[backup.movingPiece]][move.to] == 0) {
    er.reduction = LMR_PLIES;
    er.reduced = true;
  }
  return er;
}

// Full-window node: no pruning, the first move in full, the rest by zero
// window with a re-search inside the window.
int32_t SimplePVSearch::pvSearch(Board& board, int32_t alpha, int32_t beta, int32_t depth,
                                 int32_t ply, PrincipalVariation& line) {
  if (stopRequested()) return 0;
  if (depth < 1) return qSearch(board, alpha, beta, 0, ply, line);
  ++nodes;
  if (board.isRepetition()) return 0;
  if (board.isFiftyMoveDraw()) return fiftyMoveScore(board, ply);
  int32_t a = std::max(alpha, ply - MATE_SCORE);
  const int32_t b = std::min(beta, MATE_SCORE - 1 - ply);
  if (a >= b) return a;
  if (ply >= MAX_PLY) return cachedEvaluate(board);

  HashTable& table = *hashTable;
  const uint64_t key = board.getKey();
  Move hashMove = EMPTY_MOVE;
  if (const auto* e = table.probe(key)) hashMove = e->move;
  const bool inCheck = board.isInCheck(board.sideToMove);
  PrincipalVariation child;
  child.length = 0;

  if (depth > 5 && hashMove.from == SQUARE_NONE && !inCheck) {
    pvSearch(board, a, b, depth - 2, ply + 1, child);
    if (const auto* e = table.probe(key)) hashMove = e->move;
  }

  MoveList list;
  startList(list);
  Move offered = hashMove;
  MoveBackup backup;
  Move best = EMPTY_MOVE;
  int32_t movesSearched = 0;
  int32_t quietCount = 0;
  for (;;) {
    const Move move = nextMove(board, list, offered, inCheck, ply);
    if (list.stage == STAGE_END) break;
    board.doMove(move, backup);
    if (board.isLastMoveIllegal()) {
      board.undoMove(backup);
      continue;
    }
    ++movesSearched;
    if (move.type == TYPE_QUIET) ++quietCount;
    const ExtensionReduction er =
        extensionAndReduction(board, move, backup, depth, quietCount, inCheck, ply);
    child.length = 0;
    int32_t v;
    if (movesSearched == 1) {
      v = -pvSearch(board, -b, -a, depth - 1 + er.extension, ply + 1, child);
    } else {
      v = -zwSearch(board, -b, -a, depth - 1 + er.extension - er.reduction, ply + 1, child, true);
      if (v > a && v < b) {
        child.length = 0;
        v = -pvSearch(board, -b, -a, depth - 1 + er.extension, ply + 1, child);
      }
    }
    board.undoMove(backup);
    if (stopRequested()) return 0;
    if (v >= b) {
      updateKillers(board, move, ply);
      table.store(key, v, depth, LOWER_BOUND, move, ply);
      return b;
    }
    if (v > a) {
      updateHistory(board, move, depth);
      updatePv(line, child, move);
      best = move;
      a = v;
    }
  }
  if (movesSearched == 0) return inCheck ? ply - MATE_SCORE : 0;
  if (a > alpha) table.store(key, a, depth, EXACT, best, ply);
  else table.store(key, a, depth, UPPER_BOUND, EMPTY_MOVE, ply);
  return a;
}

// Zero-window node around beta: hash cut-offs, razoring, static null move,
// null move, internal deepening, futility pruning and reductions.
int32_t SimplePVSearch::zwSearch(Board& board, int32_t alpha, int32_t beta, int32_t depth,
                                 int32_t ply, PrincipalVariation& line, bool allowNull) {
  if (stopRequested()) return 0;
  if (depth < 1) return qSearch(board, beta - 1, beta, 0, ply, line);
  ++nodes;
  if (board.isRepetition()) return 0;
  if (board.isFiftyMoveDraw()) return fiftyMoveScore(board, ply);
  if (beta < ply - MATE_SCORE) return beta;
  if (beta > MATE_SCORE - 1 - ply) return beta - 1;
  if (ply >= MAX_PLY) return cachedEvaluate(board);

  HashTable& table = *hashTable;
  const uint64_t key = board.getKey();
  Move hashMove = EMPTY_MOVE;
  if (const auto* e = table.probe(key)) {
    if (e->hashDepth >= depth) {
      const int32_t stored = HashTable::scoreFromTable(e->score, ply);
      if (e->bound == EXACT || (e->bound == LOWER_BOUND && stored >= beta) ||
          (e->bound == UPPER_BOUND && stored <= alpha))
        return stored;
    }
    hashMove = e->move;
  }

  const bool inCheck = board.isInCheck(board.sideToMove);
  const int32_t estimate = inCheck ? 0 : evaluator.quickEvaluate(board);
  const bool ordinary = ordinaryBeta(beta);
  const bool pieces = hasPieces(board);
  PrincipalVariation child;
  child.length = 0;
  MoveBackup backup;

  if (depth <= 3 && hashMove.from == SQUARE_NONE && !inCheck && ordinary &&
      estimate < beta - RAZOR_MARGIN * depth) {
    const int32_t t = beta - RAZOR_MARGIN * depth;
    const int32_t v = qSearch(board, t - 1, t, 0, ply, line);
    if (v < t) return v;
  }
  if (allowNull && depth <= 3 && !inCheck && pieces && ordinary &&
      estimate >= beta + STATIC_NULL_MARGIN * depth)
    return estimate - STATIC_NULL_MARGIN * depth;

  bool mateThreat = false;
  if (allowNull && !inCheck && pieces && ordinary &&
      estimate >= beta - (depth >= 4 ? NULL_MOVE_MARGIN : 0)) {
    const int32_t r = depth > 4 ? 3 + depth / 6 : 3;
    board.doNullMove(backup);
    const int32_t v = -zwSearch(board, -beta, 1 - beta, depth - r, ply + 1, child, false);
    board.undoNullMove(backup);
    if (stopRequested()) return 0;
    if (v >= beta) {
      const int32_t s = v < ORDINARY_BETA ? v : beta;
      table.store(key, s, depth, LOWER_BOUND, EMPTY_MOVE, ply);
      return s;
    }
    if (v < -ORDINARY_BETA) mateThreat = true;
  }

  if (depth > 11 && hashMove.from == SQUARE_NONE && !inCheck && estimate >= beta - IID_MARGIN) {
    child.length = 0;
    zwSearch(board, alpha, beta, depth / 2, ply + 1, child, false);
    if (const auto* e = table.probe(key)) hashMove = e->move;
  }

  int32_t bestScore = alpha;
  Move best = EMPTY_MOVE;
  int32_t movesSearched = 0;
  int32_t quietCount = 0;
  const int32_t futile = estimate + FUTILITY_MARGIN * depth;
  MoveList list;
  startList(list);
  Move offered = hashMove;
  for (;;) {
    const Move move = nextMove(board, list, offered, inCheck, ply);
    if (list.stage == STAGE_END) break;
    if (!inCheck && ordinary && move.type == TYPE_QUIET && movesSearched >= 2 && futile < beta &&
        !sameMove(move, hashMove) && !givesDirectCheck(board, move)) {
      bestScore = std::max(bestScore, futile);
      continue;
    }
    board.doMove(move, backup);
    if (board.isLastMoveIllegal()) {
      board.undoMove(backup);
      continue;
    }
    if (move.type == TYPE_QUIET) ++quietCount;
    ExtensionReduction er =
        extensionAndReduction(board, move, backup, depth, quietCount, inCheck, ply);
    if (mateThreat) {
      er.reduction = 0;
      er.reduced = false;
    }
    child.length = 0;
    int32_t v = -zwSearch(board, -beta, 1 - beta, depth - 1 + er.extension - er.reduction,
                          ply + 1, child, allowNull);
    if (v >= beta && er.reduced) {
      child.length = 0;
      v = -zwSearch(board, -beta, 1 - beta, depth - 1 + er.extension, ply + 1, child, allowNull);
    }
    board.undoMove(backup);
    if (stopRequested()) return 0;
    if (v >= beta) {
      updateKillers(board, move, ply);
      table.store(key, v, depth, LOWER_BOUND, move, ply);
      return beta;
    }
    ++movesSearched;
    if (v > bestScore) {
      updateHistory(board, move, depth);
      updatePv(line, child, move);
      best = move;
      bestScore = v;
    }
  }
  if (movesSearched == 0) return inCheck ? ply - MATE_SCORE : 0;
  if (bestScore > alpha) table.store(key, bestScore, depth, EXACT, best, ply);
  else table.store(key, bestScore, depth, UPPER_BOUND, EMPTY_MOVE, ply);
  return bestScore;
}

// Captures (every evasion in check) from the stand-pat score; losing
// captures are dropped in zero-window nodes below the first quiescence ply.
int32_t SimplePVSearch::qSearch(Board& board, int32_t alpha, int32_t beta, int32_t qdepth,
                                int32_t ply, PrincipalVariation& line) {
  ++nodes;
  if (stopRequested()) return 0;
  if (board.isRepetition()) return 0;
  if (board.isFiftyMoveDraw()) return fiftyMoveScore(board, ply);
  const int32_t standPat = cachedEvaluate(board);
  if (standPat >= beta) return beta;
  if (standPat < alpha - DELTA_MARGIN) return alpha;
  if (ply >= MAX_PLY) return standPat;
  alpha = std::max(alpha, standPat);
  const int32_t width = beta - alpha;
  const bool inCheck = board.isInCheck(board.sideToMove);

  MoveList list;
  startList(list);
  if (inCheck) board.generateEvasions(board.sideToMove, list);
  else board.generateCaptures(board.sideToMove, list);
  scoreMoves(board, list);

  PrincipalVariation child;
  child.length = 0;
  MoveBackup backup;
  int32_t movesSearched = 0;
  while (list.current < list.size) {
    const Move move = pickBest(list);
    if (!inCheck && width <= 1 && qdepth < 0 && move.type != TYPE_PROMO_CAPTURE &&
        move.type != TYPE_PROMO && move.score < 0)
      continue;
    board.doMove(move, backup);
    if (board.isLastMoveIllegal()) {
      board.undoMove(backup);
      continue;
    }
    ++movesSearched;
    child.length = 0;
    const int32_t v = -qSearch(board, -beta, -alpha, qdepth - 1, ply + 1, child);
    board.undoMove(backup);
    if (stopRequested()) return 0;
    if (v >= beta) return beta;
    if (v > alpha) {
      updatePv(line, child, move);
      alpha = v;
    }
  }
  if (movesSearched == 0 && inCheck) return ply - MATE_SCORE;
  return alpha;
}
