#include <gtest/gtest.h>

#include <string>

#include "common/BoardProbe.h"
#include "common/TestBoards.h"
#include "core/Board.h"
#include "core/BoardInvariants.h"
#include "core/MoveGen.h"

namespace {
Move mv(Square from, Square to, Piece promotion = EMPTY) { return Move{from, to, promotion}; }
}  // namespace

TEST(MakeMove, DoublePushThenQuietMove) {
  Board b = fromFen("rnbqkbnr/ppp1pppp/8/8/3p4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  const Board before = b;
  MoveBackup backup;
  b.doMove(mv(E2, E4), backup);
  EXPECT_EQ(b.pieceOn(E4), WHITE_PAWN);
  EXPECT_EQ(b.enPassant(), E4);
  EXPECT_EQ(b.fiftyMoveCounter(), 0);
  EXPECT_EQ(b.moveCounter(), 2);
  EXPECT_EQ(b.sideToMove(), BLACK);
  EXPECT_EQ(b.keyHistory(2), b.getKey());
  EXPECT_BOARD_VALID(b);
  MoveBackup second;
  Board afterE4 = b;
  b.doMove(mv(G8, F6), second);
  EXPECT_EQ(b.enPassant(), SQUARE_NONE);
  EXPECT_EQ(b.fiftyMoveCounter(), 1);
  EXPECT_BOARD_VALID(b);
  b.undoMove(second);
  EXPECT_TRUE(sameBoard(b, afterE4));
  b.undoMove(backup);
  EXPECT_TRUE(sameBoard(b, before));
}

// Each case: FEN, move, then what must hold after it; undo must restore all.
TEST(MakeMove, SpecialMovesAndUndo) {
  struct Case {
    const char* fen;
    Move move;
    Square pieceSquare;
    int32_t piece;
    Square emptySquare;
    int32_t whiteRights, blackRights;
  };
  const Case cases[] = {
      // King-side castling moves the rook.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", mv(E1, G1), F1, WHITE_ROOK, H1, 0, 3},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", mv(E1, C1), D1, WHITE_ROOK, A1, 0, 3},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", mv(E8, G8), F8, BLACK_ROOK, H8, 3, 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", mv(E8, C8), D8, BLACK_ROOK, A8, 3, 0},
      // Without rights the same king move is only a king move.
      {"r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", mv(E1, G1), H1, WHITE_ROOK, F1, 0, 3},
      // Rook moves and rook captures clear one right each.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", mv(A1, A5), A5, WHITE_ROOK, A1, 1, 3},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", mv(H1, H8), H8, WHITE_ROOK, H1, 2, 2},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", mv(A8, A1), A1, BLACK_ROOK, A8, 1, 1},
      // En passant takes the pawn on its own square.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", mv(E5, D6), D6, WHITE_PAWN, D5, 0, 0},
      {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", mv(E4, D3), D3, BLACK_PAWN, D4, 0, 0},
      // Promotions.
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", mv(A7, A8, WHITE_QUEEN), A8, WHITE_QUEEN, A7, 0, 0},
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", mv(A7, B8, WHITE_KNIGHT), B8, WHITE_KNIGHT, A7, 0, 0},
      {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", mv(A2, A1, BLACK_ROOK), A1, BLACK_ROOK, A2, 0, 0},
  };
  for (const Case& c : cases) {
    Board b = fromFen(c.fen);
    const Board before = b;
    MoveBackup backup;
    b.doMove(c.move, backup);
    const std::string label = std::string(c.fen) + " " + moveText(c.move);
    EXPECT_EQ(b.pieceOn(c.pieceSquare), c.piece) << label;
    EXPECT_EQ(b.pieceOn(c.emptySquare), EMPTY) << label;
    EXPECT_EQ(b.castleRights(WHITE), c.whiteRights) << label;
    EXPECT_EQ(b.castleRights(BLACK), c.blackRights) << label;
    EXPECT_BOARD_VALID(b) << label;
    b.undoMove(backup);
    EXPECT_TRUE(sameBoard(b, before)) << label;
  }
}

// Once castled, a king back on e1 stepping to g1 moves only the king (the
// castling itself is in CastlingTest).
TEST(MakeMove, KingStepAfterCastlingLeavesTheRook) {
  Board b = fromFen("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
  b.playMoves("e1g1 e8e7 g1f2 e7e8 f2e1 e8e7");
  ASSERT_EQ(b.pieceOn(E1), WHITE_KING);
  ASSERT_EQ(b.pieceOn(F1), WHITE_ROOK);
  ASSERT_TRUE(b.hasCastled(WHITE));
  MoveBackup backup;
  b.doMove(mv(E1, G1), backup);
  EXPECT_EQ(b.pieceOn(G1), WHITE_KING);
  EXPECT_EQ(b.pieceOn(F1), WHITE_ROOK);
  EXPECT_EQ(b.pieceOn(A1), WHITE_ROOK);
  EXPECT_EQ(backup.castling, nullptr);
  EXPECT_BOARD_VALID(b);
}

TEST(MakeMove, EnPassantBackup) {
  Board b;
  b.applyMoves("e2e4 d7d5 e4e5 f7f5");
  ASSERT_EQ(b.enPassant(), F5);
  MoveBackup backup;
  const Board before = b;
  b.doMove(mv(E5, F6), backup);
  EXPECT_TRUE(backup.hasCapture);
  EXPECT_EQ(backup.capturedSquare, F5);
  EXPECT_EQ(backup.capturedPiece, BLACK_PAWN);
  EXPECT_EQ(b.pieceOn(F5), EMPTY);
  EXPECT_BOARD_VALID(b);
  b.undoMove(backup);
  EXPECT_EQ(b.pieceOn(F5), BLACK_PAWN);
  EXPECT_TRUE(sameBoard(b, before));
}

TEST(MakeMove, NullMove) {
  Board b = fromFen("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 7 1");
  ASSERT_EQ(b.enPassant(), E4);
  const Board before = b;
  MoveBackup backup;
  b.doNullMove(backup);
  EXPECT_EQ(b.enPassant(), SQUARE_NONE);
  EXPECT_EQ(b.fiftyMoveCounter(), 7);
  EXPECT_EQ(b.sideToMove(), WHITE);
  EXPECT_EQ(b.moveCounter(), 2);
  EXPECT_EQ(b.keyHistory(2), b.getKey());
  EXPECT_BOARD_VALID(b);
  b.undoNullMove(backup);
  EXPECT_TRUE(sameBoard(b, before));
}

// The start position counts as the first occurrence.
TEST(MakeMove, Repetition) {
  Board b;
  b.applyMoves("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1");
  EXPECT_FALSE(b.isRepetition());
  EXPECT_FALSE(b.isDraw());
  b.playMoves("f6g8");
  EXPECT_TRUE(b.isRepetition());
  EXPECT_TRUE(b.isDraw());
  Board fresh;
  EXPECT_FALSE(fresh.isRepetition());
}

// A null move adds a history entry without counting towards the fifty-move
// counter; the scan must still reach the position after the last pawn move.
TEST(MakeMove, RepetitionAcrossANullMove) {
  Board b = fromFen("4k3/8/8/8/8/8/P7/4K3 w - - 0 1");
  b.playMoves("a2a3 e8d8 e1d1 d8e8 d1e1");
  MoveBackup null;
  b.doNullMove(null);
  // A search below the null move makes and takes back moves; that must not
  // shorten the scan either.
  MoveList replies;
  generateAllMoves(b, b.sideToMove(), replies);
  for (uint64_t i = 0; i < replies.size; ++i) {
    MoveBackup backup;
    b.doMove(replies.moves[i], backup);
    b.undoMove(backup);
  }
  b.playMoves("e1d1 e8d8 d1d2 d8e8");
  EXPECT_FALSE(b.isRepetition());
  b.playMoves("d2e1");
  EXPECT_TRUE(b.isRepetition());  // third time: after a2a3, after d1e1, now
  EXPECT_TRUE(b.isDraw());
}

TEST(MakeMove, FiftyMoveRule) {
  Board b = fromFen("4k3/8/8/8/8/8/8/4K3 w - - 99 80");
  EXPECT_FALSE(b.isFiftyMoveDraw());
  BoardProbe::fiftyMoveCounter(b) = 100;
  EXPECT_TRUE(b.isFiftyMoveDraw());
  EXPECT_TRUE(b.isDraw());
}

namespace {
// Makes every pseudo-legal move to the given depth: each board it reaches
// must hold every invariant, and each undo must give back the board exactly.
void checkMakeUndoTree(Board& b, int depth, const std::string& line) {
  if (depth == 0) return;
  MoveList list;
  generateAllMoves(b, b.sideToMove(), list);
  for (uint64_t i = 0; i < list.size; ++i) {
    const std::string moveLine = line + " " + moveText(list.moves[i]);
    const Board before = b;
    MoveBackup backup;
    b.doMove(list.moves[i], backup);
    ASSERT_EQ(invariantError(b), "") << moveLine;
    checkMakeUndoTree(b, depth - 1, moveLine);
    if (::testing::Test::HasFatalFailure()) return;
    b.undoMove(backup);
    ASSERT_TRUE(sameBoard(b, before)) << moveLine;
  }
}
}  // namespace

// Varied positions, two plies deep.
TEST(MakeMove, KeysAndUndoOverWholeTrees) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
  };
  for (const char* fen : fens) {
    Board b = fromFen(fen);
    checkMakeUndoTree(b, 2, fen);
    if (HasFatalFailure()) return;
  }
}

// The boards of the "test" command: the incremental key after each game line
// equals the key composed from scratch.
TEST(MakeMove, SelfTestBoardsKeepKeys) {
  struct Case {
    const char* moves;
    int32_t counter;
  };
  const Case cases[] = {
      {"c2c4 h7h6 g1f3 g7g6 e2e4 f7f6 f3h4 e7e6 h4g6 d7d6 g6h8 c7c6 d2d4 b7b6 b1c3 a7a6 d1h5", 18},
      {"", 1},
      {"e2e4 h7h6 d2d4 g7g6 b1c3 f7f6 d1g4 e7e6 g4g6", 10},
  };
  for (const Case& c : cases) {
    Board b;
    b.applyMoves(c.moves);
    EXPECT_EQ(b.moveCounter(), c.counter) << c.moves;
    EXPECT_EQ(b.getKey(), b.generateKey()) << c.moves;
    EXPECT_BOARD_VALID(b) << c.moves;
  }
  Board fen;
  fen.loadFromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  EXPECT_EQ(fen.getKey(), fen.generateKey());
}

// The prefetch hint is the real key after every move that changes no castling
// right, makes no double step and takes nothing en passant.
TEST(MakeMove, LikelyKeyAfterIsTheKeyForOrdinaryMoves) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
  };
  int ordinary = 0;
  for (const char* fen : fens) {
    Board b = fromFen(fen);
    MoveList list;
    generateAllMoves(b, b.sideToMove(), list);
    for (uint64_t i = 0; i < list.size; ++i) {
      const Move& m = list.moves[i];
      const uint64_t hint = b.likelyKeyAfter(m);
      const int32_t white = b.castleRights(WHITE);
      const int32_t black = b.castleRights(BLACK);
      MoveBackup backup;
      b.doMove(m, backup);
      if (b.castleRights(WHITE) == white && b.castleRights(BLACK) == black &&
          b.enPassant() == SQUARE_NONE && (!backup.hasCapture || backup.capturedSquare == m.to)) {
        EXPECT_EQ(hint, b.getKey()) << fen << " " << moveText(m);
        ++ordinary;
      }
      b.undoMove(backup);
    }
  }
  EXPECT_GT(ordinary, 90);
}
