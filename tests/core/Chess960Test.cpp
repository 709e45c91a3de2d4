// Chess960: castling rights from X-FEN and Shredder-FEN, castling with king
// and rook anywhere on the first rank, its keys, and perft counts from an
// independent rules library (tests/data/chess960_perft.epd, made by
// tools/chess960/perft-reference.mjs).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PerftSuite.h"
#include "common/BoardProbe.h"
#include "common/TestBoards.h"
#include "core/Board.h"
#include "core/BoardInvariants.h"
#include "core/MoveGen.h"
#include "core/Perft.h"
#include "core/ProtocolMove.h"

namespace {

std::vector<PerftCase> chess960Cases() {
  return loadPerftSuite(std::string(MORVANE_TEST_DATA) + "/chess960_perft.epd");
}

// Make, test, recurse, unmake, with the key compared with one composed from
// scratch at every node and the whole board compared after every unmake.
uint64_t checkedPerft(Board& board, int depth) {
  EXPECT_EQ(board.getKey(), board.generateKey());
  if (depth == 0) return 1;
  MoveList list;
  if (isInCheck(board, board.sideToMove())) generateEvasions(board, board.sideToMove(), list);
  else generateAllMoves(board, board.sideToMove(), list);
  uint64_t sum = 0;
  for (uint64_t i = 0; i < list.size; ++i) {
    const Board before = board;
    MoveBackup backup;
    board.doMove(list.moves[i], backup);
    if (!isLastMoveIllegal(board)) sum += checkedPerft(board, depth - 1);
    board.undoMove(backup);
    EXPECT_EQ(std::memcmp(BoardProbe::squares(board).begin(), BoardProbe::squares(before).begin(),
                          sizeof(BoardProbe::squares(board))),
              0);
    EXPECT_EQ(board.getKey(), before.getKey());
    EXPECT_EQ(board.castleRights(WHITE), before.castleRights(WHITE));
    EXPECT_EQ(board.castleRights(BLACK), before.castleRights(BLACK));
  }
  return sum;
}

// The X-FEN form of a start position: KQkq, each rook the outermost.
std::string withRights(const std::string& fen, const std::string& rights) {
  const size_t side = fen.find(' ');
  const size_t rightsAt = fen.find(' ', side + 1) + 1;
  return fen.substr(0, rightsAt) + rights + fen.substr(fen.find(' ', rightsAt));
}

}  // namespace

// The positions of odd castlings to every listed depth, and every 37th
// start position, by the counting perft and by making every move.
TEST(Chess960, PerftAgreesWithTheReference) {
  const auto cases = chess960Cases();
  ASSERT_EQ(cases.size(), 984u);
  for (size_t i = 0; i < cases.size(); ++i) {
    if (i < 960 && i % 37 != 0) continue;
    Board board = fromFen(cases[i].fen);
    EXPECT_BOARD_VALID(board) << cases[i].fen;
    for (size_t d = 0; d < cases[i].counts.size(); ++d)
      EXPECT_EQ(perft(board, static_cast<int>(d) + 1), cases[i].counts[d])
          << cases[i].fen << " depth " << d + 1;
    const int checkedDepth = std::min<int>(3, static_cast<int>(cases[i].counts.size()));
    EXPECT_EQ(checkedPerft(board, checkedDepth), cases[i].counts[checkedDepth - 1]) << cases[i].fen;
  }
}

// KQkq names the outermost rooks, which a start position's are: the same
// position, rights, castlings and key as its Shredder-FEN HAha form.
TEST(Chess960, XFenAndShredderFenAgree) {
  const auto cases = chess960Cases();
  for (size_t i = 0; i < 960; ++i) {
    Board shredder;
    ASSERT_EQ(shredder.loadFromFen(cases[i].fen), "") << cases[i].fen;
    Board xfen;
    ASSERT_EQ(xfen.loadFromFen(withRights(cases[i].fen, "KQkq")), "") << cases[i].fen;
    EXPECT_EQ(xfen.getKey(), shredder.getKey()) << cases[i].fen;
    for (Color c = WHITE; c <= BLACK; ++c) {
      EXPECT_EQ(xfen.castleRights(c), BOTH_CASTLING_RIGHTS);
      for (const CastlingSide side : CASTLING_SIDES)
        EXPECT_EQ(xfen.castlingOf(c, side).rookFrom, shredder.castlingOf(c, side).rookFrom)
            << cases[i].fen;
    }
  }
  // The standard position keeps its key whichever letters name the rights.
  EXPECT_EQ(fromFen(withRights(START_FEN, "HAha")).getKey(), fromFen(START_FEN).getKey());
}

// A file letter names a rook that is not the outermost; the key tells the
// two rights apart, and they make different castlings.
TEST(Chess960, FileLetterNamesAnInnerRook) {
  const Board outer = fromFen("4k3/8/8/8/8/8/8/4K1RR w K - 0 1");
  const Board inner = fromFen("4k3/8/8/8/8/8/8/4K1RR w G - 0 1");
  EXPECT_EQ(outer.castlingOf(WHITE, CastlingSide::KING_SIDE).rookFrom, H1);
  EXPECT_EQ(inner.castlingOf(WHITE, CastlingSide::KING_SIDE).rookFrom, G1);
  EXPECT_NE(outer.getKey(), inner.getKey());
  EXPECT_EQ(fromFen("4k3/8/8/8/8/8/8/4K1RR w H - 0 1").getKey(), outer.getKey());
  // Without the right both are the same position.
  Board a = fromFen("4k3/8/8/8/8/8/8/4K1RR w G - 0 1");
  Board b = fromFen("4k3/8/8/8/8/8/8/4K1RR w - - 0 1");
  a.playMoves("e1f1 e8d8 f1e1 d8e8");
  b.playMoves("e1f1 e8d8 f1e1 d8e8");
  EXPECT_EQ(a.getKey(), b.getKey());
}

// Castlings whose destinations are the other piece's origin, or where king
// or rook does not move: the move record is the king taking its own rook,
// making it puts both where they belong, unmaking restores every field.
TEST(Chess960, CastlingMakesAndUnmakesEveryShape) {
  struct Case {
    const char* fen;
    Move move;
    Square king, rook;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/4K1R1 w G - 0 1", {E1, G1, EMPTY}, G1, F1},  // king onto the rook
      {"5k2/8/8/8/8/8/8/5K1R w H - 0 1", {F1, H1, EMPTY}, G1, F1},   // rook onto the king
      {"6k1/8/8/8/8/8/8/6KR w H - 0 1", {G1, H1, EMPTY}, G1, F1},    // the king stays
      {"4k3/8/8/8/8/8/8/4KR2 w F - 0 1", {E1, F1, EMPTY}, G1, F1},   // the rook stays
      {"1k6/8/8/8/8/8/8/RK6 w A - 0 1", {B1, A1, EMPTY}, C1, D1},    // one step for the king
      {"2r1k3/8/8/8/8/8/8/4K3 b c - 0 1", {E8, C8, EMPTY}, C8, D8},  // black, king onto the rook
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", {E1, G1, EMPTY}, G1, F1},   // the standard record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    Board board = fromFen(c.fen);
    ASSERT_TRUE(isCastling(board, c.move));
    ASSERT_TRUE(isMovePseudoLegal(board, c.move));
    MoveList list;
    generateAllMoves(board, board.sideToMove(), list);
    bool generated = false;
    for (uint64_t i = 0; i < list.size; ++i) generated = generated || sameMove(list.moves[i], c.move);
    EXPECT_TRUE(generated);
    const Board before = board;
    const Color side = board.sideToMove();
    MoveBackup backup;
    board.doMove(c.move, backup);
    EXPECT_EQ(board.pieceOn(c.king), colorPieces[side][KING]);
    EXPECT_EQ(board.pieceOn(c.rook), colorPieces[side][ROOK]);
    EXPECT_EQ(popCount(board.occupancy(side)), 2);
    EXPECT_TRUE(board.hasCastled(side));
    EXPECT_EQ(board.castleRights(side), 0);
    EXPECT_EQ(board.fiftyMoveCounter(), before.fiftyMoveCounter() + 1);
    EXPECT_EQ(board.getKey(), board.generateKey());
    EXPECT_BOARD_VALID(board);
    board.undoMove(backup);
    EXPECT_EQ(std::memcmp(BoardProbe::squares(board).begin(), BoardProbe::squares(before).begin(),
                          sizeof(BoardProbe::squares(board))),
              0);
    EXPECT_EQ(board.getKey(), before.getKey());
    EXPECT_EQ(board.castleRights(side), before.castleRights(side));
    EXPECT_FALSE(board.hasCastled(side));
    EXPECT_BOARD_VALID(board);
  }
}

// The conditions: path empty but for king and rook, no square the king
// crosses or lands on attacked, and the rook on b no shield for c.
TEST(Chess960, CastlingConditions) {
  struct Case {
    const char* fen;
    Move move;
    bool legal;
  };
  const Case cases[] = {
      {"k7/8/8/8/8/8/8/1K5R w H - 0 1", {B1, H1, EMPTY}, true},
      {"k3r3/8/8/8/8/8/8/1K5R w H - 0 1", {B1, H1, EMPTY}, false},  // through check
      {"k5r1/8/8/8/8/8/8/1K5R w H - 0 1", {B1, H1, EMPTY}, false},  // into check
      {"k7/8/8/8/8/8/8/1K4NR w H - 0 1", {B1, H1, EMPTY}, false},   // path blocked
      {"4k3/8/8/8/8/8/8/qR1K4 w B - 0 1", {D1, B1, EMPTY}, false},  // the rook shielded c1
      {"4k3/8/8/8/8/8/8/nR1K4 w B - 0 1", {D1, B1, EMPTY}, true},
      {"k7/8/8/8/8/8/8/r5KR w H - 0 1", {G1, H1, EMPTY}, false},  // in check
      {"r6k/8/8/8/8/8/8/RK6 w A - 0 1", {B1, A1, EMPTY}, true},   // the rook's square may be attacked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    Board board = fromFen(c.fen);
    EXPECT_EQ(canCastle(board, WHITE, *castlingSideOf(board, c.move)), c.legal);
    MoveList list;
    generateAllMoves(board, WHITE, list);
    bool generated = false;
    for (uint64_t i = 0; i < list.size; ++i) generated = generated || sameMove(list.moves[i], c.move);
    // In check only the evasions are generated, and they never castle.
    if (!isInCheck(board, WHITE)) {
      EXPECT_EQ(generated, c.legal);
    }
  }
}

// A rook taken on its square ends the right: the king may then take there
// as any capture, and its record no longer reads as castling.
TEST(Chess960, RookTakenOnItsSquareEndsTheRight) {
  Board board = fromFen("1k6/8/8/8/8/8/8/RK4b1 b A - 0 1");
  board.playMoves("g1a7 a1a7");
  ASSERT_EQ(board.castleRights(WHITE), 0);  // the rook moved
  board = fromFen("1k5b/8/8/8/8/8/8/RK6 b A - 0 1");
  board.playMoves("h8a1");
  EXPECT_EQ(board.castleRights(WHITE), 0);
  EXPECT_EQ(board.getKey(), board.generateKey());
  const Move take = {B1, A1, EMPTY};
  EXPECT_FALSE(isCastling(board, take));
  EXPECT_TRUE(isMovePseudoLegal(board, take));
  board.playMoves("b1a1");
  EXPECT_EQ(board.pieceOn(A1), WHITE_KING);
  EXPECT_EQ(board.occupancy(BLACK), board.pieces(BLACK_KING));
}

// Repetitions count with the castling rights as part of the position: the
// start again after knight moves is its third occurrence; once a rook has
// moved and come back, the position differs from the start by its rights.
TEST(Chess960, RepetitionsKeepTheRights) {
  const std::string start = "nrkbbqrn/pppppppp/8/8/8/8/PPPPPPPP/NRKBBQRN w GBgb - 0 1";
  Board board = fromFen(start);
  board.playMoves("h1g3 h8g6 g3h1 g6h8 h1g3 h8g6 g3h1 g6h8");
  EXPECT_TRUE(board.isRepetition());
  EXPECT_EQ(board.getKey(), fromFen(start).getKey());
  const std::string open = "nrkbbqrn/pppppppp/8/8/8/8/PPPPPP1P/NRKBBQRN w ";
  Board rookMoved = fromFen(open + "GBgb - 0 1");
  rookMoved.playMoves("g1g2 h8g6 g2g1 g6h8");
  EXPECT_EQ(rookMoved.castleRights(WHITE), castlingRight(CastlingSide::QUEEN_SIDE));
  EXPECT_NE(rookMoved.getKey(), fromFen(open + "GBgb - 0 1").getKey());
  EXPECT_EQ(rookMoved.getKey(), fromFen(open + "Bgb - 0 3").getKey());
}
