#include <gtest/gtest.h>

#include "common/BoardProbe.h"
#include "common/TestBoards.h"
#include "core/Board.h"

TEST(Zobrist, GeneratorAndTableOrder) {
  // A fresh draw from the published seed reproduces the first table entry.
  initRandom();
  EXPECT_EQ(nextRandom(), 0x64D79B552A559D7FULL);
  EXPECT_EQ(zobristPiece[WHITE_PAWN][A1], 0x64D79B552A559D7FULL);
  EXPECT_EQ(nextRandom(), zobristPiece[WHITE_PAWN][B1]);
  initRandom();
  for (int i = 0; i < 832; ++i) nextRandom();
  EXPECT_EQ(nextRandom(), zobristSide);
  for (File f = FILE_A; f <= FILE_H; ++f) EXPECT_EQ(nextRandom(), zobristEnPassant[f]);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(nextRandom(), zobristCastle[i]);
  initCore();  // a second call changes nothing
  EXPECT_EQ(zobristPiece[WHITE_PAWN][A1], 0x64D79B552A559D7FULL);
}

TEST(Zobrist, KeyComponents) {
  Board start;
  // No black pawn can take e4 en passant: no en-passant term.
  const Board e4 = fromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  EXPECT_EQ(start.getKey() ^ e4.getKey(),
            zobristPiece[WHITE_PAWN][E2] ^ zobristPiece[WHITE_PAWN][E4] ^ zobristSide);
  // The castling entry is always there: 15 for all four rights, 0 for none.
  const Board noRights = fromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1");
  EXPECT_EQ(start.getKey() ^ noRights.getKey(), zobristCastle[15] ^ zobristCastle[0]);
  const Board whiteQueenSide = fromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Q - 0 1");
  EXPECT_EQ(whiteQueenSide.getKey() ^ noRights.getKey(), zobristCastle[8] ^ zobristCastle[0]);
  const Board none = fromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(none.getKey(),
            zobristPiece[WHITE_KING][E1] ^ zobristPiece[BLACK_KING][E8] ^ zobristCastle[0]);
  // Only the file of the en-passant square enters the key.
  const Board d6 = fromFen("4k3/8/8/3pPp2/8/8/8/4K3 w - d6 0 1");
  const Board f6 = fromFen("4k3/8/8/3pPp2/8/8/8/4K3 w - f6 0 1");
  ASSERT_EQ(d6.enPassant(), D5);
  ASSERT_EQ(f6.enPassant(), F5);
  EXPECT_EQ(d6.getKey() ^ f6.getKey(), zobristEnPassant[FILE_D] ^ zobristEnPassant[FILE_F]);
  Board sameFile = d6;
  BoardProbe::enPassant(sameFile) = D4;
  EXPECT_EQ(sameFile.generateKey(), d6.getKey());
}
