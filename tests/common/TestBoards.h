#pragma once
// Boards for tests, set up the two ways tests need them, and the moves
// generated on them.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "core/Board.h"
#include "core/MoveGen.h"

// A board set up from FEN text.
inline Board fromFen(const std::string& fen) {
  Board board;
  board.loadFromFen(fen);
  return board;
}

// A board reached from the start position by a move list.
inline Board fromMoves(const std::string& moves) {
  Board board;
  board.applyMoves(moves);
  return board;
}

// The move of a move list's record: the record itself, or the move it holds.
template <typename Entry> const Move& moveOf(const Entry& entry) {
  if constexpr (std::is_same_v<Entry, Move>) return entry;
  else return entry.move;
}

// The generator's record of the side to move's move with this coordinate
// text: a Move, or a record of the move with its kind and no score yet.
template <typename Entry = Move> Entry generatedMove(const Board& board, const std::string& text) {
  MoveListOf<Entry> list;
  generateAllMoves(board, board.sideToMove(), list);
  for (uint64_t i = 0; i < list.size; ++i)
    if (moveText(moveOf(list.moves[i])) == text) return list.moves[i];
  ADD_FAILURE() << "no move " << text;
  if constexpr (std::is_same_v<Entry, Move>) return EMPTY_MOVE;
  else return Entry{EMPTY_MOVE, TYPE_UNCLASSIFIED, 0};
}
