// The command handlers acting on the agent, in-process.
#include <gtest/gtest.h>

#include "agent/SearchAgent.h"
#include "base/Output.h"
#include "uci/Uci.h"

namespace {
struct Handlers : ::testing::Test {
  void SetUp() override {
    captureOutput(&out);
    uci.clearOptions();
    uci.setOptions(defaultOptions());
    run("ucinewgame");
    out.clear();
  }
  void TearDown() override {
    agent.stopSearch();
    agent.waitForSearch();
    captureOutput(nullptr);
    uci.clearOptions();
  }
  void run(const std::string& line) {
    uci.setLine(line);
    uci.execute();
  }
  // Runs a "go" line and ends the search it starts at once.
  void go(const std::string& line) {
    run(line);
    agent.stopSearch();
    agent.waitForSearch();
  }
  Uci& uci = Uci::getInstance();
  SearchAgent& agent = SearchAgent::getInstance();
  std::string out;
};
}  // namespace

// The "go" lines clients send, from the start position with White to move,
// and the search each one starts: its form (which decides the time rule), the
// depth, the budget, and the limits named beside them. A line with one limit
// keeps the form it always had.
TEST_F(Handlers, GoLinesOfClients) {
  struct Case {
    const char* client;
    std::string line;
    SearchMode mode;
    bool untimed, infinite;
    int32_t maxDepth;
    int64_t searchTime;
    uint64_t nodes;
    int32_t mate;
    bool ponder;
    uint64_t rootMoves;  // how many root moves are searched (0: all)
  };
  const int64_t clock60 = timeBudgetFor(TIME_CONTROL, 60000, 1000, 0, 0);
  const int64_t clock300 = timeBudgetFor(TIME_CONTROL, 300000, 0, 40, 0);
  const Case cases[] = {
      // The forms with one limit.
      {"", "go", FIXED_DEPTH, true, false, 1, 0, 0, 0, false, 0},
      {"", "go depth 6", FIXED_DEPTH, true, false, 6, 0, 0, 0, false, 0},
      {"", "go btime 1000", FIXED_DEPTH, true, false, 1, 0, 0, 0, false, 0},
      {"", "go movestogo 10", MOVES_TO_GO, true, false, 5, 0, 0, 0, false, 0},
      {"", "go wtime 60000 btime 60000", TIME_CONTROL, false, false, 80, 2400, 0, 0, false, 0},
      {"", "go binc 7 btime 9 winc 1000 wtime 60000", TIME_CONTROL, false, false, 80, clock60, 0, 0,
       false, 0},
      {"", "go infinite", INFINITE_SEARCH, true, true, 80, 0, 0, 0, false, 0},
      // python-chess: Limit(white_clock=60, ..., white_inc=1), Limit(depth=10) with
      // root_moves, Limit(nodes=), Limit(mate=), Limit(time=1, depth=20), play(ponder=True)
      // after a move, analysis() without a limit and root_moves=[] ("0000").
      {"python-chess", "go wtime 60000 btime 60000 winc 1000 binc 1000", TIME_CONTROL, false, false, 80,
       clock60, 0, 0, false, 0},
      {"python-chess", "go depth 10 searchmoves e2e4 d2d4", FIXED_DEPTH, true, false, 10, 0, 0, 0, false,
       2},
      {"python-chess", "go nodes 100000", FIXED_DEPTH, true, false, 80, 0, 100000, 0, false, 0},
      {"python-chess", "go mate 3", FIXED_DEPTH, true, false, 80, 0, 0, 3, false, 0},
      {"python-chess", "go depth 20 movetime 1000", MOVE_TIME, false, false, 20, 1000, 0, 0, false, 0},
      {"python-chess", "go ponder wtime 60000 btime 60000 winc 1000 binc 1000", TIME_CONTROL, false,
       false, 80, clock60, 0, 0, true, 0},
      {"python-chess", "go infinite searchmoves g1f3", INFINITE_SEARCH, true, true, 80, 0, 0, 0, false,
       1},
      {"python-chess", "go searchmoves 0000", SEARCH_MOVES, true, false, 5, 0, 0, 0, false, 0},
      // lichess-bot plays through python-chess: clock lines, and ponder ones.
      {"lichess-bot", "go wtime 180000 btime 180000 winc 0 binc 0", TIME_CONTROL, false, false, 80,
       timeBudgetFor(TIME_CONTROL, 180000, 0, 0, 0), 0, 0, false, 0},
      // cutechess: "go [ponder] (infinite | movetime | clock [movestogo]) [depth] [nodes]".
      {"cutechess", "go wtime 300000 btime 300000 movestogo 40", TIME_CONTROL, false, false, 80,
       clock300, 0, 0, false, 0},
      {"cutechess", "go wtime 60000 btime 60000 winc 1000 binc 1000 depth 8", TIME_CONTROL, false, false,
       8, clock60, 0, 0, false, 0},
      {"cutechess", "go movetime 500 nodes 20000", MOVE_TIME, false, false, 80, 500, 20000, 0, false, 0},
      {"cutechess", "go depth 12", FIXED_DEPTH, true, false, 12, 0, 0, 0, false, 0},
      {"cutechess", "go ponder movetime 500", MOVE_TIME, false, false, 80, 500, 0, 0, true, 0},
      // Nibbler: infinite, movetime or nodes, each with searchmoves.
      {"Nibbler", "go infinite searchmoves e2e4 d2d4", INFINITE_SEARCH, true, true, 80, 0, 0, 0, false,
       2},
      {"Nibbler", "go nodes 5000 searchmoves e2e4", FIXED_DEPTH, true, false, 80, 0, 5000, 0, false, 1},
      {"Nibbler", "go movetime 300", MOVE_TIME, false, false, 80, 300, 0, 0, false, 0},
      // en-croissant: depth, movetime, nodes, infinite, or both clocks with both increments.
      {"en-croissant", "go wtime 60000 btime 60000 winc 1000 binc 1000", TIME_CONTROL, false, false, 80,
       clock60, 0, 0, false, 0},
      {"en-croissant", "go nodes 1000000", FIXED_DEPTH, true, false, 80, 0, 1000000, 0, false, 0},
      // Several limits where a single keyword used to decide alone.
      {"", "go depth 5 wtime 100", TIME_CONTROL, false, false, 5,
       timeBudgetFor(TIME_CONTROL, 100, 0, 0, 0), 0, 0, false, 0},
      {"", "go infinite depth 6", INFINITE_SEARCH, true, true, 6, 0, 0, 0, false, 0},
      {"", "go wtime 60000 btime 60000 movetime 700", TIME_CONTROL, false, false, 80, 700, 0, 0, false,
       0},
      {"", "go wtime 60000 infinite", INFINITE_SEARCH, true, true, 80, 0, 0, 0, false, 0},
      {"", "go ponder", FIXED_DEPTH, true, false, 1, 0, 0, 0, true, 0},
      {"", "go searchmoves e2e4 e2e4 e2e5 e7e5 depth 3", FIXED_DEPTH, true, false, 3, 0, 0, 0, false, 1},
      {"", "go nodes 0 mate -2", FIXED_DEPTH, true, false, 80, 0, 1, 1, false, 0},
      {"", "go depth depth 7 nodes", FIXED_DEPTH, true, false, 0, 0, 1, 0, false, 0},
  };
  for (const Case& c : cases) {
    out.clear();
    go(c.line);
    const std::string what = std::string(c.client) + ": " + c.line;
    const SearchLimits& limits = agent.limitsAtStart;
    EXPECT_EQ(agent.go.mode, c.mode) << what;
    EXPECT_EQ(limits.untimed, c.untimed) << what;
    EXPECT_EQ(limits.infinite, c.infinite) << what;
    EXPECT_EQ(limits.maxDepth, c.maxDepth) << what;
    EXPECT_EQ(limits.searchTime, c.searchTime) << what;
    EXPECT_EQ(limits.nodes, c.nodes) << what;
    EXPECT_EQ(limits.mate, c.mate) << what;
    EXPECT_EQ(limits.ponder, c.ponder) << what;
    EXPECT_EQ(agent.searchMovesAtStart.size, c.rootMoves) << what;
    // Only a list without a legal move says so.
    EXPECT_EQ(out.find("info string") != std::string::npos, c.line == "go searchmoves 0000")
        << what << "\n"
        << out;
    EXPECT_NE(out.find("bestmove "), std::string::npos) << what;
  }
  run("ucinewgame");
  EXPECT_EQ(agent.go.mode, TIME_CONTROL);
}

// Move Overhead comes off the clock, once for this move and once for each
// move the budget counts on after it, and once off "movetime", before the
// time rule reads them; 0 is the rule unchanged, and a clock below the
// reserve is no time.
TEST_F(Handlers, MoveOverheadShortensTheBudget) {
  const auto clock = [](int64_t ms) { return timeBudgetFor(TIME_CONTROL, ms, 0, 0, 0); };
  const std::pair<std::string, std::vector<int64_t>> cases[] = {
      // 60000 keeps 26 overheads back (its divisor is 25).
      {"go wtime 60000 btime 60000", {2400, clock(60000 - 2600), 0}},
      {"go wtime 60000 btime 60000 movestogo 9", {60000 / 9, (60000 - 1000) / 9, (60000 - 50000) / 9}},
      {"go movetime 1000", {1000, 900, 0}},
      // A second's sudden death at 100 ms a move: every move at once.
      {"go wtime 1000 btime 1000", {clock(1000), 0, 0}},
      {"go wtime 80 btime 80", {clock(80), 0, 0}},
  };
  const int overheads[] = {0, 100, 5000};
  for (const auto& [line, budgets] : cases) {
    for (size_t i = 0; i < 3; ++i) {
      run("setoption name Move Overhead value " + std::to_string(overheads[i]));
      go(line);
      EXPECT_EQ(agent.limitsAtStart.searchTime, budgets[i]) << line << " overhead " << overheads[i];
    }
  }
  run("setoption name Move Overhead value 99999");
  EXPECT_EQ(agent.moveOverhead, 5000);
  run("setoption name Move Overhead value -3");
  EXPECT_EQ(agent.moveOverhead, 0);
}

namespace {
// Whether the table has this many slots, as its fill estimate sees them: as
// many stores as slots read as 1 - 1/e of a large table, and as another
// fraction of any other size.
bool holdsSlots(TranspositionTable& table, uint64_t slots) {
  table.setWrites(slots);
  const bool holds = table.hashFull() == TranspositionTable::hashFullOf(slots, slots);
  table.setWrites(0);
  return holds;
}
}  // namespace

TEST_F(Handlers, HashOptionRebuildsTheTable) {
  const std::pair<std::string, size_t> cases[] = {
      {"setoption name Hash value 64", 2097152},
      {"setoption name Hash value abc", 32768},  // no number: 0, so the 1 MB minimum
      {"setoption name Hash value 0", 32768},
      {"setoption name Hash value 1", 32768},
      {"setoption name Hash", 32768},
      {"setoption name Hash value -5", 32768},  // negative counts as the 1 MB minimum
      {"setoption name Hash value 3", 65536},
      {"setoption name hash value 64", 65536},  // other letter case: nothing happens
      {"setoption name Hash value 256", 8388608},
  };
  for (const auto& [line, slots] : cases) {
    const TranspositionTable* before = agent.hashTable.get();
    run(line);
    // Every "Hash" line builds a new table of the size the agent keeps.
    EXPECT_EQ(agent.hashTable.get() != before, line.find("name Hash") != std::string::npos) << line;
    EXPECT_EQ(TranspositionTable::entryCountFor(agent.hashSize), slots) << line;
    EXPECT_TRUE(holdsSlots(*agent.hashTable, slots)) << line;
  }
  EXPECT_EQ(uci.getOption("Hash").getValue(), "256");
  EXPECT_EQ(agent.hashSize, 256);
  EXPECT_TRUE(out.empty()) << out;
}

TEST_F(Handlers, ClearHashAndThreads) {
  agent.hashTable->store(42, 7, 3, EXACT, NO_SCORED_MOVE, 0);
  ASSERT_NE(agent.hashTable->probe(42), nullptr);
  run("setoption name Clear Hash");
  EXPECT_EQ(agent.hashTable->probe(42), nullptr);
  EXPECT_EQ(uci.getOption("Clear Hash").getValue(), "");
  const TranspositionTable* before = agent.hashTable.get();
  run("setoption name Threads value 3");
  EXPECT_EQ(uci.getOption("Threads").getValue(), "3");
  EXPECT_EQ(agent.hashTable.get(), before);
  agent.hashTable->store(42, 7, 3, EXACT, NO_SCORED_MOVE, 0);
  run("ucinewgame");
  EXPECT_EQ(agent.hashTable->probe(42), nullptr);
  EXPECT_TRUE(out.empty()) << out;
}

TEST_F(Handlers, PositionForms) {
  run("position startpos moves e2e4 e7e5");
  EXPECT_EQ(agent.board.pieceOn(E4), WHITE_PAWN);
  EXPECT_EQ(agent.board.sideToMove(), WHITE);
  const uint64_t key = agent.board.getKey();
  for (const std::string line : {"position", "position foo", "position fen", "position  fen"}) {
    run(line);
    EXPECT_EQ(agent.board.getKey(), key) << line;
  }
  run("position fen 8/8/8/8/8/8/8/K6k w - - 0 1 moves a1a2");
  EXPECT_EQ(agent.board.pieceOn(A2), WHITE_KING);
  EXPECT_EQ(agent.board.sideToMove(), BLACK);
  run("position startpos");
  EXPECT_EQ(agent.board.pieceOn(E2), WHITE_PAWN);
  run("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4");
  EXPECT_EQ(agent.board.pieceOn(E4), WHITE_PAWN);
}

TEST_F(Handlers, SecondGoAndPerftDuringASearchAreRefused) {
  run("go infinite");
  run("go depth 3");
  run("perft 4");
  EXPECT_EQ(agent.perftDepth, 4);  // the refused perft still stored its depth
  agent.stopSearch();
  agent.waitForSearch();
  EXPECT_NE(out.find("Search in progress...\nSearch in progress...\n"), std::string::npos) << out;
  out.clear();
  run("perft 2");
  EXPECT_EQ(out.substr(0, 24), "info Executing perft...\n");
  EXPECT_NE(out.find("Node count: 400\n"), std::string::npos);
  EXPECT_NE(out.find("info Finished perft: 400\n"), std::string::npos);
}

// Numbers beyond their field's range saturate instead of wrapping, and the
// clock values are bounded before the budget is worked out (the sanitizer
// build reports any overflow here).
TEST_F(Handlers, OutOfRangeNumbersSaturate) {
  struct Case {
    std::string line;
    int32_t depth;
    int64_t wtime, btime;
    int32_t movesToGo;
    int64_t moveTime;
    int64_t budget;  // the budget of the search this line starts
  };
  const Case cases[] = {
      {"go depth 2147483648", INT32_MAX, 0, 0, 0, 0, 0},
      {"go depth 4294967297", INT32_MAX, 0, 0, 0, 0, 0},
      {"go depth -4294967297", INT32_MIN, 0, 0, 0, 0, 0},
      {"go wtime -9223372036854775808 btime -9223372036854775809", 5, INT64_MIN, INT64_MIN, 0, 0, 0},
      {"go wtime 99999999999999999999 btime 5 movestogo 4294967297", 5, INT64_MAX, 5, INT32_MAX, 0, 465},
      {"go wtime 1000 btime 1000 movestogo -4294967297", 5, 1000, 1000, INT32_MIN, 0, 52},
      {"go movetime 9223372036854775808", 5, 0, 0, 0, INT64_MAX, 1000000000000},
      {"go movetime -9223372036854775809", 5, 0, 0, 0, INT64_MIN, 0},
  };
  for (const Case& c : cases) {
    out.clear();
    go(c.line);
    EXPECT_EQ(agent.go.depth, c.depth) << c.line;
    EXPECT_EQ(agent.go.whiteTime, c.wtime) << c.line;
    EXPECT_EQ(agent.go.blackTime, c.btime) << c.line;
    EXPECT_EQ(agent.go.movesToGo, c.movesToGo) << c.line;
    EXPECT_EQ(agent.go.moveTime, c.moveTime) << c.line;
    EXPECT_EQ(agent.limitsAtStart.searchTime, c.budget) << c.line;
    // Every one of them searched the start position and named a move.
    EXPECT_NE(out.find("bestmove "), std::string::npos) << c.line;
    EXPECT_EQ(out.find("bestmove (none)"), std::string::npos) << c.line << "\n" << out;
  }
  // The largest table the build can address, not a wrapped-around one-slot table.
  run("setoption name Hash value 4294967296");
  EXPECT_EQ(agent.hashSize, MAX_HASH_MB);
  EXPECT_EQ(TranspositionTable::entryCountFor(agent.hashSize),
            static_cast<uint64_t>(MAX_HASH_MB) * 32768u);
  EXPECT_TRUE(holdsSlots(*agent.hashTable, static_cast<uint64_t>(MAX_HASH_MB) * 32768u));
  run("setoption name Hash value -4294967296");
  EXPECT_EQ(agent.hashSize, 1);
  run("setoption name Hash value 256");
}

// The agent learns the lag from clock searches of one side a move apart: two
// clocks each about 200 ms lower than the engine's own time explains shrink
// the budget; a new game, another side or an unrelated position learn nothing.
TEST_F(Handlers, ClockSearchesLearnTheClocksLag) {
  run("isready");
  const int64_t plain = timeBudgetFor(TIME_CONTROL, 600, 10, 0, 0);
  go("position startpos");
  go("go wtime 1000 btime 1000 winc 10 binc 10");
  go("position startpos moves e2e4 e7e5");
  go("go wtime 800 btime 1000 winc 10 binc 10");
  go("position startpos moves e2e4 e7e5 g1f3 b8c6");
  go("go wtime 600 btime 1000 winc 10 binc 10");
  EXPECT_LT(agent.limitsAtStart.searchTime, plain * 3 / 4);

  run("ucinewgame");
  go("position startpos moves e2e4 e7e5");
  go("go wtime 800 btime 1000 winc 10 binc 10");
  go("position startpos moves e2e4 e7e5 g1f3 b8c6");
  go("go wtime 600 btime 1000 winc 10 binc 10");
  EXPECT_EQ(agent.limitsAtStart.searchTime, plain);

  // Black's clock after White's search, and a position two games away.
  go("position startpos moves e2e4");
  go("go wtime 1000 btime 600 winc 10 binc 10");
  EXPECT_EQ(agent.limitsAtStart.searchTime, plain);
  go("position fen 4k3/8/8/8/8/8/8/4K3 b - - 0 60");
  go("go wtime 1000 btime 600 winc 10 binc 10");
  EXPECT_EQ(agent.limitsAtStart.searchTime, plain);
}

// A ponder search that "ponderhit" turned into the move is a clock search
// from the ponderhit on, and teaches the lag like any other; one ended by
// "stop" (the guess was wrong) teaches nothing.
TEST_F(Handlers, PonderhitSearchesLearnTheLagAndMissesDoNot) {
  run("isready");
  const int64_t plain = timeBudgetFor(TIME_CONTROL, 600, 10, 0, 0);
  const auto hit = [this](const std::string& position, const std::string& line) {
    run(position);
    run(line);
    run("ponderhit");
    agent.waitForSearch();
  };
  hit("position startpos", "go ponder wtime 1000 btime 1000 winc 10 binc 10");
  hit("position startpos moves e2e4 e7e5", "go ponder wtime 800 btime 1000 winc 10 binc 10");
  go("position startpos moves e2e4 e7e5 g1f3 b8c6");
  go("go wtime 600 btime 1000 winc 10 binc 10");
  EXPECT_LT(agent.limitsAtStart.searchTime, plain * 3 / 4);

  run("ucinewgame");
  go("position startpos");
  go("go ponder wtime 1000 btime 1000 winc 10 binc 10");
  go("position startpos moves e2e4 e7e5");
  go("go ponder wtime 800 btime 1000 winc 10 binc 10");
  go("position startpos moves e2e4 e7e5 g1f3 b8c6");
  go("go wtime 600 btime 1000 winc 10 binc 10");
  EXPECT_EQ(agent.limitsAtStart.searchTime, plain);
}
