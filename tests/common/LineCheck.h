#pragma once
// Checks the lines an engine prints the way a match runner does: each move of
// a "pv" legal on the position of the "position" command before it; no move
// after a checkmate, a stalemate, a third occurrence of a position or the
// fiftieth move without capture or pawn move; and for a mate score a line
// exactly as long as the mate that ends in checkmate. Positions are compared
// by the rules' definition (pieces, side to move, castling rights and an
// en-passant capture that can be made), not by the engine's keys, so the
// check does not share the engine's faults there.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/Board.h"
#include "core/MoveGen.h"

namespace linecheck {

// What is wrong with a line; OK when nothing is.
enum class Fault {
  OK,
  ILLEGAL,           // a move that cannot be played there
  AFTER_GAME_END,    // a move after checkmate or stalemate
  AFTER_REPETITION,  // a move after a third occurrence
  AFTER_FIFTY,       // a move after the fiftieth move
  MATE_INCOMPLETE,   // shorter than the mate
  MATE_TOO_LONG,     // longer than the mate
  MATE_NOT_MATE,     // as long as the mate, but no checkmate at its end
};

inline const char* faultName(Fault f) {
  switch (f) {
    case Fault::OK: return "ok";
    case Fault::ILLEGAL: return "illegal move";
    case Fault::AFTER_GAME_END: return "continues after the game's end";
    case Fault::AFTER_REPETITION: return "continues after a threefold repetition";
    case Fault::AFTER_FIFTY: return "continues after the fifty-move rule";
    case Fault::MATE_INCOMPLETE: return "incomplete mating line";
    case Fault::MATE_TOO_LONG: return "mating line too long";
    case Fault::MATE_NOT_MATE: return "mating line does not end in checkmate";
  }
  return "?";
}

// A position by the rules' definition of "the same position".
struct Identity {
  std::array<Piece, 64> squares;
  Color side;
  int32_t whiteRights;
  int32_t blackRights;
  Square enPassantTarget;
  bool operator==(const Identity&) const = default;
};

// The side to move's legal moves, by generating and playing each.
inline std::vector<Move> legalMoves(Board& board) {
  MoveList list;
  const Color side = board.sideToMove();
  if (isInCheck(board, side)) generateEvasions(board, side, list);
  else generateAllMoves(board, side, list);
  std::vector<Move> legal;
  MoveBackup backup;
  for (uint64_t i = 0; i < list.size; ++i) {
    board.doMove(list.moves[i], backup);
    if (!isLastMoveIllegal(board)) legal.push_back(list.moves[i]);
    board.undoMove(backup);
  }
  return legal;
}

inline Identity identityOf(Board& board) {
  Identity id{};
  for (Square s = A1; s <= H8; ++s) id.squares[s] = board.pieceOn(s);
  id.side = board.sideToMove();
  id.whiteRights = board.castleRights(WHITE);
  id.blackRights = board.castleRights(BLACK);
  id.enPassantTarget = SQUARE_NONE;
  // Only an en-passant capture that can be played makes the position differ.
  for (const Move& m : legalMoves(board)) {
    const Piece p = board.pieceOn(m.from);
    if ((p == WHITE_PAWN || p == BLACK_PAWN) && squareFile[m.from] != squareFile[m.to] &&
        board.pieceOn(m.to) == EMPTY)
      id.enPassantTarget = m.to;
  }
  return id;
}

// A game: its board and every position since the "position" command's
// starting one, for the repetition count.
struct Game {
  Board board;
  std::vector<Identity> seen;
  std::vector<MoveBackup> backups;

  // The legal move with this text, if any (a promotion needs its letter).
  std::optional<Move> legal(const std::string& text) {
    for (const Move& m : legalMoves(board))
      if (moveText(m) == text) return m;
    return std::nullopt;
  }
  bool play(const std::string& text) {
    const std::optional<Move> m = legal(text);
    if (!m) return false;
    backups.emplace_back();
    board.doMove(*m, backups.back());
    seen.push_back(identityOf(board));
    return true;
  }
  void takeBack() {
    board.undoMove(backups.back());
    backups.pop_back();
    seen.pop_back();
  }
  bool isThirdOccurrence() const {
    int count = 0;
    for (const Identity& id : seen) count += id == seen.back();
    return count >= 3;
  }
  bool isCheckmate() { return isInCheck(board, board.sideToMove()) && legalMoves(board).empty(); }
};

// A game set up by a "position" command; nullopt when a move of it is not legal.
inline std::optional<Game> gameOf(const std::string& command) {
  std::istringstream in(command);
  std::string word;
  in >> word;  // "position"
  in >> word;
  Game game;
  if (word == "fen") {
    std::string fen, field;
    while (in >> field && field != "moves") fen += (fen.empty() ? "" : " ") + field;
    game.board.loadFromFen(fen);
    word = field;
  } else {
    game.board.setInitialPosition();
    in >> word;
  }
  game.seen.push_back(identityOf(game.board));
  if (word == "moves") {
    std::string move;
    while (in >> move)
      if (!game.play(move)) return std::nullopt;
  }
  return game;
}

// The parts of an "info" line a check reads.
struct Info {
  bool hasScore = false;
  bool mate = false;
  int32_t value = 0;
  std::vector<std::string> pv;
};

inline Info parseInfo(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  Info info;
  bool inPv = false;
  while (in >> word) {
    if (inPv) {
      info.pv.push_back(word);
    } else if (word == "score") {
      std::string kind, number;
      in >> kind >> number;
      info.hasScore = kind == "cp" || kind == "mate";
      info.mate = kind == "mate";
      info.value = static_cast<int32_t>(std::strtol(number.c_str(), nullptr, 10));
    } else if (word == "pv") {
      inPv = true;
    }
  }
  return info;
}

// The first fault of the line, playing it on (and taking it back from) the game.
inline Fault check(Game& game, const Info& info) {
  Fault fault = Fault::OK;
  size_t played = 0;
  for (const std::string& move : info.pv) {
    if (game.isThirdOccurrence()) fault = Fault::AFTER_REPETITION;
    else if (game.board.fiftyMoveCounter() >= 100 && !game.isCheckmate()) fault = Fault::AFTER_FIFTY;
    else if (legalMoves(game.board).empty()) fault = Fault::AFTER_GAME_END;
    else if (!game.play(move)) fault = Fault::ILLEGAL;
    if (fault != Fault::OK) break;
    ++played;
  }
  if (fault == Fault::OK && info.mate && info.value != 0) {
    const size_t plies =
        info.value > 0 ? 2 * static_cast<size_t>(info.value) - 1 : 2 * static_cast<size_t>(-info.value);
    if (info.pv.size() < plies) fault = Fault::MATE_INCOMPLETE;
    else if (info.pv.size() > plies) fault = Fault::MATE_TOO_LONG;
    else if (!game.isCheckmate()) fault = Fault::MATE_NOT_MATE;
  }
  for (; played > 0; --played) game.takeBack();
  return fault;
}

// Counts over many lines.
struct Tally {
  uint64_t lines = 0;
  uint64_t mateLines = 0;
  uint64_t positions = 0;  // "go" commands whose lines were checked
  uint64_t byFault[8] = {};
  // Of the repetition faults, those of lines with a score other than 0.
  uint64_t repetitionNonZero = 0;

  Fault add(Game& game, const std::string& line) {
    const Info info = parseInfo(line);
    if (!info.hasScore || info.pv.empty()) return Fault::OK;
    ++lines;
    mateLines += info.mate;
    const Fault f = check(game, info);
    ++byFault[static_cast<int>(f)];
    if (f == Fault::AFTER_REPETITION && (info.mate || info.value != 0)) ++repetitionNonZero;
    return f;
  }
  uint64_t faults() const {
    uint64_t n = 0;
    for (int i = 1; i < 8; ++i) n += byFault[i];
    return n;
  }
  std::string summary() const {
    std::ostringstream out;
    out << positions << " searches, " << lines << " lines with a score, " << mateLines
        << " with a mate score\n";
    for (int i = 1; i < 8; ++i)
      out << "  " << faultName(static_cast<Fault>(i)) << ": " << byFault[i]
          << (i == static_cast<int>(Fault::AFTER_REPETITION)
                  ? " (" + std::to_string(repetitionNonZero) + " with a score other than 0)"
                  : "")
          << "\n";
    return out.str();
  }
};

}  // namespace linecheck
