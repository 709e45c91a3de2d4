#pragma once
#include <atomic>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>

#include "base/Platform.h"
#include "core/Board.h"
#include "search/BenchPositions.h"
#include "search/SearchContext.h"
#include "search/TimeControl.h"

// A number option as the GUI is told of it.
struct SpinOption {
  const char* name;
  int32_t defaultValue;
  int32_t min;
  int32_t max;
};

// The table size in megabytes: announced by the option list, read by the
// "setoption" handler and the agent.
inline constexpr SpinOption HASH_OPTION = {"Hash", 256, 1, 4096};
inline constexpr int64_t DEFAULT_HASH_MB = HASH_OPTION.defaultValue;
// Sizes the "Hash" option may ask for once bounded; a 32-bit process cannot
// address the larger tables, though the same limits are announced.
#if UINTPTR_MAX > 0xFFFFFFFFu
inline constexpr int64_t MAX_HASH_MB = HASH_OPTION.max;
#else
inline constexpr int64_t MAX_HASH_MB = 512;
#endif

// What the last "go" asked for, as the handlers read it. `mode` is the form
// the line takes when it names one limit (the first of: "infinite", a clock,
// "movetime", "depth", "nodes" or "mate", "movestogo" or "searchmoves", none);
// every further limit the line names applies on top of it, and the first one
// reached ends the search.
struct GoLimits {
  SearchMode mode = TIME_CONTROL;
  int64_t whiteTime = 0;
  int64_t whiteIncrement = 0;
  int64_t blackTime = 0;
  int64_t blackIncrement = 0;
  int32_t depth = 5;
  int32_t movesToGo = 0;
  int64_t moveTime = 0;
  // Named on the line besides what `mode` reads.
  bool hasDepth = false;
  bool hasMoveTime = false;
  // 0: not named.
  uint64_t nodes = 0;
  int32_t mate = 0;
  bool infinite = false;
  bool ponder = false;
  // The legal moves "searchmoves" named; empty: every move.
  MoveList searchMoves;
};

// Milliseconds kept back per move for lag the engine cannot see.
inline constexpr SpinOption MOVE_OVERHEAD_OPTION = {"Move Overhead", 0, 0, 5000};
// The best lines a search reports.
inline constexpr SpinOption MULTI_PV_OPTION = {"MultiPV", 1, 1, MAX_MULTI_PV};

// The depth of a "perft" before any names one.
inline constexpr int32_t DEFAULT_PERFT_DEPTH = 5;

// What "bench" found: for each position of the list, in its order, the
// nodes searched and the move chosen; and the wall-clock time of the
// searches alone. `ran` is false when no search thread could be started.
// Trivially destructible, as every local alive where the one-threaded web
// build switches to the search's stack must be: Asyncify cannot unwind a
// frame that calls through an exception handler's landing pad.
struct BenchRun {
  struct Position {
    uint64_t nodes = 0;
    Move best = EMPTY_MOVE;
  };
  Position positions[std::size(BENCH_POSITIONS)];
  int64_t searchUs = 0;
  bool ran = false;
};
static_assert(std::is_trivially_destructible_v<BenchRun>);

// The single owner of the current position, the parameters of the last "go",
// the searching flag, the hash table and the search thread's whole life.
class SearchAgent {
 public:
  static SearchAgent& getInstance();

  void createHashTable();
  // False, with the reason on standard error and the position unchanged,
  // for a FEN whose material no game can reach.
  bool setPosition(const std::string& fen);
  void setPositionByMoves(const std::string& moves);
  void playMoves(const std::string& moves);
  void setInitialPosition();
  // Makes the table ready for a search (its memory resident) unless a search
  // is running; "isready" calls it, and answers only when it returns.
  void prepareForSearch();
  // Starts making the table resident on the search thread's slot, a piece at
  // a time, while no search runs; whatever needs the slot or the table stops
  // it between two pieces. The program entry calls it after the banner.
  void prepareInBackground();
  void startSearch();
  void stopSearch();
  // The move a pondering search guessed was played: its clock starts now.
  // Nothing happens when no search ponders.
  void ponderHit();
  void newGame();
  void doPerft();
  // Searches every bench position (search/BenchPositions.h) to its depth on
  // the search thread's slot, each from an empty table of its own size, and
  // waits for them. The position, the table, the last "go" and what the
  // clock has learnt stay as they were.
  BenchRun runBench();
  // The limits of a search started now: the last "go" read against the
  // clock of the side to move in the position to search.
  SearchLimits limitsForGo() const;
  // What a search built now is given: the table, the flags and the position,
  // and the pending clock readings of the "go", which it takes over.
  SearchContext searchContext();

  // Resizes the table to `megabytes`, bounded into the sizes the engine can
  // address; waits for a running search to stop first. When the new table
  // cannot be had, says so on standard error, keeps the old table and its
  // size and returns false.
  bool resizeHashTable(int64_t megabytes);
  void clearHashTable();
  // Stops a running search, waits for its thread and destroys the table.
  void shutdown();
  // Blocks until no search thread is alive (the search was stopped or ended);
  // a preparation of the table on the slot stops after its current piece.
  void waitForSearch();
  ~SearchAgent() { shutdown(); }

  Board board;
  GoLimits go;
  // Milliseconds kept back from the clock and from "movetime" for what the
  // engine cannot measure (network, GUI); 0 leaves the time rule as it is.
  int64_t moveOverhead = 0;
  // "bestmove" names the expected reply.
  bool ponderOption = false;
  // The best lines each search finds and reports.
  void setMultiPv(int64_t lines);
  int32_t multiPv = 1;
  // Every line carries its win/draw/loss odds.
  bool showWdl = false;
  // "UCI_LimitStrength" and "UCI_Elo": the level the searches play at.
  bool limitStrength = false;
  int32_t strengthElo = STRENGTH_DEFAULT_ELO;
  // Games begun ("ucinewgame") since start-up: each game's level draws its
  // choices from its own seed, so a game replays move for move.
  uint64_t gameNumber = 0;
  // Where the searches' reports go (the front end installs its writer).
  ReportSink reportSink;
  // The depth of the last "perft", apart from the last "go"'s.
  int32_t perftDepth = DEFAULT_PERFT_DEPTH;
  std::atomic<bool> searching{false};
  int64_t hashSize = DEFAULT_HASH_MB;
  std::unique_ptr<TranspositionTable> hashTable;

  // What a search starts from, taken on the command thread before the search
  // thread is started: a refused "go" or a "position" arriving while the new
  // thread starts up cannot change the search it gets.
  Board searchBoard;
  SearchLimits limitsAtStart{};
  StrengthSetting strengthAtStart;
  MoveList searchMovesAtStart;
  PonderSignal ponderSignal;
  // Clock readings taken when the "go" was handled (0: none pending); the
  // search counts its time from them, thread start-up included.
  int64_t goCpuUs = 0;
  int64_t goWallUs = 0;

 private:
  SearchAgent();
  static void* searchThreadMain(void* agent);
  static void* preparationThreadMain(void* agent);
  // Prepares pieces of the table until it is resident or `preparing` is
  // cleared; on the slot's thread only.
  void prepareTable();
  // The reply of a "go" whose thread could not be started.
  void answerWithoutThread();
  // Compares the clock of this "go" with the last clock search of the same
  // side one move earlier, and remembers this one for the next.
  void learnClockLag();

  // Room for the lines of a search for several, made when the option first
  // asks for more than one and kept for good: a search that has it never
  // sees it move.
  std::unique_ptr<PrincipalVariation[]> lineStore;

  // The last clock search, for learning the clock's lag.
  struct LastClockSearch {
    bool valid = false;
    Color side = WHITE;
    int32_t moveCounter = 0;
    int64_t time = 0;
    int64_t increment = 0;
    int64_t goWallUs = 0;
    // Written by that search as it writes "bestmove"; 0 until then.
    int64_t bestMoveWallUs = 0;
  };
  LastClockSearch lastClockSearch;
  ClockLag clockLag;

  // Set by the search just before it writes "bestmove": from then on a new
  // "go" is accepted even though `searching` is still true for a moment.
  std::atomic<bool> reported{false};
  // True while the thread on the slot may go on preparing the table: before a
  // search (from the banner), and after a search's "bestmove". The command
  // thread clears it when it wants the slot or the table.
  std::atomic<bool> preparing{false};
  // The one thread beside the command thread: a search, followed by the
  // preparation, or the preparation alone.
  ThreadHandle slotThread;
  bool threadAlive = false;
};
