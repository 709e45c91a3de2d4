// Lines a confused or hostile client might send. After each one the engine
// must answer "isready", keep running and still play a legal move.
#include <gtest/gtest.h>

#include <algorithm>

#include "agent/SearchAgent.h"
#include "core/Board.h"
#include "core/MoveGen.h"
#include "e2e/EngineProcess.h"
#include "uci/Uci.h"

namespace {
// The legal moves of the position the engine holds after these commands,
// computed in-process by the same handlers.
std::vector<std::string> legalMovesAfter(const std::vector<std::string>& commands) {
  // Both instances are shared between calls, so the board a call starts from is the one the
  // previous call left.
  Uci& uci = Uci::getInstance();
  for (const auto& command : commands) {
    // Each line goes through setLine, but only "position" and "ucinewgame" are carried out. A "go"
    // passed in here would start no search in the test process.
    const std::string_view name = commandName(uci.setLine(command));
    if (name == "position" || name == "ucinewgame") uci.execute();
  }
  Board& board = SearchAgent::getInstance().board;
  std::vector<std::string> moves;
  MoveList it;
  generateAllMoves(board, board.sideToMove(), it);
  for (uint64_t i = 0; i < it.size; ++i) {
    const Move& m = it.moves[i];
    MoveBackup backup;
    // A generated move can still be illegal, and that is tested with the move on the board, so the
    // check sits between doMove and undoMove. Undoing each move restores the position the rest of
    // the list was generated for.
    board.doMove(m, backup);
    if (!isLastMoveIllegal(board)) moves.push_back(moveText(m));
    board.undoMove(backup);
  }
  return moves;
}

// Each copy is followed by a space, the last one included: manyTokens(2, "e2e4") gives "e2e4 e2e4
// ". A token may hold several words, so 500 copies of a four-move shuffle make 2000 moves.
std::string manyTokens(int n, const std::string& token) {
  std::string s;
  for (int i = 0; i < n; ++i) s += token + " ";
  return s;
}

// The two entries with a NUL inside pass their lengths, 18 and 11; without them the string would
// end at the NUL and the rest would not be sent. Entries that start with "position" also get a
// move check in the test below.
const std::vector<std::string> HOSTILE = {
    "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1",
    "position fen rnbqkbnrrnbqkbnr/pppppppppp/8/8/8/8/PPPPPPPPPPPPPPPPPPPPPP/RNBQKBNRRNBQKBNR w KQkq - 0 1",
    "position fen 8/8/8/8/8/8/8/8 w - - 0 1",
    "position fen 4k3/8/8/8/8/8/8/4K2K w - - 0 1",
    "position fen 4k3/8/8/8/8/8/8/K3K3 b - - 0 1",
    "position fen P3k2P/8/8/8/8/8/8/p3K2p w - - 0 1",
    "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
    "position fen 4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1",
    "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq z9 0 1",
    "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 1",
    "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 5000 5000",
    "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -7 -9",
    "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 99999999999 99999999999",
    "position fen",
    "position fen ",
    "position fen moves e2e4",
    "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves",
    "position startpos moves " + manyTokens(2000, "e2e4"),
    "position startpos moves " + manyTokens(500, "g1f3 g8f6 f3g1 f6g8"),
    "position startpos moves e9e4",
    "position startpos moves a",
    "position startpos moves e7e8x",
    "position startpos moves e2e5 e1e2 d8d1",
    "position startpos moves e2e4 e2e4 e2e4",
    "position startpos moves z1z2 i9i9 @@@@ 0000",
    "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 e1g1 g8f6 b5c6 d7c6 f3e5 f6e4 d1e2 d8d5 e2e4",
    "position fen QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQk w - - 0 1",
    "position fen k7/8/8/8/8/8/8/QQQQQQQK w - - 0 1",
    "position fen 7k/P7/8/8/8/8/8/7K w - - 0 1 moves a7a8",
    std::string(10000, 'x'),
    "position startpos moves " + std::string(10000, 'e'),
    std::string("position st\0artpos", 18),
    std::string("go de\0pth 2", 11),
    "go depth -1",
    "go depth 0",
    "go movetime -5",
    "go movetime 0",
    "go wtime -100 btime -100",
    "go wtime 0 btime 0 winc 0 binc 0",
    "go wtime 100 btime 100 movestogo 0",
    "go wtime 100 btime 100 movestogo -3",
    "go wtime 99999999999 btime 99999999999",
    "go depth 2147483647",
    "setoption name Hash value 999999999999",
    "setoption name Hash value -2147483648",
    "setoption name Threads value -1",
    "setoption name value",
    "setoption name Clear Hash value 12",
    "perft -1",
    "ucinewgame extra words",
    "isready now",
    "\t\t\t",
    "\r",
};
}  // namespace

// One engine takes all the lines in order, so each line meets whatever state the earlier ones left
// behind.
TEST(HostileInput, EveryLineLeavesAWorkingEngine) {
  StartedEngine engine;
  for (const std::string& line : HOSTILE) {
    // Keeps the 10000-character entries from flooding a failure message; the engine still gets the
    // full line.
    const std::string shown = line.substr(0, 60);
    engine.send(line);
    // Searches started by the line itself are stopped before the next check.
    engine.send("stop");
    engine.send("isready");
    // readUntil also returns on a timeout or at the end of output, with the lines read so far, so
    // a non-empty result is not enough and the last line is checked too.
    auto lines = engine.readUntil("readyok", 60000);
    ASSERT_FALSE(lines.empty()) << "no answer after [" << shown << "]";
    ASSERT_EQ(lines.back(), "readyok") << "after [" << shown << "]";
    ASSERT_TRUE(engine.alive()) << shown;

    if (line.rfind("position", 0) == 0) {
      // The expected moves come from running the same line through the handlers in this process,
      // so no entry needs an expected position written beside it.
      const auto legal = legalMovesAfter({line});
      const std::string move = engine.bestmove("go depth 3");
      if (legal.empty()) {
        EXPECT_EQ(move, "(none)") << shown;
      } else {
        EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end())
            << "bestmove " << move << " after [" << shown << "]";
      }
    }
  }
  // After the whole table, the same process must still take an ordinary game and find a reply for
  // Black.
  const auto legal = legalMovesAfter({"position startpos moves e2e4"});
  engine.send("position startpos moves e2e4");
  const std::string move = engine.bestmove("go depth 4");
  EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << move;
}

TEST(HostileInput, LongGameStaysInsideTheHistory) {
  // 1504 plies of knight shuffles: no capture, no pawn move.
  std::string moves;
  // Eight plies bring two knights of each side out and home again. 1504 is 188 full cycles, which
  // is why the start position and its 20 moves (16 by pawns, 4 by knights) come back below; a new
  // count must stay a multiple of 8.
  const char* cycle[] = {"g1f3", "g8f6", "b1c3", "b8c6", "f3g1", "f6g8", "c3b1", "c6b8"};
  for (int ply = 0; ply < 1504; ++ply) moves += std::string(cycle[ply % 8]) + " ";
  const std::string line = "position startpos moves " + moves;
  const auto legal = legalMovesAfter({line});
  ASSERT_EQ(legal.size(), 20u);  // back at the start position, white to move
  StartedEngine engine;
  engine.send(line);
  const std::string move = engine.bestmove("go depth 6", 120000);
  EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << move;
  engine.send("isready");
  // The line right after "bestmove" must be "readyok" itself, since readLine skips nothing. On a
  // timeout it returns no value, which also fails the comparison.
  EXPECT_EQ(engine.readLine(), "readyok");
}
