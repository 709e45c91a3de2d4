#include "core/Board.h"

#include <algorithm>
#include <cctype>

#include "base/Output.h"
#include "base/StringUtil.h"

namespace {

// Cuts the next blank-separated field off the front of rest.
std::string nextField(std::string& rest) {
  const size_t blank = rest.find(' ');
  std::string field = rest.substr(0, blank);
  rest = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
  return field;
}

// The rights of one colour from the FEN letters: both only when the two
// letters stand together ("QK" gives the king side alone).
int32_t rightsFromField(const std::string& field, const char* both, char king, char queen) {
  if (field.find(both) != std::string::npos) return BOTH_CASTLING_RIGHTS;
  if (field.find(king) != std::string::npos) return castlingRight(CastlingSide::KING_SIDE);
  if (field.find(queen) != std::string::npos) return castlingRight(CastlingSide::QUEEN_SIDE);
  return 0;
}

}  // namespace

Board::Board()
    : key(0), pieceBitboard{}, moveCounter(0), fiftyMoveCounter(0), nullMoveCount(0) {
  setInitialPosition();
}

void Board::setInitialPosition() { loadFromFen(START_FEN); }

// Never fails: malformed text yields a consistent (if odd) position. Squares
// beyond the board, impossible en-passant fields, castling rights without
// their king and rook, and out-of-range counters are dropped or clamped.
void Board::loadFromFen(const std::string& fen) {
  std::string rest = fen;
  const std::string placement = nextField(rest);

  key = 0;
  std::fill(std::begin(pieceBitboard), std::end(pieceBitboard), Bitboard{0});
  std::fill(std::begin(squares), std::end(squares), EMPTY);
  std::fill(std::begin(keyHistory), std::end(keyHistory), uint64_t{0});
  colorBitboard[WHITE] = 0;
  colorBitboard[BLACK] = 0;
  castleRights[WHITE] = castleRights[BLACK] = 0;
  hasCastled[WHITE] = hasCastled[BLACK] = false;
  enPassant = SQUARE_NONE;
  moveCounter = 0;
  fiftyMoveCounter = 0;
  nullMoveCount = 0;

  // Rank texts in order, each read from its last character: h8 down to a8,
  // then h7 down. The index runs on across '/' and stays at -1 below a1.
  int32_t index = 63;
  size_t start = 0;
  const std::string ranks = placement + "/";
  while (start < ranks.size()) {
    const size_t slash = ranks.find('/', start);
    for (size_t i = slash; i-- > start;) {
      const char ch = ranks[i];
      if (ch >= '0' && ch <= '9') {
        index = std::max(index - (ch - '0'), -1);
      } else if (std::isalpha(static_cast<unsigned char>(ch))) {
        const char* found = std::find(PIECE_CHARS, PIECE_CHARS + 12, ch);
        if (found != PIECE_CHARS + 12 && index >= 0)
          placePiece(static_cast<Piece>(found - PIECE_CHARS), static_cast<Square>(index));
        index = std::max(index - 1, -1);
      }
    }
    start = slash + 1;
  }

  sideToMove = (!rest.empty() && rest[0] == 'w') ? WHITE : BLACK;
  nextField(rest);

  const std::string castlingField = nextField(rest);
  castleRights[WHITE] = rightsFromField(castlingField, "KQ", 'K', 'Q');
  castleRights[BLACK] = rightsFromField(castlingField, "kq", 'k', 'q');
  // A right needs its king and its rook on their start squares.
  for (Color c = WHITE; c <= BLACK; ++c) {
    for (const CastlingSide side : CASTLING_SIDES) {
      const Castling& castling = castlingOf(c, side);
      if (squares[castling.kingFrom] != colorPieces[c][KING] ||
          squares[castling.rookFrom] != colorPieces[c][ROOK])
        castleRights[c] &= ~castlingRight(side);
    }
  }

  // Stored as the square of the pawn that just advanced, kept only when that
  // pawn is there, the square it passed is empty and a pawn of the side to
  // move may legally take it: otherwise the position is the same as without
  // the field.
  const std::string ep = nextField(rest);
  if (ep.size() >= 2 && ep[0] != '-' && isSquareText(ep[0], ep[1])) {
    const Square passed = squareFromChars(ep[0], ep[1]);
    const Rank wantedRank = sideToMove == WHITE ? RANK_6 : RANK_3;
    const Square pawnSquare = sideToMove == WHITE ? passed - 8 : passed + 8;
    if (squareRank[passed] == wantedRank && squares[passed] == EMPTY &&
        squares[pawnSquare] == colorPieces[opponentOf(sideToMove)][PAWN] &&
        canTakeEnPassant(sideToMove, pawnSquare))
      enPassant = pawnSquare;
  }

  fiftyMoveCounter = std::clamp(toInt(nextField(rest)), 0, MAX_FEN_HALF_MOVE_CLOCK);
  moveCounter = std::clamp(toInt(rest), 0, MAX_FEN_MOVE_NUMBER);

  key = generateKey();
  keyHistory[moveCounter] = key;
}

// Every piece a side has came from its 16 at the start, each piece beyond
// the initial number of its kind from a pawn that was promoted.
std::string Board::impossibleMaterial() const {
  for (Color c = WHITE; c <= BLACK; ++c) {
    const auto count = [&](PieceType kind) {
      return popCount(pieceBitboard[colorPieces[c][kind]]);
    };
    const std::string side = c == WHITE ? "white has " : "black has ";
    const int32_t pieces = popCount(colorBitboard[c]);
    if (pieces > 16) return side + "more than 16 pieces (" + std::to_string(pieces) + ")";
    const int32_t pawns = count(PAWN);
    if (pawns > 8) return side + "more than 8 pawns (" + std::to_string(pawns) + ")";
    const int32_t promoted = std::max(count(QUEEN) - 1, 0) + std::max(count(ROOK) - 2, 0) +
                             std::max(count(BISHOP) - 2, 0) + std::max(count(KNIGHT) - 2, 0);
    if (promoted > 8 - pawns)
      return side + "more promoted pieces (" + std::to_string(promoted) + ") than missing pawns (" +
             std::to_string(8 - pawns) + ")";
  }
  return {};
}

// Keeps the last REBASED_HISTORY_LENGTH plies so long games never run the
// history into the search's reserve; repetitions within them still count.
void Board::rebaseKeyHistory() {
  const int32_t first = moveCounter - REBASED_HISTORY_LENGTH;
  std::copy(keyHistory + first, keyHistory + moveCounter + 1, keyHistory);
  std::fill(keyHistory + REBASED_HISTORY_LENGTH + 1, keyHistory + KEY_HISTORY_SIZE, uint64_t{0});
  moveCounter = REBASED_HISTORY_LENGTH;
}

// Each token is made only if it names a legal move here; others are skipped.
// A promotion without a valid letter is made with no promotion piece.
void Board::playMoves(const std::string& moves) {
  std::string text = moves + " ";
  collapseSpaces(text);
  size_t start = 0;
  while (start < text.size()) {
    size_t blank = text.find(' ', start);
    if (blank == std::string::npos) blank = text.size();
    const std::string token = text.substr(start, blank - start);
    start = blank + 1;
    const std::optional<Move> parsed = moveFromText(token, sideToMove);
    if (!parsed) continue;
    const Move move = *parsed;
    MoveList list;
    generateAllMoves(sideToMove, list);
    bool legal = false;
    for (uint64_t i = 0; i < list.size && !legal; ++i) {
      const Move& m = list.moves[i];
      if (m.from != move.from || m.to != move.to) continue;
      if (m.promotionPiece != move.promotionPiece &&
          !(move.promotionPiece == EMPTY && m.promotionPiece != EMPTY))
        continue;
      MoveBackup backup;
      doMove(m, backup);
      legal = !isLastMoveIllegal();
      undoMove(backup);
    }
    if (!legal) continue;
    if (moveCounter + 1 > MAX_GAME_MOVE_COUNTER) rebaseKeyHistory();
    MoveBackup backup;
    doMove(move, backup);
  }
}

void Board::applyMoves(const std::string& moves) {
  setInitialPosition();
  playMoves(moves);
}

// The text diagram, rank 8 at the top.
void Board::printBoard() const {
  const std::string frame(34, '_');
  writeLine(frame);
  for (int32_t rank = 7; rank >= 0; --rank) {
    std::string line = std::to_string(rank + 1) + "|";
    for (int32_t file = 0; file < 8; ++file) {
      const Square s = makeSquare(static_cast<File>(file), static_cast<Rank>(rank));
      const Piece p = squares[s];
      line += ' ';
      line += (pieceBitboard[p] & squareBit[s]) ? PIECE_CHARS[p] : ' ';
      line += " |";
    }
    writeLine(line);
    writeLine(frame);
  }
  writeLine("    a   b   c   d   e   f   g   h ");
}

// The key from scratch: pieces, castling (always), en-passant file, side.
uint64_t Board::generateKey() const {
  uint64_t k = 0;
  for (Square s = A1; s <= H8; ++s)
    if (squares[s] != EMPTY) k ^= zobristPiece[squares[s]][s];
  k ^= zobristCastle[castleIndex[castleRights[WHITE]][castleRights[BLACK]]];
  if (enPassant != SQUARE_NONE) k ^= zobristEnPassant[squareFile[enPassant]];
  if (sideToMove == BLACK) k ^= zobristSide;
  return k;
}
