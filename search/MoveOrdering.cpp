#include <array>

#include "core/Exchange.h"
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

// The two kinds of record, read and labelled alike.
Move moveOf(const ScoredMove& m) { return m.move; }
Move moveOf(const PickerEntry& m) { return m.move(); }
MoveType typeOf(const ScoredMove& m) { return m.type; }
MoveType typeOf(const PickerEntry& m) { return m.type(); }
int32_t scoreOf(const ScoredMove& m) { return m.score; }
int32_t scoreOf(const PickerEntry& m) { return m.score(); }
void label(ScoredMove& m, MoveType type, int32_t score) {
  m.type = type;
  m.score = score;
}
void label(PickerEntry& m, MoveType type, int32_t score) { m.label(type, score); }

MoveType captureKind(int32_t gain) {
  return gain > 0 ? TYPE_WINNING_CAPTURE : gain < 0 ? TYPE_LOSING_CAPTURE : TYPE_EVEN_CAPTURE;
}

// A capture's exact label and score, from its exchange.
template <typename Entry> void labelCapture(const Board& board, Entry& m) {
  const int32_t gain = staticExchange(board, moveOf(m));
  label(m, captureKind(gain), captureScore(gain));
}

}  // namespace

void resolveCapture(const Board& board, PickerEntry& m) { labelCapture(board, m); }

template <bool LAZY_CAPTURES, typename Entry>
void scoreMoves(const Board& board, const MoveHistory& history, MoveListOf<Entry>& list,
                uint64_t first) {
  // The four promotions of one pawn capture stand together and share its
  // exchange: the pawn is what captures.
  Move exchanged = EMPTY_MOVE;
  int32_t exchangeGain = 0;
  for (uint64_t i = first; i < list.size; ++i) {
    Entry& m = list.moves[i];
    const Move move = moveOf(m);
    const Square from = move.from;
    const Square to = move.to;
    const MoveType type = typeOf(m);
    if (board.pieceOn(to) == EMPTY) {
      if (type == TYPE_UNCLASSIFIED) {
        const Piece piece = board.pieceOn(from);
        const int32_t h = history.of(piece, to);
        const int32_t score = h != 0
                                  ? h * 100 + QUIET_BONUS
                                  : pieceSquareValue(piece, to, board.moveCounter()) -
                                        pieceSquareValue(piece, from, board.moveCounter()) + QUIET_BONUS;
        label(m, TYPE_QUIET, score);
      } else {
        label(m, type, scoreOf(m) + kindBonus(type));
      }
    } else if (type == TYPE_UNCLASSIFIED) {
      // An exchange never gains more than the piece taken.
      if constexpr (LAZY_CAPTURES) {
        label(m, type, captureScore(PIECE_VALUE[board.pieceOn(to)]));
      } else {
        labelCapture(board, m);
      }
    } else if (type == TYPE_CASTLE) {
      // A Chess960 castling written as the king taking its own rook.
      label(m, type, scoreOf(m) + kindBonus(type));
    } else {
      if (from != exchanged.from || to != exchanged.to) {
        exchanged = move;
        exchangeGain = staticExchange(board, move);
      }
      label(m, type, exchangeGain + kindBonus(type));
    }
  }
}
template void scoreMoves<false>(const Board&, const MoveHistory&, ScoredMoveList&, uint64_t);
template void scoreMoves<true>(const Board&, const MoveHistory&, PickerList&, uint64_t);
