#include <gtest/gtest.h>

#include <string>

#include "common/TestBoards.h"
#include "common/TestRandom.h"
#include "core/Board.h"
#include "core/BoardInvariants.h"
#include "core/MoveGen.h"
#include "core/Perft.h"

namespace {
TestRandom inputs(0x853C49E6748FEA9BULL);

// Text built from an alphabet, length up to maxLength.
std::string randomText(const std::string& alphabet, uint32_t maxLength) {
  std::string s;
  const uint32_t length = inputs.next32() % (maxLength + 1);
  for (uint32_t i = 0; i < length; ++i) s += alphabet[inputs.next32() % alphabet.size()];
  return s;
}

// A FEN-like line: mostly plausible fields, often broken ones.
std::string randomFen() {
  std::string fen = randomText("PNBRQKpnbrqk12345678//", 80);
  fen += ' ' + randomText("wb-x", 2);
  fen += ' ' + randomText("KQkq-", 5);
  fen += ' ' + randomText("abcdefgh36-", 3);
  fen += ' ' + randomText("0123456789-", 6);
  fen += ' ' + randomText("0123456789 ", 8);
  return fen;
}
}  // namespace

// Generated FENs and move lists: every board stays consistent, and move
// generation, perft and make/unmake stay inside their tables (the sanitizer
// build turns any stray access into a failure).
TEST(HostileBoard, GeneratedInputsKeepInvariants) {
  for (int round = 0; round < 2000; ++round) {
    const std::string fen = randomFen();
    Board b = fromFen(fen);
    ASSERT_EQ(invariantError(b), "") << fen;
    const Board before = b;
    perft(b, 2);
    ASSERT_TRUE(sameBoard(b, before)) << fen;
    MoveList list;
    generateAllMoves(b, b.sideToMove(), list);
    generateCaptures(b, b.sideToMove(), list);
    if (isInCheck(b, b.sideToMove())) generateEvasions(b, b.sideToMove(), list);
    // Whatever the generators write, the stored-move test accepts.
    for (uint64_t i = 0; i < list.size; ++i) {
      const Move& m = list.moves[i];
      ASSERT_EQ(pieceColor[b.pieceOn(m.from)], b.sideToMove()) << fen << " " << moveText(m);
      ASSERT_TRUE(isMovePseudoLegal(b, m)) << fen << " " << moveText(m);
    }
    std::string moves;
    for (int i = 0; i < 12; ++i) moves += randomText("abcdefghi0123456789qrnbx", 6) + ' ';
    for (uint64_t i = 0; i < list.size && i < 3; ++i) {
      const Move& m = list.moves[i];
      moves += std::string(squareName[m.from]) + squareName[m.to] + ' ';
    }
    b.playMoves(moves);
    ASSERT_EQ(invariantError(b), "") << fen << " / " << moves;
    MoveBackup backup;
    b.doNullMove(backup);
    ASSERT_EQ(invariantError(b), "") << fen;
    b.undoNullMove(backup);
  }
}
