#include "core/Board.h"

#include <algorithm>
#include <bit>
#include <cctype>

#include "base/Output.h"
#include "base/StringUtil.h"
#include "core/AttackTests.h"
#include "core/MoveGen.h"
#include "core/ProtocolMove.h"

namespace {

// Cuts the next blank-separated field off the front of rest.
std::string nextField(std::string& rest) {
  const size_t blank = rest.find(' ');
  std::string field = rest.substr(0, blank);
  rest = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
  return field;
}

// What makes a FEN's text no FEN, or empty: the four fields placement,
// side, castling and en-passant square, then at most the two counters (left
// out, they are 0); eight ranks of eight squares; castling letters of KQkq
// or rook files (Shredder's HAha, X-FEN's file beside K or Q), white's
// first, each once, K before Q; counters in decimal digits.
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
    const std::string& field = fields[2];
    bool valid = !field.empty() && field.size() <= 4;
    bool blackSeen = false;
    for (size_t i = 0; i < field.size() && valid; ++i) {
      const char ch = field[i];
      const bool white = ch == 'K' || ch == 'Q' || (ch >= 'A' && ch <= 'H');
      const bool black = ch == 'k' || ch == 'q' || (ch >= 'a' && ch <= 'h');
      valid = (white || black) && !(white && blackSeen) && field.find(ch, i + 1) == std::string::npos;
      blackSeen = blackSeen || black;
    }
    for (const char* order : {"QK", "qk"}) {
      const size_t queen = field.find(order[0]);
      if (queen != std::string::npos && field.find(order[1], queen) != std::string::npos) valid = false;
    }
    if (!valid) return "castling field '" + field + "'";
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

Board::Board() : key_(0), pieceBitboard_{}, moveCounter_(0), fiftyMoveCounter_(0), nullMoveCount_(0) {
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

  key_ = 0;
  std::fill(std::begin(pieceBitboard_), std::end(pieceBitboard_), Bitboard{0});
  std::fill(std::begin(squares_), std::end(squares_), EMPTY);
  std::fill(std::begin(keyHistory_), std::end(keyHistory_), uint64_t{0});
  colorBitboard_[WHITE] = 0;
  colorBitboard_[BLACK] = 0;
  castleRights_[WHITE] = castleRights_[BLACK] = 0;
  hasCastled_[WHITE] = hasCastled_[BLACK] = false;
  enPassant_ = SQUARE_NONE;
  moveCounter_ = 0;
  fiftyMoveCounter_ = 0;
  nullMoveCount_ = 0;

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
    const int32_t kings = popCount(pieceBitboard_[colorPieces[c][KING]]);
    if (kings != 1)
      refuse(std::string(c == WHITE ? "white" : "black") + " has " + std::to_string(kings) + " kings");
  }
  const Bitboard backRankPawns = (pieceBitboard_[WHITE_PAWN] | pieceBitboard_[BLACK_PAWN]) &
                                 (rankSquares[RANK_1] | rankSquares[RANK_8]);
  if (backRankPawns != 0) refuse(std::string("a pawn on ") + squareName[bitScanForward(backRankPawns)]);

  sideToMove_ = (!rest.empty() && rest[0] == 'w') ? WHITE : BLACK;
  nextField(rest);

  // K and Q name the outermost rook on that side of the king, a file letter
  // the rook on that file; the king may stand anywhere between (Chess960).
  // A right needs its king and its rook on their first rank.
  const std::string castlingField = nextField(rest);
  Square rookSquares[2][2] = {{H1, A1}, {H8, A8}};
  for (const char ch : castlingField) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (letter != 'K' && letter != 'Q' && (letter < 'A' || letter > 'H')) continue;
    const Color c = ch == letter ? WHITE : BLACK;
    const Rank firstRank = c == WHITE ? RANK_1 : RANK_8;
    const Bitboard kings = pieceBitboard_[colorPieces[c][KING]];
    const Bitboard rooks = pieceBitboard_[colorPieces[c][ROOK]] & rankSquares[firstRank];
    const Square king = popCount(kings) == 1 && (kings & rankSquares[firstRank]) != 0
                            ? bitScanForward(kings)
                            : SQUARE_NONE;
    const std::string colorName = c == WHITE ? "white " : "black ";
    std::optional<CastlingSide> side;
    Square rook = SQUARE_NONE;
    if (letter == 'K' || letter == 'Q') {
      side = letter == 'K' ? CastlingSide::KING_SIDE : CastlingSide::QUEEN_SIDE;
      if (king != SQUARE_NONE) {
        const Bitboard beyond = letter == 'K' ? rooks & ~(squareBit[king] | (squareBit[king] - 1))
                                              : rooks & (squareBit[king] - 1);
        if (beyond != 0)
          rook = letter == 'K' ? static_cast<Square>(63 - std::countl_zero(beyond))
                               : bitScanForward(beyond);
      }
      if (rook == SQUARE_NONE) {
        const Castling& standard = STANDARD_CASTLINGS[c][static_cast<int32_t>(*side)];
        refuse("castling right " + colorName + (letter == 'K' ? "king side" : "queen side") +
               " without king on " + squareName[standard.kingFrom] + " and rook on " +
               squareName[standard.rookFrom]);
        continue;
      }
    } else {
      const Square named = makeSquare(static_cast<File>(letter - 'A'), firstRank);
      if (king != SQUARE_NONE && named != king && (rooks & squareBit[named]) != 0) {
        rook = named;
        side = named > king ? CastlingSide::KING_SIDE : CastlingSide::QUEEN_SIDE;
      } else {
        refuse("castling right " + colorName + ch + " without king on the first rank and rook on " +
               squareName[named]);
        continue;
      }
    }
    if ((castleRights_[c] & castlingRight(*side)) != 0) {
      refuse("two castling rights " + colorName +
             (*side == CastlingSide::KING_SIDE ? "king side" : "queen side"));
      continue;
    }
    castleRights_[c] |= castlingRight(*side);
    rookSquares[c][static_cast<int32_t>(*side)] = rook;
  }
  setCastlingRooks(rookSquares);

  // Stored as the square of the pawn that just advanced, and only when a
  // pawn of the side to move may take it: otherwise the position is the same
  // as without the field.
  const std::string ep = nextField(rest);
  if (ep.size() >= 2 && ep[0] != '-' && isSquareText(ep[0], ep[1])) {
    const Square passed = squareFromChars(ep[0], ep[1]);
    const Rank wantedRank = sideToMove_ == WHITE ? RANK_6 : RANK_3;
    const Square pawnSquare = sideToMove_ == WHITE ? passed - 8 : passed + 8;
    const Square origin = sideToMove_ == WHITE ? passed + 8 : passed - 8;
    if (squareRank[passed] == wantedRank && squares_[passed] == EMPTY && squares_[origin] == EMPTY &&
        squares_[pawnSquare] == colorPieces[opponentOf(sideToMove_)][PAWN]) {
      if (canTakeEnPassant(sideToMove_, pawnSquare)) enPassant_ = pawnSquare;
    } else {
      refuse("no double step can have made the en-passant square " + ep);
    }
  }

  fiftyMoveCounter_ = std::clamp(toInt(nextField(rest)), 0, MAX_FEN_HALF_MOVE_CLOCK);
  moveCounter_ = std::clamp(toInt(rest), 0, MAX_FEN_MOVE_NUMBER);

  if (refusal.empty() && isInCheck(*this, opponentOf(sideToMove_)))
    refuse(std::string("the side not to move (") + (sideToMove_ == WHITE ? "black" : "white") +
           ") is in check");

  key_ = generateKey();
  keyHistory_[moveCounter_] = key_;
  return refusal;
}

// Without a king (only in hand-made boards) any capturer counts.
bool Board::enPassantCaptureIsLegal(Color c, Square pawnSquare, Bitboard capturers) const {
  const Square king = bitScanForward(pieceBitboard_[colorPieces[c][KING]]);
  if (king == SQUARE_NONE) return true;
  for (Bitboard b = capturers; b != 0; b &= b - 1)
    if (enPassantLeavesKingSafe(*this, c, king, bitScanForward(b), pawnSquare)) return true;
  return false;
}

void Board::setCastlingRooks(const Square rookSquares[2][2]) {
  castlingRookSquares_ = 0;
  for (Color c = WHITE; c <= BLACK; ++c) {
    const Square king = bitScanForward(pieceBitboard_[colorPieces[c][KING]]);
    for (const CastlingSide side : CASTLING_SIDES) {
      const int32_t i = static_cast<int32_t>(side);
      castlings_[c][i] = (castleRights_[c] & castlingRight(side)) != 0
                             ? makeCastling(c, side, king, rookSquares[c][i])
                             : STANDARD_CASTLINGS[c][i];
      castlingRookSquares_ |= squareBit[castlings_[c][i].rookFrom];
    }
  }
  // A right whose rook is not in its corner adds the rook's file, so that
  // the same pieces with another castling rook key differently.
  for (int32_t white = 0; white < 4; ++white) {
    for (int32_t black = 0; black < 4; ++black) {
      uint64_t k = zobristCastle[castleIndex[white][black]];
      const int32_t rights[2] = {white, black};
      for (Color c = WHITE; c <= BLACK; ++c) {
        for (const CastlingSide side : CASTLING_SIDES) {
          const Square rook = castlingOf(c, side).rookFrom;
          const File corner = side == CastlingSide::KING_SIDE ? FILE_H : FILE_A;
          if ((rights[c] & castlingRight(side)) != 0 && squareFile[rook] != corner)
            k ^= zobristCastleRook[c][squareFile[rook]];
        }
      }
      castleKeys_[castleIndex[white][black]] = k;
    }
  }
}

// Every piece a side has came from its 16 at the start, each piece beyond
// the initial number of its kind from a pawn that was promoted.
std::string Board::impossibleMaterial() const {
  for (Color c = WHITE; c <= BLACK; ++c) {
    const auto count = [&](PieceType kind) { return popCount(pieceBitboard_[colorPieces[c][kind]]); };
    const std::string side = c == WHITE ? "white has " : "black has ";
    const int32_t pieces = popCount(colorBitboard_[c]);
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
  const int32_t first = moveCounter_ - REBASED_HISTORY_LENGTH;
  std::copy(keyHistory_ + first, keyHistory_ + moveCounter_ + 1, keyHistory_);
  std::fill(keyHistory_ + REBASED_HISTORY_LENGTH + 1, keyHistory_ + KEY_HISTORY_SIZE, uint64_t{0});
  moveCounter_ = REBASED_HISTORY_LENGTH;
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
    const std::optional<Move> parsed = moveFromProtocol(*this, token);
    if (!parsed) continue;
    const Move move = *parsed;
    MoveList list;
    generateAllMoves(*this, sideToMove_, list);
    bool legal = false;
    for (uint64_t i = 0; i < list.size && !legal; ++i) {
      const Move& m = list.moves[i];
      if (m.from != move.from || m.to != move.to || m.promotionPiece != move.promotionPiece) continue;
      MoveBackup backup;
      doMove(m, backup);
      legal = !isLastMoveIllegal(*this);
      undoMove(backup);
    }
    if (!legal) continue;
    if (moveCounter_ + 1 > MAX_GAME_MOVE_COUNTER) rebaseKeyHistory();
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
      const Piece p = squares_[s];
      line += ' ';
      line += (pieceBitboard_[p] & squareBit[s]) ? PIECE_CHARS[p] : ' ';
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
    if (squares_[s] != EMPTY) k ^= zobristPiece[squares_[s]][s];
  k ^= castleKeys_[castleIndex[castleRights_[WHITE]][castleRights_[BLACK]]];
  if (enPassant_ != SQUARE_NONE) k ^= zobristEnPassant[squareFile[enPassant_]];
  if (sideToMove_ == BLACK) k ^= zobristSide;
  return k;
}
