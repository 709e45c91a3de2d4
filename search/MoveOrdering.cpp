#include <array>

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

// The ordering score of a capture's exchange gain; it never falls as the
// gain grows, so a bound on the gain bounds the score.
constexpr int32_t captureScore(int32_t gain) {
  if (gain > 0) return gain + WINNING_CAPTURE_BONUS;
  if (gain < 0) return gain + LOSING_CAPTURE_MALUS;
  return EVEN_CAPTURE_SCORE;
}

}  // namespace

void resolveCapture(const Board& board, ScoredMove& m) {
  const int32_t gain = board.staticExchange(m.move);
  m.type = gain > 0 ? TYPE_WINNING_CAPTURE : gain < 0 ? TYPE_LOSING_CAPTURE : TYPE_EVEN_CAPTURE;
  m.score = captureScore(gain);
}

template <bool LAZY_CAPTURES>
void scoreMoves(const Board& board, const MoveHistory& history, ScoredMoveList& list, uint64_t first) {
  // The four promotions of one pawn capture stand together and share its
  // exchange: the pawn is what captures.
  Move exchanged = EMPTY_MOVE;
  int32_t exchangeGain = 0;
  for (uint64_t i = first; i < list.size; ++i) {
    ScoredMove& m = list.moves[i];
    const Square from = m.move.from;
    const Square to = m.move.to;
    if (board.squares[to] == EMPTY) {
      if (m.type == TYPE_UNCLASSIFIED) {
        m.type = TYPE_QUIET;
        const Piece piece = board.squares[from];
        const int32_t h = history.of(piece, to);
        if (h != 0) {
          m.score = h * 100 + QUIET_BONUS;
        } else {
          m.score = pieceSquareValue(piece, to, board.moveCounter) -
                    pieceSquareValue(piece, from, board.moveCounter) + QUIET_BONUS;
        }
      } else {
        m.score += kindBonus(m.type);
      }
    } else if (m.type == TYPE_UNCLASSIFIED) {
      // An exchange never gains more than the piece taken.
      if constexpr (LAZY_CAPTURES) m.score = captureScore(PIECE_VALUE[board.squares[to]]);
      else resolveCapture(board, m);
    } else {
      if (m.move.from != exchanged.from || m.move.to != exchanged.to) {
        exchanged = m.move;
        exchangeGain = board.staticExchange(m.move);
      }
      m.score = exchangeGain + kindBonus(m.type);
    }
  }
}
template void scoreMoves<false>(const Board&, const MoveHistory&, ScoredMoveList&, uint64_t);
template void scoreMoves<true>(const Board&, const MoveHistory&, ScoredMoveList&, uint64_t);
