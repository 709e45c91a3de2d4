#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/BoardProbe.h"
#include "common/TestBoards.h"
#include "core/Move.h"
#include "core/MoveGen.h"
#include "eval/Evaluator.h"

namespace {

// FEN texts of the suite, without the perft counts after the first ';'.
std::vector<std::string> suiteFens() {
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/perft_suite.epd");
  std::vector<std::string> fens;
  for (std::string line; std::getline(in, line);) {
    const std::string fen = line.substr(0, line.find(';'));
    if (fen.find_first_not_of(' ') != std::string::npos) fens.push_back(fen);
  }
  return fens;
}

// Calls visit on every position reached after `depth` legal plies.
void walk(Board& board, int depth, const std::function<void(const Board&)>& visit) {
  if (depth == 0) {
    visit(board);
    return;
  }
  MoveList moves;
  generateAllMoves(board, board.sideToMove(), moves);
  for (uint64_t i = 0; i < moves.size; ++i) {
    MoveBackup backup;
    board.doMove(moves.moves[i], backup);
    if (!isLastMoveIllegal(board)) walk(board, depth - 1, visit);
    board.undoMove(backup);
  }
}

// The colour-mirrored position: ranks flipped, colours swapped, and every
// colour-indexed field exchanged. The key is left alone: evaluation never reads it.
Board mirrored(const Board& board) {
  Board m = board;
  for (Bitboard& b : BoardProbe::pieceBitboard(m)) b = 0;
  BoardProbe::colorBitboard(m)[WHITE] = BoardProbe::colorBitboard(m)[BLACK] = 0;
  for (Piece& p : BoardProbe::squares(m)) p = EMPTY;
  for (Square sq = A1; sq <= H8; ++sq) {
    const Piece piece = board.pieceOn(sq);
    if (piece == EMPTY) continue;
    const Color color = opponentOf(pieceColor[piece]);
    const Piece swapped = colorPieces[color][pieceType[piece]];
    const Square target = flipRank(sq);
    BoardProbe::squares(m)[target] = swapped;
    BoardProbe::pieceBitboard(m)[swapped] |= squareBit[target];
    BoardProbe::colorBitboard(m)[color] |= squareBit[target];
  }
  BoardProbe::sideToMove(m) = opponentOf(board.sideToMove());
  BoardProbe::castleRights(m)[WHITE] = board.castleRights(BLACK);
  BoardProbe::castleRights(m)[BLACK] = board.castleRights(WHITE);
  BoardProbe::hasCastled(m)[WHITE] = board.hasCastled(BLACK);
  BoardProbe::hasCastled(m)[BLACK] = board.hasCastled(WHITE);
  BoardProbe::enPassant(m) =
      board.enPassant() == SQUARE_NONE ? SQUARE_NONE : flipRank(board.enPassant());
  return m;
}

// Placement of one colour's rooks: the one term whose rows are not mirrors.
int rookPlacement(const Board& board, Color color) {
  const Piece rook = colorPieces[color][ROOK];
  int score = 0;
  for (Bitboard b = board.pieces(rook); b; b &= b - 1) {
    score += pieceSquareValue(rook, bitScanForward(b), board.moveCounter());
  }
  return score;
}

int rookPlacementDifference(const Board& board) {
  return rookPlacement(board, board.sideToMove()) - rookPlacement(board, opponentOf(board.sideToMove()));
}

// A rook on d1, e1, d8 or e8 is where the two rook rows disagree.
bool hasAsymmetricRook(const Board& board) {
  const Bitboard squares = squareBit[D1] | squareBit[E1] | squareBit[D8] | squareBit[E8];
  return ((board.pieces(WHITE_ROOK) | board.pieces(BLACK_ROOK)) & squares) != 0;
}

// First broken property of one position, or an empty text.
std::string checkPosition(const Evaluator& eval, const Board& board) {
  std::ostringstream out;
  const int score = eval.evaluate(board);

  Board flipped = board;
  BoardProbe::sideToMove(flipped) = opponentOf(flipped.sideToMove());
  if (eval.evaluate(flipped) != -score) out << "side flip: evaluate ";
  if (eval.quickEvaluate(flipped) != -eval.quickEvaluate(board)) out << "side flip: quick ";

  const Board m = mirrored(board);
  for (Color c = WHITE; c <= BLACK; ++c) {
    const Color mc = opponentOf(c);
    if (eval.materialScore(board, c) != eval.materialScore(m, mc)) out << "material ";
    if (eval.pawnStructureScore(board, c) != eval.pawnStructureScore(m, mc)) out << "pawns ";
    if (eval.castlingBonus(board, c) != eval.castlingBonus(m, mc)) out << "castling ";
    if (eval.bishopPairScore(board, c) != eval.bishopPairScore(m, mc)) out << "bishops ";
    if (eval.activityScore(board, c) != eval.activityScore(m, mc)) out << "activity ";
    if (eval.pieceSquareScore(board, c) - rookPlacement(board, c) !=
        eval.pieceSquareScore(m, mc) - rookPlacement(m, mc)) {
      out << "placement ";
    }
  }
  if (score - rookPlacementDifference(board) != eval.evaluate(m) - rookPlacementDifference(m)) {
    out << "evaluate without rooks ";
  }
  if (!hasAsymmetricRook(board) && score != eval.evaluate(m)) out << "evaluate ";
  return out.str();
}

// Over every position two legal plies from each suite position: flipping only
// the side to move negates the score, and the colour mirror keeps every term
// except the rook placement.
TEST(EvaluationSymmetry, DepthTwoFromSuite) {
  const std::vector<std::string> fens = suiteFens();
  ASSERT_FALSE(fens.empty());
  const Evaluator eval;
  std::string firstFailure;
  uint64_t positions = 0;
  uint64_t rookBreaks = 0;
  for (const std::string& fen : fens) {
    Board board = fromFen(fen);
    walk(board, 2, [&](const Board& leaf) {
      ++positions;
      if (hasAsymmetricRook(leaf) &&
          eval.pieceSquareScore(leaf, WHITE) + eval.pieceSquareScore(leaf, BLACK) !=
              eval.pieceSquareScore(mirrored(leaf), WHITE) +
                  eval.pieceSquareScore(mirrored(leaf), BLACK)) {
        ++rookBreaks;
      }
      if (!firstFailure.empty()) return;
      const std::string problem = checkPosition(eval, leaf);
      if (!problem.empty()) firstFailure = fen + " (+2 plies): " + problem;
    });
  }
  EXPECT_EQ(firstFailure, "");
  EXPECT_GT(positions, 0u);
  // The rook rows really do break the mirror somewhere in the suite.
  EXPECT_GT(rookBreaks, 0u);
}

// A white rook on e1 is worth 0 while the mirrored black rook on e8 is worth 5.
TEST(EvaluationSymmetry, RookRowsBreakTheMirror) {
  const Evaluator eval;
  const Board board = fromFen("k7/8/8/8/8/8/8/4R2K w - - 0 0");
  const Board m = mirrored(board);
  EXPECT_EQ(eval.pieceSquareScore(board, WHITE), 0 + 20);  // rook e1 0, king h1 20
  EXPECT_EQ(eval.pieceSquareScore(m, BLACK), 5 + 20);      // rook e8 5, king h8 20
  EXPECT_EQ(eval.evaluate(m) - eval.evaluate(board), 5);
}

}  // namespace
