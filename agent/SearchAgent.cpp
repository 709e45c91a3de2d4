#include "agent/SearchAgent.h"

#include <algorithm>
#include <atomic>
#include <iterator>

#include "base/Clock.h"
#include "base/Output.h"
#include "core/Exchange.h"
#include "core/MoveGen.h"
#include "core/Perft.h"
#include "eval/PieceSquare.h"
#include "search/BenchPositions.h"
#include "search/SimplePVSearch.h"

namespace {
// The preparation only asks the system for pages.
constexpr size_t PREPARATION_STACK_BYTES = size_t{256} << 10;

// A legal move chosen without searching, for a "go" that cannot get a search
// thread: the best capture by exchange, else the quiet move the placement
// tables like best; EMPTY_MOVE when there is no legal move.
Move moveWithoutSearch(Board board) {
  MoveList list;
  const Color side = board.sideToMove();
  if (isInCheck(board, side)) generateEvasions(board, side, list);
  else generateAllMoves(board, side, list);
  // Captures that do not lose material first, then quiet moves, then the rest.
  constexpr int32_t CAPTURE_TIER = 100000;
  Move best = EMPTY_MOVE;
  int32_t bestScore = INT32_MIN;
  MoveBackup backup;
  for (uint64_t i = 0; i < list.size; ++i) {
    const Move& m = list.moves[i];
    const Piece piece = board.pieceOn(m.from);
    int32_t score = pieceSquareValue(piece, m.to, board.moveCounter()) -
                    pieceSquareValue(piece, m.from, board.moveCounter());
    if (m.promotionPiece != EMPTY) score += PIECE_VALUE[m.promotionPiece];
    if (pieceColor[board.pieceOn(m.to)] == opponentOf(side)) {
      const int32_t gain = staticExchange(board, m);
      score = gain >= 0 ? CAPTURE_TIER + gain : gain - CAPTURE_TIER;
    }
    if (score <= bestScore) continue;
    board.doMove(m, backup);
    const bool legal = !isLastMoveIllegal(board);
    board.undoMove(backup);
    if (!legal) continue;
    best = m;
    bestScore = score;
  }
  return best;
}

// The bench's searches, run on a thread of their own as every search is.
struct BenchJob {
  TranspositionTable* table;
  BenchRun* run;
};

void* benchThreadMain(void* arg) {
  BenchJob& job = *static_cast<BenchJob*>(arg);
  for (size_t i = 0; i < std::size(BENCH_POSITIONS); ++i) {
    const BenchPosition& p = BENCH_POSITIONS[i];
    job.table->clear();
    Board position;
    position.loadFromFen(p.fen);
    std::atomic<bool> searching{true};
    SearchContext context;
    context.table = job.table;
    context.searching = &searching;
    context.position = &position;
    // The reports are made as in any search and dropped: "bench" prints its
    // own lines, none a GUI would read as a search's.
    context.reports = {[](const SearchReport&, void*) {}, nullptr};
    SimplePVSearch search(context);
    search.setLimits({.untimed = true, .maxDepth = p.depth});
    const int64_t start = wallClockUs();
    const SearchResult result = search.search();
    job.run->searchUs += wallClockUs() - start;
    job.run->positions[i] = {result.nodes, result.bestMove};
  }
  return nullptr;
}

}  // namespace

SearchAgent& SearchAgent::getInstance() {
  static SearchAgent instance;
  return instance;
}

SearchAgent::SearchAgent() { createHashTable(); }

// A new table is already empty: its pages are zero until the search writes.
// Failing here, at start-up, ends the program.
void SearchAgent::createHashTable() { hashTable = std::make_unique<TranspositionTable>(hashSize); }

// The search works on its own copy taken at "go", so the position may change
// while a search runs without waiting for it. A FEN that is no FEN, or whose
// position no game can reach, is refused: the search would play on a board
// without the rules' guarantees (a king to take, material whose moves do not
// fit a move list).
bool SearchAgent::setPosition(const std::string& fen) {
  Board loaded;
  std::string refusal = loaded.loadFromFen(fen);
  if (refusal.empty()) refusal = loaded.impossibleMaterial();
  if (!refusal.empty()) {
    writeErrorLine("FEN refused: " + refusal + "; the position is unchanged.");
    return false;
  }
  board = loaded;
  return true;
}
void SearchAgent::setPositionByMoves(const std::string& moves) { board.applyMoves(moves); }
void SearchAgent::playMoves(const std::string& moves) { board.playMoves(moves); }
void SearchAgent::setInitialPosition() { board.setInitialPosition(); }

// GUIs send "isready" before their first "go", after a "Hash" change and
// after "ucinewgame": what the preparation has not yet done of the table's
// memory is paid for here, outside any clock. A running search is not
// waited for.
void SearchAgent::prepareForSearch() {
  if (searching.load() && !reported.load()) return;
  waitForSearch();
  hashTable->makeResident();
}

// Bots and scripts send "go" without "isready", often right after start-up:
// the preparation runs until then, from the banner on, where no clock runs.
void SearchAgent::prepareInBackground() {
  if (threadAlive || hashTable == nullptr || hashTable->isResident()) return;
  preparing.store(true);
  // Failing, the table is made resident at the next "isready" instead, or
  // faulted in by the searches.
  threadAlive =
      startThread(slotThread, PREPARATION_STACK_BYTES, &SearchAgent::preparationThreadMain, this);
}

void* SearchAgent::preparationThreadMain(void* arg) {
  static_cast<SearchAgent*>(arg)->prepareTable();
  return nullptr;
}

// A piece takes a fraction of a millisecond (a few where the host backs the
// memory lazily), which is all a "go" waits for it.
void SearchAgent::prepareTable() {
  while (preparing.load(std::memory_order_relaxed) && hashTable->prepareNextPiece()) {
  }
}

// A search that has already written its "bestmove" is finishing: wait for it
// and accept the new "go" instead of refusing it. The search starts at once
// on a table not yet resident; its first touch of a page costs that page's
// fault, and its slots read the same either way.
void SearchAgent::startSearch() {
  if (searching.load() && !reported.load()) {
    writeLine("Search in progress...");
    return;
  }
  // The wait for the slot (a search thread ending, or the piece of the
  // preparation under way) is not the search's to pay for: a piece of table
  // memory the host has yet to back can take a few milliseconds, as much as
  // a whole budget on a short clock.
  waitForSearch();
  goCpuUs = processTimeUs();
  goWallUs = wallClockUs();
  searchBoard = board;
  learnClockLag();
  limitsAtStart = limitsForGo();
  strengthAtStart = {limitStrength ? strengthElo : 0, gameSeed(gameNumber)};
  searchMovesAtStart = go.searchMoves;
  ponderSignal.state.store(go.ponder ? PONDERING : PONDER_NONE);
  reported.store(false);
  searching.store(true);
  hashTable->setWrites(0);
  preparing.store(!hashTable->isResident());

  // A comfortable stack first; where the address space is short, the least
  // the deepest search needs.
  threadAlive = startThread(slotThread, SEARCH_STACK_BYTES, &SearchAgent::searchThreadMain, this) ||
                startThread(slotThread, SEARCH_STACK_NEED, &SearchAgent::searchThreadMain, this);
  if (!threadAlive) answerWithoutThread();
}

// The GUI still gets a legal move (or "(none)" when there is none), and the
// reason goes where an operator looks.
void SearchAgent::answerWithoutThread() {
  writeErrorLine("Could not start a search thread: the move is chosen without searching.");
  const Move move = moveWithoutSearch(searchBoard);
  lastClockSearch.bestMoveWallUs = wallClockUs();
  reported.store(true);
  SearchReport report;
  report.kind = ReportKind::BEST_MOVE;
  report.move = move;
  report.position = &searchBoard;
  reportSink(report);
  stopSearch();
}

void* SearchAgent::searchThreadMain(void* arg) {
  SearchAgent& agent = *static_cast<SearchAgent*>(arg);
  {
    SimplePVSearch search(agent.searchContext());
    search.setLimits(agent.limitsAtStart);
    search.search();
  }
  // After "bestmove", while the opponent thinks.
  agent.prepareTable();
  return nullptr;
}

// The time rule reads the clock and "movetime" less the overhead.
SearchLimits SearchAgent::limitsForGo() const {
  const bool white = searchBoard.sideToMove() == WHITE;
  const GoClock clock =
      reserveOverhead({white ? go.whiteTime : go.blackTime,
                       white ? go.whiteIncrement : go.blackIncrement, go.movesToGo, go.moveTime},
                      moveOverhead);
  SearchLimits limits = searchLimitsFor(go.mode, go.depth, clock, clockLag.estimate());
  if (go.hasMoveTime && go.mode == TIME_CONTROL)
    limits.searchTime = std::min(limits.searchTime, searchLimitsFor(MOVE_TIME, 0, clock).searchTime);
  if (go.hasDepth) limits.maxDepth = go.depth;
  limits.nodes = go.nodes;
  limits.mate = go.mate;
  limits.ponder = go.ponder;
  limits.namePonderMove = ponderOption;
  limits.multiPv = lineStore != nullptr ? multiPv : 1;
  limits.showWdl = showWdl;
  return limits;
}

void SearchAgent::setMultiPv(int64_t lines) {
  multiPv = static_cast<int32_t>(std::clamp<int64_t>(lines, MULTI_PV_OPTION.min, MULTI_PV_OPTION.max));
  if (multiPv > 1 && lineStore == nullptr)
    lineStore = std::make_unique<PrincipalVariation[]>(MAX_MULTI_PV);
}

void SearchAgent::learnClockLag() {
  const bool white = searchBoard.sideToMove() == WHITE;
  const int64_t time = white ? go.whiteTime : go.blackTime;
  const int64_t increment = white ? go.whiteIncrement : go.blackIncrement;
  const LastClockSearch& last = lastClockSearch;
  // A ponder counts from its "ponderhit" (ponderHit moves the start there);
  // one ended by "stop" is no clock search (stopSearch forgets it).
  const bool clockSearch = go.mode == TIME_CONTROL;
  if (clockSearch && last.valid && last.bestMoveWallUs != 0 && last.side == searchBoard.sideToMove() &&
      searchBoard.moveCounter() == last.moveCounter + 2) {
    clockLag.observe(last.time, last.increment, time, (last.bestMoveWallUs - last.goWallUs) / 1000);
  }
  lastClockSearch = {
      clockSearch, searchBoard.sideToMove(), searchBoard.moveCounter(), time, increment, goWallUs, 0};
}

SearchContext SearchAgent::searchContext() {
  const SearchContext context{hashTable.get(),
                              &searching,
                              &reported,
                              &searchBoard,
                              goCpuUs,
                              goWallUs,
                              &lastClockSearch.bestMoveWallUs,
                              &searchMovesAtStart,
                              &ponderSignal,
                              reportSink,
                              lineStore.get(),
                              lineStore != nullptr ? MAX_MULTI_PV : 0,
                              strengthAtStart};
  goCpuUs = goWallUs = 0;
  return context;
}

// Also what the search thread does when it ends, so the one flag means both
// "a search runs" and "it may go on".
// A pondering search waiting for its "ponderhit" is woken as well.
void SearchAgent::stopSearch() {
  endSearch(searching);
  int32_t pondering = PONDERING;
  if (ponderSignal.state.compare_exchange_strong(pondering, PONDER_NONE)) {
    ponderSignal.state.notify_all();
    // The guess was wrong: that search's time says nothing of the clock.
    lastClockSearch.valid = false;
  }
}

void SearchAgent::ponderHit() {
  if (!searching.load() || ponderSignal.state.load() != PONDERING) return;
  ponderSignal.hitCpuUs = processTimeUs();
  ponderSignal.hitWallUs = wallClockUs();
  // The GUI's clock for this move runs from here, and so does the search's.
  lastClockSearch.goWallUs = ponderSignal.hitWallUs;
  ponderSignal.state.store(PONDER_HIT, std::memory_order_release);
  ponderSignal.state.notify_all();
}

void SearchAgent::waitForSearch() {
  preparing.store(false);
  if (!threadAlive) return;
  joinThread(slotThread);
  threadAlive = false;
}

// Table changes stop a running search first: the search thread holds the
// table without a lock.
void SearchAgent::newGame() {
  stopSearch();
  waitForSearch();
  board.setInitialPosition();
  hashTable->clear();
  ++gameNumber;
  // A new game's clock owes nothing to the last one's lag.
  clockLag.reset();
  lastClockSearch.valid = false;
  go = GoLimits{};
  perftDepth = DEFAULT_PERFT_DEPTH;
  prepareInBackground();
}

// The new table is taken before the old one goes, so a size the system
// cannot give leaves the engine playing on with the table it had.
bool SearchAgent::resizeHashTable(int64_t megabytes) {
  stopSearch();
  waitForSearch();
  // A size outside the announced range (0 for a value that is no number)
  // takes the nearest one in it.
  const int64_t size = std::clamp(megabytes, int64_t{HASH_OPTION.min}, MAX_HASH_MB);
  std::unique_ptr<TranspositionTable> fresh = TranspositionTable::tryCreate(size);
  const bool created = fresh != nullptr;
  if (created) {
    hashTable = std::move(fresh);
    hashSize = size;
  } else {
    reportTableAllocationFailure();
  }
  prepareInBackground();
  return created;
}

void SearchAgent::clearHashTable() {
  stopSearch();
  waitForSearch();
  hashTable->clear();
  prepareInBackground();
}

void SearchAgent::shutdown() {
  stopSearch();
  waitForSearch();
  hashTable.reset();
}

void SearchAgent::doPerft() {
  if (searching.load() && !reported.load()) {
    writeLine("Search in progress...");
    return;
  }
  waitForSearch();
  writeLine("info Executing perft...");
  const int64_t start = processTimeMs();
  const uint64_t count = perft(board, perftDepth);
  // A count of depth 0 or below is the position itself, with no timing to report.
  if (perftDepth > 0) {
    writeLine("Node count: " + std::to_string(count));
    writeLine("Time: " + std::to_string(processTimeMs() - start));
  }
  writeLine("info Finished perft: " + std::to_string(count));
  // Stopped for the count, whose time is the whole process's processor time.
  prepareInBackground();
}

BenchRun SearchAgent::runBench() {
  BenchRun run;
  if (searching.load() && !reported.load()) {
    writeLine("Search in progress...");
    return run;
  }
  waitForSearch();
  // A plain pointer: see BenchRun.
  TranspositionTable* benchTable = TranspositionTable::tryCreate(BENCH_HASH_MB).release();
  if (benchTable == nullptr) {
    reportTableAllocationFailure();
    prepareInBackground();
    return run;
  }
  // In memory before the clock starts, as after "isready".
  benchTable->makeResident();
  BenchJob job{benchTable, &run};
  ThreadHandle thread;
  run.ran = startThread(thread, SEARCH_STACK_BYTES, &benchThreadMain, &job) ||
            startThread(thread, SEARCH_STACK_NEED, &benchThreadMain, &job);
  if (run.ran) joinThread(thread);
  else writeErrorLine("Could not start a search thread: no bench was run.");
  delete benchTable;
  prepareInBackground();
  return run;
}
