#include <algorithm>
#include <array>
#include <utility>

#include "core/Attacks.h"
#include "eval/PieceSquare.h"
#include "search/MoveOrdering.h"

namespace {

constexpr int32_t WINNING_CAPTURE_BONUS = 5000;
constexpr int32_t EVEN_CAPTURE_SCORE = 5000;
constexpr int32_t LOSING_CAPTURE_MALUS = -900;
constexpr int32_t QUIET_BONUS = 100;
constexpr int32_t PROMO_CAPTURE_BONUS = 9500;
constexpr int32_t PROMO_BONUS = 9000;
constexpr int32_t CASTLE_BONUS = 5000;

// Bonus a move that already has its kind adds to its ordering score, by kind
// (TYPE_CASTLE is the highest).
constexpr size_t KIND_SLOTS = static_cast<size_t>(TYPE_CASTLE) + 1;
constexpr std::array<int32_t, KIND_SLOTS> KIND_BONUS = [] {
  std::array<int32_t, KIND_SLOTS> bonus{};
  const auto at = [&bonus](MoveType type) -> int32_t& { return bonus[static_cast<size_t>(type)]; };
  at(TYPE_WINNING_CAPTURE) = WINNING_CAPTURE_BONUS;
  at(TYPE_PROMO_CAPTURE) = PROMO_CAPTURE_BONUS;
  at(TYPE_PROMO) = PROMO_BONUS;
  at(TYPE_EVEN_CAPTURE) = EVEN_CAPTURE_SCORE;
  at(TYPE_QUIET) = QUIET_BONUS;
  at(TYPE_LOSING_CAPTURE) = LOSING_CAPTURE_MALUS;
  at(TYPE_CASTLE) = CASTLE_BONUS;
  return bonus;
}();

int32_t kindBonus(MoveType type) { return KIND_BONUS[static_cast<size_t>(type)]; }

}  // namespace

namespace {
// The ordering score of a capture's exchange gain; it never falls as the
// gain grows, so a bound on the gain bounds the score.
constexpr int32_t captureScore(int32_t gain) {
  if (gain > 0) return gain + WINNING_CAPTURE_BONUS;
  if (gain < 0) return gain + LOSING_CAPTURE_MALUS;
  return EVEN_CAPTURE_SCORE;
}

}  // namespace

void resolveCapture(const Board& board, Move& m) {
  const int32_t gain = board.staticExchange(m);
  m.type = gain > 0 ? TYPE_WINNING_CAPTURE : gain < 0 ? TYPE_LOSING_CAPTURE : TYPE_EVEN_CAPTURE;
  m.score = captureScore(gain);
}

template <bool LAZY_CAPTURES>
void scoreMoves(const Board& board, const MoveHistory& history, MoveList& list, uint64_t first) {
  for (uint64_t i = first; i < list.size; ++i) {
    Move& m = list.moves[i];
    if (board.squares[m.to] == EMPTY) {
      if (m.type == TYPE_UNCLASSIFIED) {
        m.type = TYPE_QUIET;
        const Piece piece = board.squares[m.from];
        const int32_t h = history.of(piece, m.to);
        if (h != 0) {
          m.score = h * 100 + QUIET_BONUS;
        } else {
          m.score = pieceSquareValue(piece, m.to, board.moveCounter) -
                    pieceSquareValue(piece, m.from, board.moveCounter) + QUIET_BONUS;
        }
      } else {
        m.score += kindBonus(m.type);
      }
    } else if (m.type == TYPE_UNCLASSIFIED) {
      // An exchange never gains more than the piece taken.
      if constexpr (LAZY_CAPTURES) m.score = captureScore(PIECE_VALUE[board.squares[m.to]]);
      else resolveCapture(board, m);
    } else {
      m.score = board.staticExchange(m) + kindBonus(m.type);
    }
  }
}
template void scoreMoves<false>(const Board&, const MoveHistory&, MoveList&, uint64_t);
template void scoreMoves<true>(const Board&, const MoveHistory&, MoveList&, uint64_t);

// Stable bubble sort, highest ordering score first.
void sortByScore(MoveList& list) {
  const uint64_t n = list.size;
  for (uint64_t pass = 0; pass < n; ++pass) {
    bool swapped = false;
    for (uint64_t i = 0; i + 1 < n; ++i) {
      if (list.moves[i].score < list.moves[i + 1].score) {
        std::swap(list.moves[i], list.moves[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

// The same sort keyed by node counts, each count travelling with its move.
void sortByNodeCount(MoveList& list, uint64_t* counts) {
  const uint64_t n = list.size;
  for (uint64_t pass = 0; pass < n; ++pass) {
    bool swapped = false;
    for (uint64_t i = 0; i + 1 < n; ++i) {
      if (static_cast<int64_t>(counts[i]) < static_cast<int64_t>(counts[i + 1])) {
        std::swap(list.moves[i], list.moves[i + 1]);
        std::swap(counts[i], counts[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

Move moveWithoutSearch(Board board) {
  MoveList list;
  const Color side = board.sideToMove;
  if (board.isInCheck(side)) board.generateEvasions(side, list);
  else board.generateAllMoves(side, list);
  // Captures that do not lose material first, then quiet moves, then the rest.
  constexpr int32_t CAPTURE_TIER = 100000;
  Move best = EMPTY_MOVE;
  int32_t bestScore = INT32_MIN;
  MoveBackup backup;
  for (uint64_t i = 0; i < list.size; ++i) {
    const Move& m = list.moves[i];
    const Piece piece = board.squares[m.from];
    int32_t score = pieceSquareValue(piece, m.to, board.moveCounter) -
                    pieceSquareValue(piece, m.from, board.moveCounter);
    if (m.promotionPiece != EMPTY) score += PIECE_VALUE[m.promotionPiece];
    if (board.squares[m.to] != EMPTY) {
      const int32_t gain = board.staticExchange(m);
      score = gain >= 0 ? CAPTURE_TIER + gain : gain - CAPTURE_TIER;
    }
    if (score <= bestScore) continue;
    board.doMove(m, backup);
    const bool legal = !board.isLastMoveIllegal();
    board.undoMove(backup);
    if (!legal) continue;
    best = m;
    bestScore = score;
  }
  return best;
}
