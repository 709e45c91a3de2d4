/*
 * Translates castlings between the board's own move record, king's home square to moveTo, and the
 * notations a client uses. Outgoing moves are matched by squares, then by rights, and rewritten;
 * incoming text is turned back into the record. A whole line is replayed on a copy of the board,
 * since each castling depends on the position it is played in.
 */
#include "core/ProtocolMove.h"

#include <algorithm>

#include "core/MoveGen.h"

// A king move to the rook's square is a castling only while the right
// holds (the rook is then there); the standard records (e1g1) are nothing
// else a king can do.
std::optional<CastlingSide> castlingSideOf(const Board& board, const Move& move) {
  const Color us = board.sideToMove();
  // The square test comes first because from indexes the board.
  if (!isSquare(move.from) || board.pieceOn(move.from) != colorPieces[us][KING]) return std::nullopt;
  for (const CastlingSide side : CASTLING_SIDES) {
    const Castling& castling = board.castlingOf(us, side);
    if (move.from == castling.kingFrom && move.to == castling.moveTo &&
        (move.to != castling.rookFrom || (board.castleRights(us) & castlingRight(side)) != 0))
      return side;
  }
  return std::nullopt;
}

bool isCastling(const Board& board, const Move& move) {
  const Color us = board.sideToMove();
  const std::optional<CastlingSide> side = castlingSideOf(board, move);
  return side && !board.hasCastled(us) && (board.castleRights(us) & castlingRight(*side)) != 0;
}

Move protocolMove(const Board& board, const Move& move, bool chess960) {
  const std::optional<CastlingSide> side = castlingSideOf(board, move);
  if (!side || !isCastling(board, move)) return move;
  const Castling& castling = board.castlingOf(board.sideToMove(), *side);
  // With king e1, rook h1 and kingTo g1 this gives e1h1 in Chess960 and e1g1 otherwise.
  return {castling.kingFrom, chess960 ? castling.rookFrom : castling.kingTo, EMPTY};
}

std::optional<Move> moveFromProtocol(const Board& board, std::string_view token) {
  const Color us = board.sideToMove();
  const std::optional<Move> parsed = moveFromText(token, us);
  // The null test must stay first, as the others dereference parsed.
  if (!parsed || parsed->promotionPiece != EMPTY || board.pieceOn(parsed->from) != colorPieces[us][KING])
    return parsed;
  for (const CastlingSide side : CASTLING_SIDES) {
    const Castling& castling = board.castlingOf(us, side);
    if ((board.castleRights(us) & castlingRight(side)) == 0 || parsed->from != castling.kingFrom)
      continue;
    // A king on f1 with kingTo g1 could simply step there, so f1g1 stays a king move and only the
    // rook's square castles; from e1, g1 is out of a step's reach.
    const bool kingStep = (pieceAttacks<KING>(parsed->from, 0) & squareBit[parsed->to]) != 0;
    if (parsed->to == castling.rookFrom || (parsed->to == castling.kingTo && !kingStep))
      return Move{castling.kingFrom, castling.moveTo, EMPTY};
  }
  return parsed;
}

// out must not overlap moves: out[i] is written before moves[i] is tested and played.
void protocolLine(const Board& root, const Move* moves, int32_t count, bool chess960, Move* out) {
  // Only Chess960 notation or castlings off the standard squares write a
  // castling otherwise than it is recorded.
  bool differs = chess960;
  for (Color c = WHITE; c <= BLACK; ++c)
    for (const CastlingSide side : CASTLING_SIDES)
      differs = differs || ((root.castleRights(c) & castlingRight(side)) != 0 &&
                            root.castlingOf(c, side).moveTo != root.castlingOf(c, side).kingTo);
  if (!differs) {
    std::copy(moves, moves + count, out);
    return;
  }
  Board board = root;
  for (int32_t i = 0; i < count; ++i) {
    out[i] = protocolMove(board, moves[i], chess960);
    // A move that cannot be played ends the replay, so the rest is copied as recorded.
    if (!isMovePseudoLegal(board, moves[i])) {
      std::copy(moves + i + 1, moves + count, out + i + 1);
      return;
    }
    MoveBackup backup;
    board.doMove(moves[i], backup);
  }
}
