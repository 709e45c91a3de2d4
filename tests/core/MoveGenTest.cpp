#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/BoardProbe.h"
#include "common/TestBoards.h"
#include "core/Board.h"
#include "core/BoardInvariants.h"
#include "core/MoveGen.h"
#include "core/Perft.h"
#include "core/PerftSuite.h"
#include "core/ProtocolMove.h"

namespace {

// A generated record with the kind the generator wrote and the score it
// left, as the search's lists keep them.
struct KindedMove {
  Move move;
  MoveType type;
  int32_t score;
};
using KindedList = MoveListOf<KindedMove>;

template <typename List> std::vector<std::string> texts(const List& list) {
  std::vector<std::string> out;
  for (uint64_t i = 0; i < list.size; ++i) out.push_back(moveText(moveOf(list.moves[i])));
  return out;
}

KindedList allMoves(const Board& b) {
  KindedList list;
  generateAllMoves(b, b.sideToMove(), list);
  return list;
}

template <typename List> bool hasMove(const List& list, const std::string& text) {
  for (uint64_t i = 0; i < list.size; ++i)
    if (moveText(moveOf(list.moves[i])) == text) return true;
  return false;
}
}  // namespace

TEST(MoveGen, StartPositionOrder) {
  Board b;
  KindedList it;
  generateAllMoves(b, WHITE, it);
  const std::vector<std::string> expected = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3",
                                             "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4",
                                             "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};
  EXPECT_EQ(texts(it), expected);
  for (uint64_t i = 0; i < 16; ++i) EXPECT_EQ(it.moves[i].type, TYPE_QUIET);
  for (uint64_t i = 16; i < 20; ++i) EXPECT_EQ(it.moves[i].type, TYPE_UNCLASSIFIED);
  for (uint64_t i = 0; i < 20; ++i) EXPECT_EQ(it.moves[i].score, 0);
  // Black's double step comes before its single step (ascending destination).
  Board black = fromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  const std::vector<std::string> got = texts(allMoves(black));
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0], "a7a5");
  EXPECT_EQ(got[1], "a7a6");
}

TEST(MoveGen, PromotionOrder) {
  Board b = fromFen("rn2k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  const KindedList list = allMoves(b);
  const std::vector<std::string> got = texts(list);
  ASSERT_GE(got.size(), 8u);
  const std::vector<std::string> head(got.begin(), got.begin() + 8);
  // b8 is blocked by the knight: only the capture on a8, queen first.
  EXPECT_EQ(head[0], "b7a8q");
  EXPECT_EQ(head[1], "b7a8r");
  EXPECT_EQ(head[2], "b7a8b");
  EXPECT_EQ(head[3], "b7a8n");
  EXPECT_EQ(list.moves[0].type, TYPE_PROMO_CAPTURE);
  Board open = fromFen("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  const KindedList l2 = allMoves(open);
  const std::vector<std::string> g2 = texts(l2);
  const std::vector<std::string> expected = {"b7a8q", "b7a8r", "b7a8b", "b7a8n",
                                             "b7b8q", "b7b8r", "b7b8b", "b7b8n"};
  ASSERT_GE(g2.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(g2.begin(), g2.begin() + 8), expected);
  EXPECT_EQ(l2.moves[4].type, TYPE_PROMO);
  EXPECT_EQ(l2.moves[4].move.promotionPiece, WHITE_QUEEN);
  EXPECT_EQ(l2.moves[7].move.promotionPiece, WHITE_KNIGHT);
}

TEST(MoveGen, EnPassantIsNormalCapture) {
  Board b;
  b.applyMoves("e2e4 d7d5 e4e5 f7f5");
  const KindedList list = allMoves(b);
  ASSERT_TRUE(hasMove(list, "e5f6"));
  for (uint64_t i = 0; i < list.size; ++i)
    if (moveText(list.moves[i].move) == "e5f6") {
      EXPECT_EQ(list.moves[i].type, TYPE_UNCLASSIFIED);
    }
  MoveList captures;
  generateCaptures(b, WHITE, captures);
  EXPECT_EQ(texts(captures), std::vector<std::string>({"e5f6"}));
}

TEST(MoveGen, CastlingConditions) {
  struct Case {
    const char* fen;
    bool kingSide, queenSide;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", true, false},
      {"4k3/8/8/8/8/8/6b1/4K2R w K - 0 1", false, false},  // bishop g2 attacks f1
      {"4k3/8/8/8/8/5b2/8/4K2R w K - 0 1", true, false},   // bishop f3 attacks only h1
      {"4k2r/8/8/8/8/8/8/4K2R w K - 0 1", true, false},    // rook h8 attacks only h1
      {"4k3/8/8/8/8/8/8/R3K2R w Q - 0 1", false, true},
      {"4k3/8/8/8/8/8/8/Rn2K2R w KQ - 0 1", true, false},   // b1 occupied
      {"1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", false, true},    // b1 attacked but empty
      {"2r1k3/8/8/8/8/8/8/R3K3 w Q - 0 1", false, false},   // c1 attacked
      {"4k3/8/8/8/8/8/5n2/R3K2R w KQ - 0 1", true, false},  // knight f2 attacks d1
      {"4k3/8/8/8/8/8/8/R3K1NR w KQ - 0 1", false, true},   // g1 occupied
      {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", false, false},
      {"4k3/8/8/8/8/8/8/R3K2r w Q - 0 1", false, false},  // in check along the rank
      {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", true, true},
  };
  for (const Case& c : cases) {
    Board b = fromFen(c.fen);
    const Color side = b.sideToMove();
    EXPECT_EQ(canCastle(b, side, CastlingSide::KING_SIDE), c.kingSide) << c.fen;
    EXPECT_EQ(canCastle(b, side, CastlingSide::QUEEN_SIDE), c.queenSide) << c.fen;
    const KindedList list = allMoves(b);
    EXPECT_EQ(hasMove(list, side == WHITE ? "e1g1" : "e8g8"), c.kingSide) << c.fen;
    EXPECT_EQ(hasMove(list, side == WHITE ? "e1c1" : "e8c8"), c.queenSide) << c.fen;
    KindedList castles;
    generateCastleMoves(b, side, castles);
    EXPECT_EQ(castles.size, static_cast<uint64_t>(c.kingSide) + static_cast<uint64_t>(c.queenSide));
    for (uint64_t i = 0; i < castles.size; ++i) EXPECT_EQ(castles.moves[i].type, TYPE_CASTLE);
  }
  // Once castled, no further castling whatever the rights say.
  Board done = fromFen("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
  BoardProbe::hasCastled(done)[WHITE] = true;
  EXPECT_FALSE(canCastle(done, WHITE, CastlingSide::KING_SIDE));
}

TEST(MoveGen, EvasionsAgainstKnightCheck) {
  Board b = fromFen("4k3/8/8/8/8/3n4/8/R3K2R w KQ - 0 1");
  ASSERT_TRUE(isInCheck(b, WHITE));
  KindedList it;
  generateEvasions(b, WHITE, it);
  for (uint64_t i = 0; i < it.size; ++i) {
    const Move& m = it.moves[i].move;
    EXPECT_TRUE(m.from == E1 || m.to == D3) << moveText(m);
    EXPECT_NE(it.moves[i].type, TYPE_CASTLE);
  }
  const std::vector<std::string> got = texts(it);
  EXPECT_EQ(got, std::vector<std::string>({"e1d1", "e1f1", "e1d2", "e1e2", "e1f2"}));
}

TEST(MoveGen, EvasionsIncludeEnPassantAndBlocks) {
  // The pawn that just double-stepped gives check; en passant removes it.
  Board ep = fromFen("8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1");
  ASSERT_TRUE(isInCheck(ep, BLACK));
  MoveList it;
  generateEvasions(ep, BLACK, it);
  EXPECT_TRUE(hasMove(it, "e4d3"));
  // A rook check along the file can be blocked.
  Board block = fromFen("4r1k1/8/8/8/8/8/3B4/R3K3 w Q - 0 1");
  MoveList it2;
  generateEvasions(block, WHITE, it2);
  EXPECT_TRUE(hasMove(it2, "d2e3"));
  EXPECT_FALSE(hasMove(it2, "e1c1"));
}

// A record from elsewhere is accepted exactly when the generators could have
// written it here: the side to move's piece, its movement or the castling
// rules, and a promotion exactly when a pawn reaches the last rank.
TEST(MoveGen, IsMovePseudoLegal) {
  auto m = [](Square f, Square t, Piece promo = EMPTY) { return Move{f, t, promo}; };
  const char* castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
  const char* promote = "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1";
  struct Case {
    const char* fen;
    Move move;
    bool accepted;
    const char* why;
  };
  const Case cases[] = {
      {START_FEN, m(E2, E4), true, "double step"},
      {START_FEN, m(G1, F3), true, "knight"},
      {START_FEN, m(E3, E4), false, "empty origin"},
      {START_FEN, m(D1, D2), false, "own piece on the target"},
      {START_FEN, m(E2, E5), false, "beyond the pawn's reach"},
      {START_FEN, m(E7, E5), false, "the opponent's pawn"},
      {START_FEN, m(G8, F6), false, "the opponent's knight"},
      {START_FEN, EMPTY_MOVE, false, "no move"},
      {START_FEN, m(E2, E4, WHITE_QUEEN), false, "a promotion piece off the last rank"},
      {castles, m(E1, G1), true, "castling by the rules"},
      {castles, m(E1, C1), true, "castling queen side"},
      {castles, m(E8, G8), false, "the opponent's castling"},
      {"r3k2r/8/8/8/8/8/6b1/R3K2R w KQkq - 0 1", m(E1, G1), false, "f1 attacked"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", m(E8, C8), true, "black castles"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", m(E1, G1), false, "white castling, black to move"},
      {promote, m(A7, A8, WHITE_QUEEN), true, "promotion"},
      {promote, m(A7, B8, WHITE_KNIGHT), true, "capturing promotion"},
      {promote, m(A7, A8), false, "a pawn left on the last rank"},
      {promote, m(A7, A8, BLACK_QUEEN), false, "the opponent's queen"},
      {promote, m(A7, A8, WHITE_KING), false, "a king"},
      {promote, m(A7, A8, WHITE_PAWN), false, "a pawn"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", m(E5, D6), true, "en passant"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", m(E5, F6), false, "a capture of nothing"},
  };
  for (const Case& c : cases) {
    const Board b = fromFen(c.fen);
    EXPECT_EQ(isMovePseudoLegal(b, c.move), c.accepted) << c.why;
  }
  // The castling a stored move would be, whatever the rights.
  const Board noRights = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1");
  EXPECT_EQ(castlingSideOf(noRights, m(E1, G1)), CastlingSide::KING_SIDE);
  EXPECT_FALSE(isMovePseudoLegal(noRights, m(E1, G1)));
  EXPECT_FALSE(castlingSideOf(noRights, m(E8, G8)).has_value());
  EXPECT_FALSE(castlingSideOf(noRights, m(A1, C1)).has_value());
}

TEST(MoveGen, AttackTestsWithoutKing) {
  Board b = fromFen("8/8/8/8/8/8/8/r6K b - - 0 1");
  EXPECT_FALSE(isInCheck(b, BLACK));
  EXPECT_TRUE(isInCheck(b, WHITE));
  EXPECT_FALSE(isPieceAttacked(b, BLACK, QUEEN));
  MoveList it;
  generateEvasions(b, BLACK, it);
  EXPECT_EQ(it.size, 0u);
}

// A board with more pseudo-legal moves than the list holds has material no
// game reaches, which the engine refuses. Should one get in, the optimised
// builds fill the list and stop without overrunning it; the checked build
// stops at the first move that does not fit.
TEST(MoveGen, CrowdedBoardsStayInBounds) {
  Board b = fromFen("rQQrQQQk/Q6Q/rQ5Q/QQ1Q3Q/Q6Q/Q6Q/rQ5Q/KQQQQQQr w - - 0 1");
  EXPECT_FALSE(b.impossibleMaterial().empty());
  MoveList it;
#ifdef NDEBUG
  generateAllMoves(b, WHITE, it);
  EXPECT_EQ(it.size, MAX_MOVES);
  EXPECT_LE(countLegalMoves(b), MAX_MOVES);
  EXPECT_BOARD_VALID(b);
#else
  EXPECT_DEATH(generateAllMoves(b, WHITE, it), "a move list never fills up");
#endif
  // The richest known legal position fits with room to spare.
  Board c = fromFen("3Q4/1Q4Q1/4Q3/2Q4R/Q4Q2/3Q4/1Q4Rp/1K1BBNNk w - - 0 1");
  MoveList it2;
  generateAllMoves(c, WHITE, it2);
  EXPECT_EQ(it2.size, 218u);
}

// The attackers of a square, asked of the square, are exactly the pieces
// whose own attack set, asked of each piece, holds it; with the board's
// occupancy and with pieces lifted off the occupancy (which blocks the
// sliders, but still counts every piece on the board), both colours and each
// alone.
TEST(MoveGen, AttackersToAgreesWithEachPiecesAttacks) {
  const auto cases = loadPerftSuite(std::string(MORVANE_TEST_DATA) + "/perft_suite.epd");
  ASSERT_GE(cases.size(), 100u);
  for (const PerftCase& c : cases) {
    const Board b = fromFen(c.fen);
    const Bitboard occupied = b.occupied();
    // Lifting the lowest piece of each colour uncovers sliders behind them.
    const Bitboard lifted = occupied & ~(b.occupancy(WHITE) & (0 - b.occupancy(WHITE))) &
                            ~(b.occupancy(BLACK) & (0 - b.occupancy(BLACK)));
    for (const Bitboard occ : {occupied, lifted}) {
      for (Square s = A1; s <= H8; ++s) {
        Bitboard expected = 0;
        for (Square from = A1; from <= H8; ++from)
          if (pieceAttacks(b.pieceOn(from), from, occ) & squareBit[s]) expected |= squareBit[from];
        ASSERT_EQ(attackersTo(b, s, occ), expected) << c.fen << " " << squareName[s];
        for (Color by = WHITE; by <= BLACK; ++by)
          ASSERT_EQ(attackersTo(b, s, occ, by), expected & b.occupancy(by)) << c.fen;
        for (Color side = WHITE; side <= BLACK; ++side) {
          ASSERT_EQ(isSquareAttackedWith(b, side, s, occ),
                    (expected & b.occupancy(opponentOf(side))) != 0);
        }
      }
    }
  }
}
