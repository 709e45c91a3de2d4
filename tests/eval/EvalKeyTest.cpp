#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/TestBoards.h"
#include "eval/EvalKey.h"
#include "eval/Evaluator.h"

namespace {

// The six fields of a FEN text.
std::vector<std::string> fields(const std::string& fen) {
  std::istringstream in(fen);
  std::vector<std::string> out;
  for (std::string field; in >> field;) out.push_back(field);
  return out;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : " ") + part;
  return out;
}

// The FEN with field `index` replaced.
std::string setField(const std::string& fen, size_t index, const std::string& value) {
  std::vector<std::string> parts = fields(fen);
  parts[index] = value;
  return joined(parts);
}
// The same, or nothing when the field already holds `value`.
std::string changeField(const std::string& fen, size_t index, const std::string& value) {
  return fields(fen)[index] == value ? "" : setField(fen, index, value);
}

// Two boards that differ in one thing a board holds, and what it is.
struct Pair {
  std::string changed;
  Board a;
  Board b;
};

// Boards of every kind: rights and none, an en-passant square, middle game
// and end game, counters early and past the blend.
const char* const BASES[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 b - - 3 10",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/8/4k3/8/2P5/8/5K2/8 b - - 12 60",
};

// Every thing a board holds, each changed alone: the FEN's fields, a piece
// taken off, and what only moves give a board (who castled, the game's
// history, null moves on the board).
std::vector<Pair> pairs() {
  std::vector<Pair> out;
  const auto add = [&](const std::string& changed, const std::string& fen, const std::string& other) {
    if (!other.empty()) out.push_back({changed, fromFen(fen), fromFen(other)});
  };
  for (const std::string fen : BASES) {
    const std::vector<std::string> f = fields(fen);
    // (An en-passant square goes with the side that may take it.)
    add("side to move", fen, setField(setField(fen, 3, "-"), 1, f[1] == "w" ? "b" : "w"));
    add("castling rights", fen, changeField(fen, 2, "-"));
    add("en-passant square", fen, changeField(fen, 3, "-"));
    add("half-move clock", fen, setField(fen, 4, f[4] == "57" ? "3" : "57"));
    add("move counter", fen, setField(fen, 5, std::to_string(std::stoi(f[5]) + 7)));
    // A knight or a pawn less (the first one in the placement).
    std::string placement = f[0];
    const size_t piece = placement.find_first_of("Nnp");
    if (piece != std::string::npos) {
      placement[piece] = '1';
      add("pieces", fen, setField(fen, 0, placement));
    }
    // Two null moves: the same position two plies on, with null moves behind it.
    Board nulled = fromFen(fen);
    MoveBackup first;
    MoveBackup second;
    nulled.doNullMove(first);
    nulled.doNullMove(second);
    const std::string twoOn = setField(setField(fen, 3, "-"), 5, std::to_string(std::stoi(f[5]) + 2));
    const Board counted = fromFen(twoOn);
    out.push_back({"null moves on the board", nulled, counted});
  }
  // The same pieces, rights and counters, castled or walked there.
  Board castled = fromFen("r3k2r/pppq1ppp/2n1bn2/3pp3/3PP3/2N1BN2/PPPQ1PPP/R3K2R w KQkq - 0 9");
  MoveBackup backup;
  castled.doMove(Move{E1, G1, EMPTY}, backup);
  out.push_back({"who has castled", castled,
                 fromFen("r3k2r/pppq1ppp/2n1bn2/3pp3/3PP3/2N1BN2/PPPQ1PPP/R4RK1 b kq - 1 10")});
  // The start position again after four knight moves, or set up afresh.
  out.push_back({"the game's history", fromMoves("g1f3 g8f6 f3g1 f6g8"),
                 fromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 4 5")});
  return out;
}

// Whatever a term reads must be in the key: two boards that score differently
// never share one. Each pair changes one thing a board holds, so a term that
// reads something the key leaves out (the half-move clock, the history, null
// moves) fails here on its pair.
TEST(EvalKey, CoversEverythingTheEvaluationReads) {
  const Evaluator eval;
  std::set<std::string> changesTheScore;
  for (const Pair& p : pairs()) {
    SCOPED_TRACE(p.changed);
    if (eval.evaluate(p.a) == eval.evaluate(p.b)) continue;
    changesTheScore.insert(p.changed);
    EXPECT_NE(evalKey(p.a), evalKey(p.b)) << "the score changes with this and the key does not";
  }
  // The pairs reach each thing the evaluation reads today.
  for (const char* read : {"side to move", "move counter", "pieces", "who has castled"})
    EXPECT_TRUE(changesTheScore.count(read)) << read;
}

// The pairs change only what they name: the moves made leave the position
// key as the FEN's, so only the evaluation's own inputs can tell them apart.
TEST(EvalKey, PairsDifferOnlyInWhatTheyName) {
  for (const Pair& p : pairs()) {
    SCOPED_TRACE(p.changed);
    const bool positionDiffers = p.changed == "side to move" || p.changed == "castling rights" ||
                                 p.changed == "en-passant square" || p.changed == "pieces";
    EXPECT_EQ(p.a.getKey() != p.b.getKey(), positionDiffers);
    EXPECT_EQ(p.a.moveCounter() != p.b.moveCounter(), p.changed == "move counter");
  }
}

}  // namespace
