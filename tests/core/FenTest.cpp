/*
 * Checks how Board reads a FEN string, mostly through tables of input and expected result, with a
 * new Board for each row. Loading works on two levels: the board is filled from whatever can be
 * read, and a text comes back that names the reason for a refusal, empty when the FEN is accepted.
 * Some tests therefore ignore the text and look at the fields the board ended up with, while one
 * compares the text itself and another asks the board about its material. Refused input is also
 * run through EXPECT_BOARD_VALID, since it must still leave a consistent board. The final test
 * covers the printed board.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Output.h"
#include "common/TestBoards.h"
#include "core/Board.h"
#include "core/BoardInvariants.h"

TEST(Fen, StartPosition) {
  // A default-constructed Board already holds the start position; no FEN is loaded here.
  Board b;
  for (Square s = A2; s <= H2; ++s) EXPECT_EQ(b.pieceOn(s), WHITE_PAWN);
  EXPECT_EQ(b.pieceOn(E1), WHITE_KING);
  EXPECT_EQ(b.pieceOn(D8), BLACK_QUEEN);
  EXPECT_EQ(b.castleRights(WHITE), 3);
  EXPECT_EQ(b.castleRights(BLACK), 3);
  EXPECT_EQ(b.enPassant(), SQUARE_NONE);
  EXPECT_EQ(b.sideToMove(), WHITE);
  EXPECT_EQ(b.fiftyMoveCounter(), 0);
  EXPECT_EQ(b.moveCounter(), 1);
  // The counter starts at 1, and the key of the current position is stored under that same index.
  EXPECT_EQ(b.keyHistory(1), b.getKey());
  EXPECT_BOARD_VALID(b);
}

TEST(Fen, FieldsAsWritten) {
  struct Case {
    const char* fen;
    // Rights are a bit mask: 1 for king side, 2 for queen side, so "Qk" gives white 2 and black 1.
    // enPassant is the square of the pawn that made the double step, not the square written in the
    // FEN: e3 with black to move becomes E4.
    int32_t side, white, black, enPassant, fifty, counter;
  };
  // A missing side field and an 'x' both read as black, and missing counters read as 0, so "- 7"
  // gives 7 and 0. Text after the sixth field has no effect: with "moves e2e4" appended it is
  // still white's turn.
  const Case cases[] = {
      {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", BLACK, 3, 3, E4, 0, 1},
      // No black pawn can take: the same position as without the field.
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", BLACK, 3, 3, SQUARE_NONE, 0, 1},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4", WHITE, 3, 3, SQUARE_NONE,
       0, 1},
      {"8/8/8/8/8/8/8/K6k", BLACK, 0, 0, SQUARE_NONE, 0, 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Qk - 3 17", WHITE, 2, 1, SQUARE_NONE, 3, 17},
      // Refused (K after Q), read letter by letter all the same.
      {"r3k2r/8/8/8/8/8/8/R3K2R w QK - 0 1", WHITE, 3, 0, SQUARE_NONE, 0, 1},
      {"r3k2r/8/8/8/8/8/8/R3K2R x KQkq - 7", BLACK, 3, 3, SQUARE_NONE, 7, 0},
      // An empty half-move field: the rest " 12 40" gives the full-move number.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -   12 40", WHITE, 3, 3, SQUARE_NONE, 0, 12},
  };
  for (const Case& c : cases) {
    Board b;
    // The returned text is dropped on purpose: rows such as "QK" or side 'x' are refused, yet
    // their fields must still come out as listed.
    b.loadFromFen(c.fen);
    EXPECT_EQ(b.sideToMove(), c.side) << c.fen;
    EXPECT_EQ(b.castleRights(WHITE), c.white) << c.fen;
    EXPECT_EQ(b.castleRights(BLACK), c.black) << c.fen;
    EXPECT_EQ(b.enPassant(), c.enPassant) << c.fen;
    EXPECT_EQ(b.fiftyMoveCounter(), c.fifty) << c.fen;
    EXPECT_EQ(b.moveCounter(), c.counter) << c.fen;
    // The key must be stored under whatever number the FEN gave, index 17 for the row ending "3
    // 17".
    EXPECT_EQ(b.keyHistory(b.moveCounter()), b.getKey()) << c.fen;
    EXPECT_BOARD_VALID(b) << c.fen;
  }
}

// Hostile FENs: the board stays consistent and every guard holds.
TEST(Fen, MalformedInputStaysConsistent) {
  struct Case {
    // Both counters are clamped instead of wrapping: fifty to 0..1000 and counter to 0..512. So
    // 5000 and 10000 become 1000 and 512, -5 and -9 become 0, and 99999999999, too big for 32
    // bits, still ends at the upper limit.
    std::string fen;
    int32_t white, black, enPassant, fifty, counter, pieces;
  };
  // Placement must stop at 64 squares however long the text is. In the row with a doubled first
  // rank, 16 pieces fill ranks 8 and 7, the black pawns land on rank 6, four empty ranks follow
  // and the white pawns take rank 1: 32 pieces, with the last group left out. Likewise 10000
  // queens give 64 pieces.
  const std::vector<Case> cases = {
      {"", 0, 0, SQUARE_NONE, 0, 0, 0},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/RNBQKBNR w KQkq - 0 1", 3, 3, SQUARE_NONE, 0, 1, 32},
      {"rnbqkbnrrnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", 0, 0, SQUARE_NONE, 0, 1, 32},
      {"99999999/99999999/k w - - 0 1", 0, 0, SQUARE_NONE, 0, 1, 0},
      {"4k3/8/8/8/8/8/8/4K3 w - - 5000 10000", 0, 0, SQUARE_NONE, 1000, 512, 2},
      {"4k3/8/8/8/8/8/8/4K3 w - - -5 -9", 0, 0, SQUARE_NONE, 0, 0, 2},
      {"4k3/8/8/8/8/8/8/4K3 w - - 99999999999 99999999999", 0, 0, SQUARE_NONE, 1000, 512, 2},
      {"4k3/8/8/8/8/8/8/4K3 w - e6 0 1", 0, 0, SQUARE_NONE, 0, 1, 2},
      {"4k3/8/8/4p3/8/8/8/4K3 w - e3 0 1", 0, 0, SQUARE_NONE, 0, 1, 3},
      {"4k3/8/8/4pP2/8/8/8/4K3 w - e6 0 1", 0, 0, E5, 0, 1, 4},
      {"4k3/8/4n3/4p3/8/8/8/4K3 w - e6 0 1", 0, 0, SQUARE_NONE, 0, 1, 4},
      {"4k3/8/8/4P3/8/8/8/4K3 w - e6 0 1", 0, 0, SQUARE_NONE, 0, 1, 3},
      {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", 0, 0, E4, 0, 1, 4},
      {"4k3/8/8/8/4P3/8/8/4K3 b - z9 0 1", 0, 0, SQUARE_NONE, 0, 1, 3},
      {"4k3/8/8/8/4P3/8/8/4K3 b - e", 0, 0, SQUARE_NONE, 0, 0, 3},
      {"r3k2r/8/8/8/8/8/8/R3K2R", 0, 0, SQUARE_NONE, 0, 0, 6},
      {"r3k2r/8/8/8/8/8/4K3/R6R w KQkq - 0 1", 0, 3, SQUARE_NONE, 0, 1, 6},
      {"1r2k2r/8/8/8/8/8/8/R3K1N1 w KQkq - 0 1", 2, 3, SQUARE_NONE, 0, 1, 6},
      {"r3k2r/8/8/8/8/8/8/R3K2N w KQkq - 0 1", 2, 3, SQUARE_NONE, 0, 1, 6},
      {"8/8/8/8/8/8/8/8 w KQkq - 0 1", 0, 0, SQUARE_NONE, 0, 1, 0},
      {"KKKKKKKK/pppppppp/8/8/8/8/PPPPPPPP/kkkkkkkk w - - 0 1", 0, 0, SQUARE_NONE, 0, 1, 32},
      {"xyz!/@#$%/ w - - 0 1", 0, 0, SQUARE_NONE, 0, 1, 0},
      {std::string(10000, 'Q') + " w - - 0 1", 0, 0, SQUARE_NONE, 0, 1, 64},
      {std::string(10000, '9') + " w - - 0 1", 0, 0, SQUARE_NONE, 0, 1, 0},
  };
  for (const Case& c : cases) {
    Board b;
    b.loadFromFen(c.fen);
    // Two rows hold more than 10000 characters, so failure messages show just the start.
    const std::string label = c.fen.substr(0, 60);
    // A right survives only if king and rook support it. With the white king on e2 white drops to
    // 0 while black keeps 3; a black rook on b8 instead of a8 still carries the queen-side right.
    EXPECT_EQ(b.castleRights(WHITE), c.white) << label;
    EXPECT_EQ(b.castleRights(BLACK), c.black) << label;
    // The square is kept only when an enemy pawn stands ready to take. A black pawn on e5 with
    // field e6 gives SQUARE_NONE; adding a white pawn on f5 gives E5.
    EXPECT_EQ(b.enPassant(), c.enPassant) << label;
    EXPECT_EQ(b.fiftyMoveCounter(), c.fifty) << label;
    EXPECT_EQ(b.moveCounter(), c.counter) << label;
    EXPECT_EQ(popCount(b.occupancy(WHITE) | b.occupancy(BLACK)), c.pieces) << label;
    EXPECT_BOARD_VALID(b) << label;
  }
}

// Material no game reaches, and the limit each board hits first; the
// boards at the limits, odd ones included, stay acceptable.
TEST(Fen, ImpossibleMaterialNamesTheLimit) {
  // Promoted pieces are those beyond one queen and two each of rooks, bishops and knights; missing
  // pawns are 8 minus the pawns on the board. Four rooks with seven pawns make 2 promoted against
  // 1 missing. The total is tested before that: the 17-piece black army also has a third knight
  // with no pawn missing, but the message names the 17.
  const std::pair<const char*, std::string> cases[] = {
      // 26 queens and a king: perft 1 once printed 256 of its 260 moves.
      {"kpQQQQQQ/ppQ4Q/QQ5Q/Q6Q/Q6Q/Q6Q/Q6Q/QQQQKQQQ w - - 0 1", "white has more than 16 pieces (27)"},
      {"rnbqkbnr/pppppppp/n7/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       "black has more than 16 pieces (17)"},
      {"4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1", "white has more than 8 pawns (9)"},
      {"4k3/pppppppp/p7/8/8/8/8/4K3 b - - 0 1", "black has more than 8 pawns (9)"},
      {"QQ2k3/8/8/8/8/8/PPPPPPPP/4K3 w - - 0 1",
       "white has more promoted pieces (1) than missing pawns (0)"},
      {"4k3/8/8/8/8/8/PPPPPPP1/RRRRK3 w - - 0 1",
       "white has more promoted pieces (2) than missing pawns (1)"},
      {"bbb1k3/nnn5/8/8/8/8/ppppppp1/4K3 b - - 0 1",
       "black has more promoted pieces (2) than missing pawns (1)"},
      {"qqqqkqqq/qqq5/8/8/8/8/8/4K3 w - - 0 1",
       "black has more promoted pieces (9) than missing pawns (8)"},
      // Possible, at the limits: a whole army, all pawns promoted (the
      // richest known position, 218 moves), every missing pawn promoted.
      {START_FEN, ""},
      {"3Q4/1Q4Q1/4Q3/2Q4R/Q4Q2/3Q4/1Q4Rp/1K1BBNNk w - - 0 1", ""},
      {"QQQQQQQQ/4k3/8/8/8/8/8/Q3K3 w - - 0 1", ""},
      {"rrrnnnbb/4k3/pppp4/8/8/8/8/4K3 b - - 0 1", ""},
      // Odd but countable boards are not this check's business.
      {"4k3/8/8/8/8/8/8/4K2K w - - 0 1", ""},
      {"8/8/8/8/8/8/8/8 w - - 0 1", ""},
      {"P3k2P/8/8/8/8/8/8/p3K2p w - - 0 1", ""},
  };
  for (const auto& [fen, expected] : cases) {
    Board b;
    // The loader's own verdict is ignored, because boards with two kings or with pawns on the last
    // rank are refused there but pass the material check.
    b.loadFromFen(fen);
    EXPECT_EQ(b.impossibleMaterial(), expected) << fen;
  }
}

// What the engine refuses, each reason once or more, and odd positions the
// rules can reach, which it takes. The board is set up either way.
TEST(Fen, RefusalNamesWhatTheRulesCannotReach) {
  // An empty second string means accepted. When several fields are bad, one is named: "-7 -9"
  // reports '-7'. An en-passant square needs the right side to move, the stepped pawn in front of
  // it and an empty origin behind it, so e6 is refused while a black pawn still stands on e7.
  const std::pair<std::string, std::string> cases[] = {
      {"garbage", "fewer than four fields (placement, side, castling, en passant)"},
      {"", "fewer than four fields (placement, side, castling, en passant)"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
       "fewer than four fields (placement, side, castling, en passant)"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 x", "more than six fields"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",
       "placement is not eight ranks of eight squares"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1",
       "placement is not eight ranks of eight squares"},
      {"rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       "placement is not eight ranks of eight squares"},
      {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "placement character '9'"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1", "placement character 'X'"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "side to move 'x'"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w QK - 0 1", "castling field 'QK'"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkqK - 0 1", "castling field 'KQkqK'"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq z9 0 1", "en-passant field 'z9'"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -7 -9", "move counter '-7'"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 one", "move counter 'one'"},
      {"4k3/8/8/8/8/8/8/4K2K w - - 0 1", "white has 2 kings"},
      {"8/8/8/8/8/8/8/8 w - - 0 1", "white has 0 kings"},
      {"4k2k/8/8/8/8/8/8/4K3 w - - 0 1", "black has 2 kings"},
      {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "a pawn on a8"},
      {"4k3/8/8/8/8/8/8/4K2p b - - 0 1", "a pawn on h1"},
      {"4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1", "the side not to move (black) is in check"},
      {"4k3/8/8/8/8/8/8/4K2r b - - 0 1", "the side not to move (white) is in check"},
      {"4k3/8/8/8/8/8/8/4K3 w K - 0 1",
       "castling right white king side without king on e1 and rook on h1"},
      // K and Q take the outermost rook on the king's rank, wherever the
      // king stands: only without one is the right refused.
      {"r3k2r/8/8/8/8/8/4K3/R6R w KQkq - 0 1",
       "castling right white king side without king on e1 and rook on h1"},
      {"r3kb1r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", ""},
      {"r3k1r1/8/8/8/8/8/8/R3K2R w KQkq - 0 1", ""},
      {"4k3/8/8/8/8/8/8/4KRN1 w K - 0 1", ""},
      {"r3k3/8/8/8/8/8/8/R3K2R w KQkqh - 0 1", "castling field 'KQkqh'"},
      {"4k3/8/8/8/8/8/8/R3K2R w G - 0 1",
       "castling right white G without king on the first rank and rook on g1"},
      {"4k3/8/8/8/8/8/8/R3K2R w E - 0 1",
       "castling right white E without king on the first rank and rook on e1"},
      {"4k3/8/8/8/8/8/8/R3K1RR w KG - 0 1", "two castling rights white king side"},
      {"1r2k3/8/8/8/8/8/8/4K3 w b - 0 1", ""},
      {"4k3/8/8/8/8/8/8/4K3 w Bb - 0 1",
       "castling right white B without king on the first rank and rook on b1"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 1",
       "no double step can have made the en-passant square e6"},
      {"4k3/4p3/8/4pP2/8/8/8/4K3 w - e6 0 1", "no double step can have made the en-passant square e6"},
      {"4k3/8/8/8/3pP3/8/8/4K3 w - e3 0 1", "no double step can have made the en-passant square e3"},
      {"4k3/8/8/4pP2/8/8/8/4K3 w - e5 0 1", "no double step can have made the en-passant square e5"},
      // Odd but reachable.
      {START_FEN, ""},
      {"4k3/8/8/8/8/8/8/4K3 w - -", ""},  // the counters may be left out
      {"rnbqkbnr/pppppppp/44/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", ""},
      {"4r1k1/8/8/8/1b6/8/8/4K3 w - - 0 1", ""},  // double check, after Be7-b4
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", ""},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", ""},
      {"4k3/8/8/K2pP2r/8/8/8/8 w - d6 0 1", ""},      // the capture is illegal; the square possible
      {"k7/pp6/8/8/8/8/Q6K/QQQQQQQQ b - - 0 1", ""},  // nine queens
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", ""},         // stalemate
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 0", ""},
      {"4k3/8/8/8/8/8/8/4K3 w - - 99999999999 99999999999", ""},  // clamped
  };
  for (const auto& [fen, expected] : cases) {
    Board b;
    EXPECT_EQ(b.loadFromFen(fen), expected) << fen;
    EXPECT_BOARD_VALID(b) << fen;
  }
  // A legal en-passant capture is kept, an illegal one is not a capture.
  EXPECT_EQ(fromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1").enPassant(), D5);
  // Taking on d6 would remove both pawns from the fifth rank and open the rook on h5 to the king
  // on a5. The FEN is accepted, but no en-passant square is stored.
  EXPECT_EQ(fromFen("4k3/8/8/K2pP2r/8/8/8/8 w - d6 0 1").enPassant(), SQUARE_NONE);
}

// Ranks come in text order from the eighth down, but each is read from its right end, so squares
// are filled from h8 down to a1.
TEST(Fen, PlacementReadsRanksRightToLeft) {
  Board b;
  b.loadFromFen("k7/8/8/8/8/8/8/7K w - - 0 1");
  EXPECT_EQ(b.pieceOn(A8), BLACK_KING);
  EXPECT_EQ(b.pieceOn(H1), WHITE_KING);
  // A short rank shifts every later square.
  b.loadFromFen("k6/8/8/8/8/8/8/7K w - - 0 1");
  // "k6" covers seven squares: the six blanks take h8 to c8 and the king lands on b8.
  EXPECT_EQ(b.pieceOn(B8), BLACK_KING);
  // Seven squares plus six full ranks use 55, so the next one is 63 - 55 = 8, which is a2. The K
  // is read first in "7K" and takes it.
  EXPECT_EQ(b.pieceOn(A2), WHITE_KING);
}

TEST(Fen, PrintBoard) {
  std::string out;
  // Engine output goes into the local string until the call with nullptr, which has to come before
  // the string is examined.
  captureOutput(&out);
  Board b;
  b.printBoard();
  captureOutput(nullptr);
  std::vector<std::string> lines;
  size_t start = 0;
  // Only text ended by a newline becomes a line, so the count of 18 also proves that the file
  // letters end with one.
  for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(out.substr(start, nl - start));
  // An assertion that stops the test, because the checks below index up to 17.
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[0], std::string(34, '_'));
  // Each rank takes two lines, so rank r is at index 17 - 2r: 1 for rank 8, 5 for rank 6, 15 for
  // rank 1.
  EXPECT_EQ(lines[1], "8| r | n | b | q | k | b | n | r |");
  EXPECT_EQ(lines[5], "6|   |   |   |   |   |   |   |   |");
  EXPECT_EQ(lines[15], "1| R | N | B | Q | K | B | N | R |");
  EXPECT_EQ(lines[16], std::string(34, '_'));
  EXPECT_EQ(lines[17], "    a   b   c   d   e   f   g   h ");
}
