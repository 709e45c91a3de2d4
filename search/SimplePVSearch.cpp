#include "search/SimplePVSearch.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "base/Output.h"
#include "search/ReportedLine.h"

namespace {

// Appends text and numbers into a fixed buffer: report lines are built
// without touching the heap.
class LineBuffer {
 public:
  LineBuffer& text(const char* s) {
    const size_t n = std::strlen(s);
    const size_t room = sizeof(buf) - len;
    const size_t take = n < room ? n : room;
    std::memcpy(buf + len, s, take);
    len += take;
    return *this;
  }
  template <typename T>
  LineBuffer& number(T value) {
    auto r = std::to_chars(buf + len, buf + sizeof(buf), value);
    if (r.ec == std::errc()) len = static_cast<size_t>(r.ptr - buf);
    return *this;
  }
  LineBuffer& move(const Move& m) {
    char text6[8];
    const int n = moveToChars(m, text6);
    text6[n] = '\0';
    return text(text6);
  }
  std::string_view view() const { return std::string_view(buf, len); }

 private:
  char buf[1536];
  size_t len = 0;
};

}  // namespace

void clearLine(PrincipalVariation& line) {
  line.length = 0;
  for (Move& m : line.moves) m = EMPTY_MOVE;
}

SimplePVSearch::SimplePVSearch(const SearchContext& context)
    : hashTable(context.table),
      searchingFlag(context.searching),
      reportedFlag(context.reported),
      startPosition(context.position),
      goCpuUs(context.goCpuUs),
      goWallUs(context.goWallUs),
      bestMoveWallUs(context.bestMoveWallUs) {
  resetTables();
}

// The evaluation cache, the killers and the history start from nothing in
// every search.
void SimplePVSearch::resetTables() {
  evalCache.clear();
  moveHistory.reset();
}

// Copies the position handed over at "go", deepens, reports, then ends the
// search: "bestmove" is written before the flag is cleared.
SearchResult SimplePVSearch::search() {
  if (hashTable == nullptr || searchingFlag == nullptr || startPosition == nullptr)
    return {EMPTY_MOVE, 0, 0};
  // The GUI's clock has been running since the "go" was read: count from
  // there when the readings were handed over, else from now.
  timeKeeper.start(goCpuUs, goWallUs);
  Board board = *startPosition;
  elapsedTime = 0;
  bestMove = EMPTY_MOVE;
  bestMoveScore = 0;
  resetTables();
  const int32_t score = iterativeDeepening(board);
  endSearch(*searchingFlag);
  return {bestMove, score, nodes};
}

// Iterative deepening over the legal root moves with aspiration windows from
// the seventh iteration on.
int32_t SimplePVSearch::iterativeDeepening(Board& board) {
  nodes = 0;
  ScoredMoveList legal;
  const Color side = board.sideToMove;
  if (board.isInCheck(side)) board.generateEvasions(side, legal);
  else board.generateAllMoves(side, legal);

  MoveBackup backup;
  for (uint64_t i = 0; i < legal.size;) {
    board.doMove(legal.moves[i].move, backup);
    const bool illegal = board.isLastMoveIllegal();
    board.undoMove(backup);
    if (illegal) {
      legal.moves[i] = legal.moves[legal.size - 1];
      --legal.size;
    } else {
      ++i;
    }
  }
  scoreMoves(board, moveHistory, legal, 0);
  RootMoves& root = rootMoves;
  root.setFrom(legal);

  // A depth below 1 still searches one ply: "bestmove (none)" is kept for
  // positions without a legal move.
  const SearchLimits& limits = timeKeeper.getLimits();
  const int32_t lastDepth = std::clamp(limits.maxDepth, 1, MAX_ITERATIONS);
  timeKeeper.startIterations();
  int32_t alpha = -MATE_SCORE;
  int32_t beta = MATE_SCORE;
  // A search that ends inside an iteration printed nothing of its last
  // nodes: one statistics line before "bestmove" tells the whole search.
  bool stoppedInIteration = false;
  // The line the last report printed, the search's line and score it was
  // made from, and whether it was whole.
  PrincipalVariation shown;
  PrincipalVariation shownFor;
  shown.length = 0;
  shownFor.length = 0;
  int32_t shownScore = 0;
  bool shownWhole = false;
  for (int32_t depth = 1; depth <= lastDepth; ++depth) {
    const int32_t j = depth - 1;
    PrincipalVariation line;
    clearLine(line);
    // The root score of the line's first move, 0 while the line is empty.
    int32_t lineScore = 0;
    int32_t score = rootSearch(board, alpha, beta, depth, line, lineScore);
    if (score <= alpha || score >= beta)
      score = rootSearch(board, -MATE_SCORE, MATE_SCORE, depth, line, lineScore);
    timeKeeper.iterationEnded(j, timeKeeper.elapsedMs());
    if (depth > 1 && stopRequestedNow()) {
      stoppedInIteration = true;
      break;
    }

    timeKeeper.iterationAccepted(j, score);
    bestMove = line.moves[0];
    bestMoveScore = lineScore;
    elapsedTime = static_cast<int32_t>(timeKeeper.elapsedMs());
    const int32_t hashfull = hashTable != nullptr ? hashTable->hashFull() : 0;
    // A whole mate line stays while the mate and its first move do, and any
    // line while the search's line and score do: a report pays once.
    const bool sameScore = shownFor.length > 0 && bestMoveScore == shownScore;
    const bool sameMate = sameScore && shownWhole && isMateScore(bestMoveScore) &&
                          sameMove(shown.moves[0], bestMove);
    const bool sameLine = sameScore && sameLineAs(shownFor, line);
    if (hashTable == nullptr) {
      shown = line;
    } else if (!sameMate && !sameLine) {
      // A timed search gives the report's mate searches a small share of
      // the nodes it has searched itself, and a few thousand at least (a
      // few milliseconds), so that a report never costs it its clock.
      const uint64_t proofNodes =
          timeKeeper.isTimed()
              ? std::clamp(nodes / 32, REPORT_PROOF_NODES_TIMED, REPORT_PROOF_NODES)
              : REPORT_PROOF_NODES;
      shownWhole = reportedLine(board, *hashTable, bestMoveScore, line, shown, proofNodes);
      shownFor = line;
    }
    shownScore = bestMoveScore;
    printInfo(shown, bestMove, bestMoveScore, elapsedTime, hashfull, depth);

    if (depth > 5) {
      const auto s = [this](int32_t i) { return timeKeeper.scoreOf(i); };
      int32_t margin = std::abs(s(j) - s(j - 1)) + std::abs(s(j - 1) - s(j - 2)) / 2;
      margin = std::max(margin, 16);
      margin = (margin + 7) / 8 * 8;
      alpha = std::max(score - margin, -MATE_SCORE);
      beta = std::min(score + margin, MATE_SCORE);
    }
    if (timeKeeper.isTimed() &&
        timeKeeper.stopsAfterIteration(j, root, bestMove, nodes))
      break;
  }

  // A GUI in infinite mode expects "bestmove" only after its "stop".
  if (limits.infinite && searchingFlag != nullptr) {
#if MORVANE_ONE_THREAD
    // Nobody else runs while this one waits: the command loop must have its
    // turns until it says "stop".
    while (searchingFlag->load()) yieldToCommands(true);
#else
    searchingFlag->wait(true);
#endif
  }
  if (stoppedInIteration)
    writeStatistics(timeKeeper.elapsedMs(), hashTable != nullptr ? hashTable->hashFull() : 0);
  writeBestMove();
  return bestMoveScore;
}

bool SimplePVSearch::stopRequestedNow() {
  if (searchingFlag == nullptr || !searchingFlag->load(std::memory_order_relaxed)) return true;
  return timeKeeper.expiredNow(nodes);
}

void SimplePVSearch::writeBestMove() const {
  if (bestMoveWallUs != nullptr) *bestMoveWallUs = wallClockUs();
  if (reportedFlag != nullptr) reportedFlag->store(true);
  LineBuffer out;
  out.text("bestmove ");
  if (bestMove.from == SQUARE_NONE) out.text("(none)");
  else out.move(bestMove);
  writeLine(out.view());
}

// One pass over the root list: every move is tested with a zero window and
// re-searched in full only when it beats alpha; no cut-off at the root.
int32_t SimplePVSearch::rootSearch(Board& board, int32_t alpha, int32_t beta, int32_t depth,
                                   PrincipalVariation& line, int32_t& lineScore) {
  assert(alpha < beta);
  assert(depth >= 1 && depth <= MAX_ITERATIONS);
  rootPassedBeta = false;
  PrincipalVariation child;
  child.length = 0;
  const bool inCheck = board.isInCheck(board.sideToMove);
  RootMoves& root = rootMoves;
  if (depth <= 2) root.sortByScore();
  else root.sortByNodeCount();

  int32_t moveNumber = 0;
  int32_t quietCount = 0;
  MoveBackup backup;
  for (uint64_t i = 0; i < root.size; ++i) {
    RootMove& rootMove = root.moves[i];
    const Move& move = rootMove.move;
    const uint64_t nodesBefore = nodes;
    if (!makeLegalMove(board, move, backup)) continue;
    elapsedTime = static_cast<int32_t>(timeKeeper.elapsedMs());
    ++moveNumber;
    if (rootMove.type == TYPE_QUIET) ++quietCount;
    if (elapsedTime > 1500) {
      LineBuffer out;
      out.text("info currmove ").move(move).text(" currmovenumber ").number(moveNumber);
      writeLine(out.view());
    }
    const ExtensionReduction change =
        extensionAndReduction(board, move, rootMove.type, backup, depth, quietCount, inCheck, 0);
    child.length = 0;
    int32_t score = -zwSearch(board, -beta, -alpha, depth - 1 + change.extension - change.reduction,
                              1, child, true);
    if (score > alpha) {
      child.length = 0;
      score = -pvSearch(board, -beta, -alpha, depth - 1 + change.extension, 1, child);
    }
    board.undoMove(backup);
    rootMove.score = score;
    rootMove.nodes += nodes - nodesBefore;
    if (score > alpha) {
      updatePv(line, child, move);
      lineScore = score;
      alpha = score;
      rootPassedBeta = rootPassedBeta || alpha >= beta;
    }
  }
  root.sortByScore();
  if (moveNumber == 0) return inCheck ? matedIn(0) : 0;
  return alpha;
}

bool sameLineAs(const PrincipalVariation& a, const PrincipalVariation& b) {
  if (a.length != b.length) return false;
  for (int32_t i = 0; i < a.length && i <= MAX_PLY; ++i)
    if (!sameMove(a.moves[i], b.moves[i])) return false;
  return true;
}

// The move, then the child's line; the length never exceeds the record count.
void SimplePVSearch::updatePv(PrincipalVariation& line, const PrincipalVariation& child,
                              const Move& move) {
  const int32_t copied = std::clamp(child.length, 0, MAX_PLY);
  line.moves[0] = move;
  std::memcpy(&line.moves[1], &child.moves[0], sizeof(Move) * static_cast<size_t>(copied));
  line.length = copied + 1;
}

// The three lines of a finished iteration.
void SimplePVSearch::printInfo(const PrincipalVariation& line, const Move& best, int32_t score,
                               int64_t ms, int32_t hashfull, int32_t depth) const {
  if (best.from == SQUARE_NONE) return;
  if (line.length <= 0 || line.moves[0].from == SQUARE_NONE) return;
  const uint64_t nps = perSecond(nodes, ms);

  LineBuffer depthLine;
  depthLine.text("info depth ").number(depth);
  writeLine(depthLine.view());

  LineBuffer pv;
  pv.text("info depth ").number(depth).text(" score ");
  if (std::abs(score) <= MATE_REPORT_THRESHOLD) pv.text("cp ").number(score);
  else pv.text("mate ").number(mateMoves(score));
  pv.text(" time ").number(ms).text(" nodes ").number(nodes).text(" nps ").number(nps).text(" pv");
  const int32_t length = std::min(line.length, MAX_PLY + 1);
  for (int32_t i = 0; i < length; ++i) pv.text(" ").move(line.moves[i]);
  writeLine(pv.view());

  writeStatistics(ms, hashfull);
}

// "info nodes": the search's figures so far.
void SimplePVSearch::writeStatistics(int64_t ms, int32_t hashfull) const {
  LineBuffer stats;
  stats.text("info nodes ").number(nodes).text(" time ").number(ms).text(" nps ");
  stats.number(perSecond(nodes, ms)).text(" hashfull ").number(hashfull);
  writeLine(stats.view());
}
