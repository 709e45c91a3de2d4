#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "base/Clock.h"
#include "core/AttackTests.h"
#include "core/Board.h"
#include "core/Move.h"
#include "eval/Evaluator.h"
#include "search/EvalCache.h"
#include "search/MoveOrdering.h"
#include "search/MovePicker.h"
#include "search/PrincipalVariation.h"
#include "search/RootMoves.h"
#include "search/Score.h"
#include "search/SearchContext.h"
#include "search/Strength.h"
#include "search/TimeControl.h"

// A search never makes more plies (moves and null moves) than the board keeps
// free in its key history.
static_assert(MAX_PLY + 1 <= MAX_SEARCH_PLY_RESERVE);

// Makes the move and keeps it when it is legal; a move that leaves the
// mover's king attacked is taken back at once. Only a move from `tested`
// (squaresNeedingLegalityTest) is asked; any other is legal as
// generated. Always inlined: the node searches then compile as if they
// spelled it out.
[[gnu::always_inline]] inline bool makeLegalMove(Board& board, const Move& move, MoveBackup& backup,
                                                 Bitboard tested = ~Bitboard{0}) {
  board.doMove(move, backup);
  if (((tested >> move.from) & 1) == 0 || !isLastMoveIllegal(board)) return true;
  board.undoMove(backup);
  return false;
}

// Resets a line to empty with every record EMPTY_MOVE (the root lines).
void clearLine(PrincipalVariation& line);
// The same moves, as many.
bool sameLineAs(const PrincipalVariation& a, const PrincipalVariation& b);

// The two kinds of node below the root, fixed at compile time.
enum class NodeKind { PV, ZERO_WINDOW };

struct ExtensionReduction {
  int32_t extension;
  int32_t reduction;
  bool reduced;
};

// What a finished search found: the move it reported, its score and the
// nodes it searched.
struct SearchResult {
  Move bestMove;
  int32_t score;
  uint64_t nodes;
};

// The search object: one per "go", on the search thread's stack.
class SimplePVSearch {
 public:
  explicit SimplePVSearch(const SearchContext& context);
  SimplePVSearch(const SimplePVSearch&) = delete;
  SimplePVSearch& operator=(const SimplePVSearch&) = delete;

  // Takes the depth and time a "go" allows.
  void setLimits(const SearchLimits& limits) { timeKeeper.setLimits(limits); }
  // Copies the position handed over, deepens, reports, then ends the search.
  SearchResult search();

 private:
  // The tests' view inside: the steps of a search one by one, the node
  // counter, and the killers and history.
  friend struct SearchProbe;

  // The steps of a search.
  int32_t iterativeDeepening(Board& board);
  int32_t pvSearch(Board& board, int32_t alpha, int32_t beta, int32_t depth, int32_t ply,
                   PrincipalVariation& line);
  int32_t zwSearch(Board& board, int32_t alpha, int32_t beta, int32_t depth, int32_t ply,
                   PrincipalVariation& line, bool allowNull);
  int32_t qSearch(Board& board, int32_t alpha, int32_t beta, int32_t qdepth, int32_t ply,
                  PrincipalVariation& line);
  ExtensionReduction extensionAndReduction(const Board& board, const Move& move, MoveType type,
                                           const MoveBackup& backup, int32_t depth, int32_t quietCount,
                                           bool inCheck, int32_t ply) const;
  void reportIteration(const PrincipalVariation& line, const Move& best, int32_t score, int64_t ms,
                       int32_t hashfull, int32_t depth) const;
  // The same for several lines, best first, each with its index.
  void reportLines(Board& board, const int32_t* order, int32_t count, int64_t ms, int32_t hashfull,
                   int32_t depth) const;
  // A record with the search's figures so far filled in.
  SearchReport figures(int64_t ms, int32_t hashfull) const;
  // One line's record: its score, its moves and, when asked, its odds.
  void fillLine(SearchReport& report, const PrincipalVariation& line, int32_t score) const;
  // Iterative deepening over the best `count` lines (2 or more); true when
  // a stop ended it inside an iteration.
  bool deepenLines(Board& board, int32_t count, int32_t lastDepth);
  static void updatePv(PrincipalVariation& line, const PrincipalVariation& child, const Move& move);
  // The search's poll: a "stop", or a timed search past its deadline.
  bool stopRequested(bool searching) { return !searching || timeKeeper.expired(nodes); }

  // One pass over the root list from position `first` on (the moves no
  // better line has taken); lineScore follows the line's first move.
  int32_t rootSearch(Board& board, uint64_t first, int32_t alpha, int32_t beta, int32_t depth,
                     PrincipalVariation& line, int32_t& lineScore);
  // The one body of both node searches.
  template <NodeKind KIND>
  int32_t nodeSearch(Board& board, int32_t alpha, int32_t beta, int32_t depth, int32_t ply,
                     PrincipalVariation& line, bool allowNull);
  // A beta cut-off: the move becomes a killer and the score a lower bound.
  void storeCutoff(const Board& board, uint64_t key, int32_t score, int32_t depth,
                   const ScoredMove& move, int32_t ply);
  void recordBetterMove(const Board& board, const ScoredMove& move, int32_t depth,
                        PrincipalVariation& line, const PrincipalVariation& child, ScoredMove& best);
  int32_t finishNode(bool anyMove, bool inCheck, uint64_t key, int32_t score, int32_t alpha,
                     int32_t depth, const ScoredMove& best, int32_t ply);
  bool stopRequested() {
#if MORVANE_ONE_THREAD
    timeKeeper.giveTurn(nodes);
#endif
    return stopRequestedInQuiescence();
  }
  // The quiescence search's poll never hands over the turn: its trees are
  // small, and a function that can be switched away from costs the
  // one-threaded build time at every call.
  bool stopRequestedInQuiescence() {
    return stopRequested(searchingFlag->load(std::memory_order_relaxed));
  }
  // The same test with a fresh clock reading, used between iterations.
  bool stopRequestedNow();
  void resetTables();
  void reportBestMove(Board& board);
  // Waits, once the iterations are over, for what a "go infinite" or
  // "go ponder" needs before its "bestmove": "stop", or "ponderhit".
  void holdBestMove();
  // The reply to the best move: the line's second move, else the table's
  // move for the position after it when that move is legal there.
  Move expectedReply(Board& board) const;
  void reportStatistics(int64_t ms, int32_t hashfull) const;
  // A level below full strength plays one of the moves its last accepted
  // iteration scored, and reports that move's score and line.
  void playAtLevel(Board& board, int32_t depth);

  uint64_t nodes = 0;
  // Milliseconds since the search started, as of the last root move.
  int32_t elapsedTime = 0;
  // The first move of the last accepted line, and its root score.
  Move bestMove = EMPTY_MOVE;
  int32_t bestMoveScore = 0;
  TimeKeeper timeKeeper;
  RootMoves rootMoves;
  // The root has no beta cut-off: once a move passed beta it searches the
  // rest with alpha at or above beta, and their nodes get windows that are
  // empty. The checked build allows those, and only those.
  bool rootPassedBeta = false;
  MoveHistory moveHistory;
  Evaluator evaluator;

  // What the search was given when it was built (SearchContext).
  TranspositionTable* hashTable;
  std::atomic<bool>* searchingFlag;
  std::atomic<bool>* reportedFlag;
  const Board* startPosition;
  int64_t goCpuUs;
  int64_t goWallUs;
  int64_t* bestMoveWallUs;
  const MoveList* rootMoveFilter;
  PonderSignal* ponderSignal;
  ReportSink reports;
  // The reply the last accepted line expects (its second move), if any.
  Move ponderMove = EMPTY_MOVE;
  // Where the lines of a search for several go (nullptr: one line only),
  // and how many it holds.
  PrincipalVariation* lineStore;
  int32_t lineCapacity;
  // Each line's root score in the last three iterations, by rank.
  int32_t lineScores[MAX_MULTI_PV][3];
  // The root position's material, which the win/draw/loss odds depend on.
  int32_t rootMaterial = 0;
  EvalCache evalCache;
  // The level the search plays at (inactive: full strength), the game's seed,
  // and the root moves the running and the last accepted iteration scored.
  StrengthSetting strengthSetting;
  StrengthLevel level;
  StrengthCandidates scored;
  StrengthCandidates accepted;
  int32_t acceptedDepth = 0;
};

// What a search thread's stack must hold: the search object, the root's
// frames (the driver, the root search, the report lines) and one node frame
// per ply up to MAX_PLY, plus the quiescence frame that a node at its
// horizon calls at its own ply and the mate test of a fifty-move node. Every
// frame is a move picker, a line and a few kilobytes of locals; the search
// stack test measures the real frames against this.
inline constexpr size_t NODE_FRAME_BYTES = sizeof(MovePicker) + sizeof(PrincipalVariation) + 4096;
inline constexpr size_t ROOT_FRAMES_BYTES = 96 * 1024;
// The sanitizers give every frame red zones and bookkeeping.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr size_t SANITIZER_FRAME_FACTOR = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr size_t SANITIZER_FRAME_FACTOR = 4;
#else
inline constexpr size_t SANITIZER_FRAME_FACTOR = 1;
#endif
#else
inline constexpr size_t SANITIZER_FRAME_FACTOR = 1;
#endif
inline constexpr size_t SEARCH_STACK_NEED =
    sizeof(SimplePVSearch) +
    SANITIZER_FRAME_FACTOR * (ROOT_FRAMES_BYTES + (MAX_PLY + 3) * NODE_FRAME_BYTES);
// The stack a search thread is started with: twice the need, so a frame that
// grows never reaches the guard page. Where the address space cannot give it,
// the agent starts the thread with SEARCH_STACK_NEED.
inline constexpr size_t SEARCH_STACK_BYTES = 2 * SEARCH_STACK_NEED;
