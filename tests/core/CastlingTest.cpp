// The four castlings checked through behaviour, with their squares written
// out here independently of the engine's castling table: a wrong square in
// the table shows up as a refused, allowed or misplayed castling below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestBoards.h"
#include "core/Board.h"
#include "core/BoardInvariants.h"
#include "core/MoveGen.h"

namespace {

struct CastlingCase {
  const char* name;
  Color color;
  CastlingSide side;
  Square kingFrom, kingTo, rookFrom, rookTo;
  std::vector<Square> mustBeEmpty;
  // The king's square and the squares it crosses and lands on.
  std::vector<Square> mustNotBeAttacked;
  // Attacked squares that do not stop this castling.
  std::vector<Square> mayBeAttacked;
  const char* otherRight;  // the FEN letter of the colour's other castling
};

const CastlingCase CASES[] = {
    {"white king side",
     WHITE,
     CastlingSide::KING_SIDE,
     E1,
     G1,
     H1,
     F1,
     {F1, G1},
     {E1, F1, G1},
     {H1},
     "Q"},
    {"white queen side",
     WHITE,
     CastlingSide::QUEEN_SIDE,
     E1,
     C1,
     A1,
     D1,
     {B1, C1, D1},
     {E1, D1, C1},
     {B1, A1},
     "K"},
    {"black king side",
     BLACK,
     CastlingSide::KING_SIDE,
     E8,
     G8,
     H8,
     F8,
     {F8, G8},
     {E8, F8, G8},
     {H8},
     "q"},
    {"black queen side",
     BLACK,
     CastlingSide::QUEEN_SIDE,
     E8,
     C8,
     A8,
     D8,
     {B8, C8, D8},
     {E8, D8, C8},
     {B8, A8},
     "k"},
};

// Both kings and all four rooks at home, plus the extra pieces; rights as given.
std::string fenWith(Color toMove, const std::vector<std::pair<Square, char>>& extra,
                    const std::string& rights = "KQkq", const std::vector<Square>& removed = {}) {
  std::string grid(64, ' ');
  for (const auto& [square, piece] : std::vector<std::pair<Square, char>>{
           {A1, 'R'}, {E1, 'K'}, {H1, 'R'}, {A8, 'r'}, {E8, 'k'}, {H8, 'r'}})
    grid[static_cast<size_t>(square)] = piece;
  for (Square s : removed) grid[static_cast<size_t>(s)] = ' ';
  for (const auto& [square, piece] : extra) grid[static_cast<size_t>(square)] = piece;
  std::string fen;
  for (int rank = 7; rank >= 0; --rank) {
    int blanks = 0;
    for (int file = 0; file < 8; ++file) {
      const char piece = grid[static_cast<size_t>(rank * 8 + file)];
      if (piece == ' ') {
        ++blanks;
        continue;
      }
      if (blanks > 0) fen += static_cast<char>('0' + blanks);
      blanks = 0;
      fen += piece;
    }
    if (blanks > 0) fen += static_cast<char>('0' + blanks);
    if (rank > 0) fen += '/';
  }
  return fen + (toMove == WHITE ? " w " : " b ") + rights + " - 0 1";
}

// Whether every way the engine answers "may this castling be played" says yes.
bool castlingAllowed(const Board& b, const CastlingCase& c) {
  const bool allowed = canCastle(b, c.color, c.side);
  MoveList list;
  generateAllMoves(b, c.color, list);
  bool generated = false;
  for (uint64_t i = 0; i < list.size; ++i)
    if (list.moves[i].from == c.kingFrom && list.moves[i].to == c.kingTo) generated = true;
  const bool stored = isMovePseudoLegal(b, {c.kingFrom, c.kingTo, EMPTY});
  EXPECT_EQ(generated, allowed);
  EXPECT_EQ(stored, allowed);
  return allowed;
}

// An enemy rook on the square's file, halfway up the board, attacks it.
std::pair<Square, char> attackerOf(const CastlingCase& c, Square target) {
  const Square middle = makeSquare(squareFile[target], c.color == WHITE ? RANK_4 : RANK_5);
  return {middle, c.color == WHITE ? 'r' : 'R'};
}

}  // namespace

TEST(Castling, EmptyPathAndSafeSquaresDecide) {
  for (const CastlingCase& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(castlingAllowed(fromFen(fenWith(c.color, {})), c));
    const char ownKnight = c.color == WHITE ? 'N' : 'n';
    for (Square s : c.mustBeEmpty) {
      SCOPED_TRACE(std::string("occupied ") + squareName[s]);
      EXPECT_FALSE(castlingAllowed(fromFen(fenWith(c.color, {{s, ownKnight}})), c));
    }
    for (Square s : c.mustNotBeAttacked) {
      SCOPED_TRACE(std::string("attacked ") + squareName[s]);
      EXPECT_FALSE(castlingAllowed(fromFen(fenWith(c.color, {attackerOf(c, s)})), c));
    }
    for (Square s : c.mayBeAttacked) {
      SCOPED_TRACE(std::string("harmlessly attacked ") + squareName[s]);
      EXPECT_TRUE(castlingAllowed(fromFen(fenWith(c.color, {attackerOf(c, s)})), c));
    }
  }
}

// Each castling needs its own right: from FEN, and after its rook has moved.
TEST(Castling, EachNeedsItsOwnRight) {
  for (const CastlingCase& c : CASES) {
    SCOPED_TRACE(c.name);
    const std::string otherOnly = std::string(c.otherRight) + (c.color == WHITE ? "kq" : "KQ");
    EXPECT_FALSE(castlingAllowed(fromFen(fenWith(c.color, {}, otherOnly)), c));
    // Without its rook at home, the FEN's right is dropped.
    const Board noRook = fromFen(fenWith(c.color, {}, "KQkq", {c.rookFrom}));
    EXPECT_EQ(noRook.castleRights(c.color),
              fromFen(fenWith(c.color, {}, otherOnly)).castleRights(c.color));
    // The rook steps out and back (the other side shuffles its king): only
    // this castling is lost.
    Board b = fromFen(fenWith(c.color, {}));
    const Square out = c.rookFrom + (c.color == WHITE ? 8 : -8);
    const Square otherKing = c.color == WHITE ? E8 : E1;
    const Square otherKingOut = c.color == WHITE ? E7 : E2;
    MoveBackup backup;
    for (const auto& [from, to] : std::vector<std::pair<Square, Square>>{
             {c.rookFrom, out}, {otherKing, otherKingOut}, {out, c.rookFrom}, {otherKingOut, otherKing}})
      b.doMove({from, to, EMPTY}, backup);
    ASSERT_EQ(b.sideToMove(), c.color);
    EXPECT_FALSE(castlingAllowed(b, c));
    EXPECT_EQ(b.castleRights(c.color), noRook.castleRights(c.color));
    EXPECT_BOARD_VALID(b);
  }
}

TEST(Castling, MakeMovesKingAndRookAndUndoRestores) {
  for (const CastlingCase& c : CASES) {
    SCOPED_TRACE(c.name);
    Board b = fromFen(fenWith(c.color, {}));
    const Board before = b;
    MoveBackup backup;
    b.doMove({c.kingFrom, c.kingTo, EMPTY}, backup);
    const Piece king = colorPieces[c.color][KING];
    const Piece rook = colorPieces[c.color][ROOK];
    EXPECT_EQ(backup.castling, &b.castlingOf(c.color, c.side));
    EXPECT_EQ(b.pieceOn(c.kingTo), king);
    EXPECT_EQ(b.pieceOn(c.rookTo), rook);
    EXPECT_EQ(b.pieceOn(c.kingFrom), EMPTY);
    EXPECT_EQ(b.pieceOn(c.rookFrom), EMPTY);
    EXPECT_TRUE(b.hasCastled(c.color));
    EXPECT_FALSE(b.hasCastled(opponentOf(c.color)));
    EXPECT_EQ(b.castleRights(c.color), 0);
    EXPECT_EQ(b.castleRights(opponentOf(c.color)), 3);
    EXPECT_BOARD_VALID(b);
    b.undoMove(backup);
    EXPECT_TRUE(sameBoard(b, before));
  }
}
