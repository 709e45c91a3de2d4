#pragma once
// The one harness of the per-colour term tables: each case a board, the
// colour asked about and the value the term must give it.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "common/BoardProbe.h"
#include "common/TestBoards.h"
#include "eval/Evaluator.h"

struct TermCase {
  const char* what;
  const char* fen;
  Color color;
  int32_t expected;
  // White has castled (a FEN never says so; only the castling term reads it).
  bool whiteCastled = false;
};

using Term = int32_t (Evaluator::*)(const Board&, Color) const;

inline void expectTermCases(Term term, std::initializer_list<TermCase> cases) {
  const Evaluator eval;
  for (const TermCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.fen);
    Board board = fromFen(c.fen);
    BoardProbe::hasCastled(board)[WHITE] = c.whiteCastled;
    EXPECT_EQ((eval.*term)(board, c.color), c.expected);
  }
}
