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

// What makes a FEN's text no FEN, or empty: the four fields placement,
// side, castling and en-passant square, then at most the two counters (left
// out, they are 0); eight ranks of eight squares; castling letters in the
// order KQkq; counters in decimal digits.
std::string fenSyntaxError(const std::string& fen) {
  std::string rest = fen;
  std::string fields[7];
  int32_t count = 0;
  while (!rest.empty() && count < 7) fields[count++] = nextField(rest);
  if (count < 4) return "fewer than four fields (placement, side, castling, en passant)";
  if (count > 6 || !rest.empty()) return "more than six fields";
  int32_t ranks = 1;
  int32_t squaresInRank = 0;
  for (const char ch : fields[0]) {
    if (ch == '/') {
      if (squaresInRank != 8) break;
      ++ranks;
      squaresInRank = 0;
    } else if (ch >= '1' && ch <= '8') {
      squaresInRank += ch - '0';
    } else if (std::find(PIECE_CHARS, PIECE_CHARS + 12, ch) != PIECE_CHARS + 12) {
      ++squaresInRank;
    } else {
      return std::string("placement character '") + ch + "'";
    }
    if (squaresInRank > 8) break;
  }
  if (ranks != 8 || squaresInRank != 8) return "placement is not eight ranks of eight squares";
  if (fields[1] != "w" && fields[1] != "b") return "side to move '" + fields[1] + "'";
  if (fields[2] != "-") {
    size_t at = 0;
    for (const char letter : std::string("KQkq"))
      if (at < fields[2].size() && fields[2][at] == letter) ++at;
    if (fields[2].empty() || at != fields[2].size()) return "castling field '" + fields[2] + "'";
  }
  const std::string& ep = fields[3];
  if (ep != "-" && (ep.size() != 2 || !isSquareText(ep[0], ep[1])))
    return "en-passant field '" + ep + "'";
  for (int32_t i = 4; i < count; ++i) {
    if (fields[i].empty() || fields[i].find_first_not_of("0123456789") != std::string::npos)
      return "move counter '" + fields[i] + "'";
  }
  return {};
}

}  // namespace

Board::Board()
    : key(0), pieceBitboard{}, moveCounter(0), fiftyMoveCounter(0), nullMoveCount(0) {
  setInitialPosition();
}

void Board::setInitialPosition() { loadFromFen(START_FEN); }

// Always sets up a consistent (if odd) position: squares beyond the board,
// impossible en-passant fields, castling rights without their king and rook,
// and out-of-range counters are dropped or clamped. The answer says why the
// rules cannot reach the position, or is empty when they can (material is
// impossibleMaterial's).
std::string Board::loadFromFen(const std::string& fen) {
  std::string refusal = fenSyntaxError(fen);
  const auto refuse = [&](const std::string& reason) {
    if (refusal.empty()) refusal = reason;
  };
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
  for (Color c = WHITE; c <= BLACK; ++c) {
    const int32_t kings = popCount(pieceBitboard[colorPieces[c][KING]]);
    if (kings != 1)
      refuse(std::string(c == WHITE ? "white" : "black") + " has " + std::to_string(kings) +
             " kings");
  }
  const Bitboard backRankPawns =
      (pieceBitboard[WHITE_PAWN] | pieceBitboard[BLACK_PAWN]) & (rankSquares[RANK_1] | rankSquares[RANK_8]);
  if (backRankPawns != 0)
    refuse(std::string("a pawn on ") + squareName[bitScanForward(backRankPawns)]);

  sideToMove = (!rest.empty() && rest[0] == 'w') ? WHITE : BLACK;
  nextField(rest);

  const std::string castlingField = nextField(rest);
  castleRights[WHITE] = rightsFromField(castlingField, "KQ", 'K', 'Q');
  castleRights[BLACK] = rightsFromField(castlingField, "kq", 'k', 'q');
  // A right needs its king and its rook on their start squares.
  for (Color c = WHITE; c <= BLACK; ++c) {
    for (const CastlingSide side : CASTLING_SIDES) {
      const Castling& castling = castlingOf(c, side);
      if ((castleRights[c] & castlingRight(side)) == 0) continue;
      if (squares[castling.kingFrom] != colorPieces[c][KING] ||
          squares[castling.rookFrom] != colorPieces[c][ROOK]) {
        castleRights[c] &= ~castlingRight(side);
        refuse(std::string("castling right ") + (c == WHITE ? "white " : "black ") +
               (side == CastlingSide::KING_SIDE ? "king side" : "queen side") +
               " without king on " + squareName[castling.kingFrom] + " and rook on " +
               squareName[castling.rookFrom]);
      }
    }
  }

  // Stored as the square of the pawn that just advanced, and only when a
  // pawn of the side to move may take it: otherwise the position is the same
  // as without the field.
  const std::string ep = nextField(rest);
  if (ep.size() >= 2 && ep[0] != '-' && isSquareText(ep[0], ep[1])) {
    const Square passed = squareFromChars(ep[0], ep[1]);
    const Rank wantedRank = sideToMove == WHITE ? RANK_6 : RANK_3;
    const Square pawnSquare = sideToMove == WHITE ? passed - 8 : passed + 8;
    const Square origin = sideToMove == WHITE ? passed + 8 : passed - 8;
    if (squareRank[passed] == wantedRank && squares[passed] == EMPTY && squares[origin] == EMPTY &&
        squares[pawnSquare] == colorPieces[opponentOf(sideToMove)][PAWN]) {
      if (canTakeEnPassant(sideToMove, pawnSquare)) enPassant = pawnSquare;
    } else {
      refuse("no double step can have made the en-passant square " + ep);
    }
  }

  fiftyMoveCounter = std::clamp(toInt(nextField(rest)), 0, MAX_FEN_HALF_MOVE_CLOCK);
  moveCounter = std::clamp(toInt(rest), 0, MAX_FEN_MOVE_NUMBER);

  if (refusal.empty() && isInCheck(opponentOf(sideToMove)))
    refuse(std::string("the side not to move (") + (sideToMove == WHITE ? "black" : "white") +
           ") is in check");

  key = generateKey();
  keyHistory[moveCounter] = key;
  return refusal;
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

// Each token is made only if it names a legal move here, a promotion with
// its letter; others are skipped.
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
      if (m.from != move.from || m.to != move.to || m.promotionPiece != move.promotionPiece)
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
