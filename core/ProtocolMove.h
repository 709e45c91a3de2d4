#pragma once
// Castlings as the protocol writes them: a move record's castling side,
// the move as a client is told it (the king taking its own rook in
// Chess960, e1g1 otherwise) and a token read back in either notation.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/Board.h"
#include "core/Move.h"

// The castling a move of the side to move's king from its home square to a
// castling square would be, whatever the rights; none for any other move.
std::optional<CastlingSide> castlingSideOf(const Board& board, const Move& move);
// Whether the move, by the side to move here, is a castling (with the
// right for it): what the protocol writes in two ways.
bool isCastling(const Board& board, const Move& move);
// The move as the protocol writes it: a castling as the king taking its
// own rook (Chess960, `chess960`) or as the king's move to its
// destination (e1g1); any other move as it stands.
Move protocolMove(const Board& board, const Move& move, bool chess960);
// The move a token names for the side to move, a castling read in either
// notation (a king move to its own rook's square, or to the castling's
// destination when no king step could go there); whether it can be
// played here is for the caller to test. Nothing when the token names no
// squares.
std::optional<Move> moveFromProtocol(const Board& board, std::string_view token);
// The moves of a line from `root` as the protocol writes them, into `out`
// (room for `count`): castlings need the position they are played in.
void protocolLine(const Board& root, const Move* moves, int32_t count, bool chess960, Move* out);
