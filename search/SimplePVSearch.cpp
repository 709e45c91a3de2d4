#include "search/SimplePVSearch.h"
#include "core/MoveGen.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "search/ReportedLine.h"
#include "search/WinDrawLoss.h"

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
      bestMoveWallUs(context.bestMoveWallUs),
      rootMoveFilter(context.rootMoves),
      ponderSignal(context.ponder),
      reports(context.reports),
      lineStore(context.lines),
      lineCapacity(context.lines != nullptr ? context.lineCapacity : 0),
      strengthSetting(context.strength) {
  timeKeeper.setPonderSignal(ponderSignal);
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
  ponderMove = EMPTY_MOVE;
  resetTables();
  level = strengthLevel(strengthSetting.elo);
  // With a queen or a rook against the lone king every level mates.
  if (level.active && overwhelmsLoneKing(board)) level = StrengthLevel{};
  if (level.active) {
    SearchLimits limits = timeKeeper.getLimits();
    limits.maxDepth = std::min(limits.maxDepth, depthFor(level, strengthSetting.seed, board.getKey()));
    timeKeeper.setLimits(limits);
  }
  const int32_t score = iterativeDeepening(board);
  endSearch(*searchingFlag);
  return {bestMove, score, nodes};
}

// Iterative deepening over the legal root moves with aspiration windows from
// the seventh iteration on.
int32_t SimplePVSearch::iterativeDeepening(Board& board) {
  nodes = 0;
  ScoredMoveList legal;
  const Color side = board.sideToMove();
  if (isInCheck(board, side)) generateEvasions(board, side, legal);
  else generateAllMoves(board, side, legal);

  MoveBackup backup;
  const bool filtered = rootMoveFilter != nullptr && rootMoveFilter->size > 0;
  for (uint64_t i = 0; i < legal.size;) {
    board.doMove(legal.moves[i].move, backup);
    bool illegal = isLastMoveIllegal(board);
    if (filtered && !illegal) {
      illegal = true;
      for (uint64_t k = 0; k < rootMoveFilter->size && illegal; ++k)
        illegal = !sameMove(rootMoveFilter->moves[k], legal.moves[i].move);
    }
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
  if (limits.showWdl) rootMaterial = oddsMaterial(board);
  const int32_t lines = static_cast<int32_t>(
      std::min<uint64_t>({static_cast<uint64_t>(std::clamp(limits.multiPv, 1, MAX_MULTI_PV)), root.size,
                          static_cast<uint64_t>(std::max(lineCapacity, 1))}));
  if (lines > 1) {
    const bool stopped = deepenLines(board, lines, lastDepth);
    holdBestMove();
    if (stopped)
      reportStatistics(timeKeeper.elapsedMs(), hashTable != nullptr ? hashTable->hashFull() : 0);
    reportBestMove(board);
    return bestMoveScore;
  }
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
  // The score printed with the shown line: the search's, unless no line
  // bears out its mate distance.
  int32_t printedScore = 0;
  bool shownWhole = false;
  for (int32_t depth = 1; depth <= lastDepth; ++depth) {
    const int32_t j = depth - 1;
    PrincipalVariation line;
    clearLine(line);
    // The root score of the line's first move, 0 while the line is empty.
    int32_t lineScore = 0;
    if (level.active) scored.clear();
    int32_t score = rootSearch(board, 0, alpha, beta, depth, line, lineScore);
    if (score <= alpha || score >= beta)
      score = rootSearch(board, 0, -MATE_SCORE, MATE_SCORE, depth, line, lineScore);
    timeKeeper.iterationEnded(j, timeKeeper.elapsedMs());
    if (depth > 1 && stopRequestedNow()) {
      stoppedInIteration = true;
      break;
    }

    timeKeeper.iterationAccepted(j, score);
    if (level.active) {
      accepted = scored;
      acceptedDepth = depth;
    }
    bestMove = line.moves[0];
    bestMoveScore = lineScore;
    ponderMove = line.length >= 2 ? line.moves[1] : EMPTY_MOVE;
    elapsedTime = static_cast<int32_t>(timeKeeper.elapsedMs());
    const int32_t hashfull = hashTable != nullptr ? hashTable->hashFull() : 0;
    // A whole mate line stays while the mate and its first move do, and any
    // line while the search's line and score do: a report pays once.
    const bool sameScore = shownFor.length > 0 && bestMoveScore == shownScore;
    const bool sameMate =
        sameScore && shownWhole && isMateScore(bestMoveScore) && sameMove(shown.moves[0], bestMove);
    const bool sameLine = sameScore && sameLineAs(shownFor, line);
    if (hashTable == nullptr) {
      shown = line;
      printedScore = bestMoveScore;
    } else if (!sameMate && !sameLine) {
      // A timed search gives the report's mate searches a small share of
      // the nodes it has searched itself, and a few thousand at least (a
      // few milliseconds), so that a report never costs it its clock.
      const uint64_t proofNodes =
          timeKeeper.isTimed() ? std::clamp(nodes / 32, REPORT_PROOF_NODES_TIMED, REPORT_PROOF_NODES)
                               : REPORT_PROOF_NODES;
      shownWhole = reportedLine(board, *hashTable, bestMoveScore, line, shown, printedScore, proofNodes);
      shownFor = line;
    }
    shownScore = bestMoveScore;
    reportIteration(shown, bestMove, printedScore, elapsedTime, hashfull, depth);

    // A level scores every root move with the full window.
    if (depth > 5 && !level.active) {
      const auto s = [this](int32_t i) { return timeKeeper.scoreOf(i); };
      int32_t margin = std::abs(s(j) - s(j - 1)) + std::abs(s(j - 1) - s(j - 2)) / 2;
      margin = std::max(margin, 16);
      margin = (margin + 7) / 8 * 8;
      alpha = std::max(score - margin, -MATE_SCORE);
      beta = std::min(score + margin, MATE_SCORE);
    }
    if (timeKeeper.isTimed() && timeKeeper.stopsAfterIteration(j, root, bestMove, nodes)) break;
    // "go mate N": a mate in N moves or fewer for the side to move is found.
    if (limits.mate > 0 && bestMoveScore >= MATE_BOUND && mateMoves(bestMoveScore) <= limits.mate) break;
  }

  holdBestMove();
  if (level.active) playAtLevel(board, acceptedDepth);
  // A search that ends inside an iteration reported nothing of its last
  // nodes: one statistics record before "bestmove" tells the whole search.
  if (stoppedInIteration)
    reportStatistics(timeKeeper.elapsedMs(), hashTable != nullptr ? hashTable->hashFull() : 0);
  reportBestMove(board);
  return bestMoveScore;
}

// A GUI in infinite mode expects "bestmove" only after its "stop", and a
// pondering one only after "ponderhit" or "stop"; a ponder turned into an
// infinite search by its "ponderhit" then waits for the "stop".
void SimplePVSearch::holdBestMove() {
  if (searchingFlag == nullptr) return;
  const SearchLimits& limits = timeKeeper.getLimits();
  if (limits.ponder && ponderSignal != nullptr) {
    while (searchingFlag->load() && ponderSignal->state.load() == PONDERING) {
#if MORVANE_ONE_THREAD
      // Nobody else runs while this one waits: the command loop must have
      // its turns until it says "ponderhit" or "stop".
      yieldToCommands(true);
#else
      ponderSignal->state.wait(PONDERING);
#endif
    }
  }
  if (limits.infinite) {
#if MORVANE_ONE_THREAD
    while (searchingFlag->load()) yieldToCommands(true);
#else
    searchingFlag->wait(true);
#endif
  }
}

Move SimplePVSearch::expectedReply(Board& board) const {
  if (ponderMove.from != SQUARE_NONE || bestMove.from == SQUARE_NONE || hashTable == nullptr)
    return ponderMove;
  MoveBackup backup;
  board.doMove(bestMove, backup);
  Move reply = EMPTY_MOVE;
  if (const TranspositionTable::HashEntry* entry = hashTable->probe(board.getKey())) {
    const Move stored = static_cast<ScoredMove>(entry->move).move;
    ScoredMoveList moves;
    const Color side = board.sideToMove();
    if (isInCheck(board, side)) generateEvasions(board, side, moves);
    else generateAllMoves(board, side, moves);
    for (uint64_t i = 0; i < moves.size && reply.from == SQUARE_NONE; ++i) {
      if (!sameMove(moves.moves[i].move, stored)) continue;
      MoveBackup inner;
      if (makeLegalMove(board, stored, inner)) {
        board.undoMove(inner);
        reply = stored;
      }
    }
  }
  board.undoMove(backup);
  return reply;
}

bool SimplePVSearch::stopRequestedNow() {
  if (searchingFlag == nullptr || !searchingFlag->load(std::memory_order_relaxed)) return true;
  return timeKeeper.expiredNow(nodes);
}

void SimplePVSearch::reportBestMove(Board& board) {
  SearchReport report;
  report.kind = ReportKind::BEST_MOVE;
  report.move = bestMove;
  report.position = startPosition;
  if (timeKeeper.getLimits().namePonderMove && bestMove.from != SQUARE_NONE)
    report.ponder = expectedReply(board);
  if (bestMoveWallUs != nullptr) *bestMoveWallUs = wallClockUs();
  if (reportedFlag != nullptr) reportedFlag->store(true);
  reports(report);
}

// One pass over the root list: every move is tested with a zero window and
// re-searched in full only when it beats alpha; no cut-off at the root.
int32_t SimplePVSearch::rootSearch(Board& board, uint64_t first, int32_t alpha, int32_t beta,
                                   int32_t depth, PrincipalVariation& line, int32_t& lineScore) {
  assert(alpha < beta);
  assert(depth >= 1 && depth <= MAX_ITERATIONS);
  rootPassedBeta = false;
  PrincipalVariation child;
  child.length = 0;
  const bool inCheck = isInCheck(board, board.sideToMove());
  RootMoves& root = rootMoves;
  if (depth <= 2) root.sortByScore(first, root.size);
  else root.sortByNodeCount(first);

  int32_t moveNumber = 0;
  int32_t quietCount = 0;
  MoveBackup backup;
  for (uint64_t i = first; i < root.size; ++i) {
    RootMove& rootMove = root.moves[i];
    const Move& move = rootMove.move;
    const uint64_t nodesBefore = nodes;
    if (!makeLegalMove(board, move, backup)) continue;
    elapsedTime = static_cast<int32_t>(timeKeeper.elapsedMs());
    ++moveNumber;
    if (rootMove.type == TYPE_QUIET) ++quietCount;
    if (elapsedTime > 1500) {
      SearchReport report;
      report.kind = ReportKind::CURRENT_MOVE;
      report.move = move;
      report.position = startPosition;
      report.moveNumber = static_cast<int32_t>(first) + moveNumber;
      reports(report);
    }
    const ExtensionReduction change =
        extensionAndReduction(board, move, rootMove.type, backup, depth, quietCount, inCheck, 0);
    child.length = 0;
    int32_t score;
    if (level.active) {
      // Every move's exact score, which the level's choice weighs.
      score = -pvSearch(board, -MATE_SCORE, MATE_SCORE, depth - 1 + change.extension, 1, child);
      scored.offer(move, score, child);
    } else {
      score = -zwSearch(board, -beta, -alpha, depth - 1 + change.extension - change.reduction, 1, child,
                        true);
    }
    if (score > alpha && !level.active) {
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
  root.sortByScore(first, root.size);
  if (moveNumber == 0) return inCheck ? matedIn(0) : 0;
  return alpha;
}

void SimplePVSearch::playAtLevel(Board& board, int32_t depth) {
  if (accepted.size <= 1 || bestMove.from == SQUARE_NONE) return;
  const int32_t chosen = chooseCandidate(accepted, level, strengthSetting.seed, board.getKey());
  if (chosen == 0) return;
  const StrengthCandidates::Candidate& candidate = accepted.moves[chosen];
  bestMove = candidate.move;
  bestMoveScore = candidate.score;
  ponderMove = candidate.line.length >= 2 ? candidate.line.moves[1] : EMPTY_MOVE;
  PrincipalVariation shown = candidate.line;
  const int32_t hashfull = hashTable != nullptr ? hashTable->hashFull() : 0;
  // The score as its line bears it out: a mate only with a line to it.
  int32_t printed = bestMoveScore;
  if (hashTable != nullptr)
    reportedLine(board, *hashTable, bestMoveScore, candidate.line, shown, printed,
                 REPORT_PROOF_NODES_TIMED);
  elapsedTime = static_cast<int32_t>(timeKeeper.elapsedMs());
  reportIteration(shown, bestMove, printed, elapsedTime, hashfull, depth);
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

// The three records of a finished iteration: its depth, its line, its figures.
void SimplePVSearch::reportIteration(const PrincipalVariation& line, const Move& best, int32_t score,
                                     int64_t ms, int32_t hashfull, int32_t depth) const {
  if (best.from == SQUARE_NONE) return;
  if (line.length <= 0 || line.moves[0].from == SQUARE_NONE) return;
  SearchReport report = figures(ms, hashfull);
  report.depth = depth;
  fillLine(report, line, score);
  report.kind = ReportKind::DEPTH;
  reports(report);
  report.kind = ReportKind::LINE;
  reports(report);
  reportStatistics(ms, hashfull);
}

// A record holding the search's figures so far: nodes, time, speed and table fill.
SearchReport SimplePVSearch::figures(int64_t ms, int32_t hashfull) const {
  SearchReport report;
  report.nodes = nodes;
  report.timeMs = ms;
  report.nps = perSecond(nodes, ms);
  report.hashfull = hashfull;
  return report;
}

void SimplePVSearch::reportStatistics(int64_t ms, int32_t hashfull) const {
  SearchReport report = figures(ms, hashfull);
  report.kind = ReportKind::STATISTICS;
  reports(report);
}

void SimplePVSearch::fillLine(SearchReport& report, const PrincipalVariation& line,
                              int32_t score) const {
  const bool mate = std::abs(score) > MATE_REPORT_THRESHOLD;
  report.scoreKind = mate ? ScoreKind::MATE : ScoreKind::CENTIPAWNS;
  report.score = mate ? mateMoves(score) : score;
  report.line = line.moves;
  report.lineLength = std::min(line.length, MAX_PLY + 1);
  report.position = startPosition;
  if (timeKeeper.getLimits().showWdl) {
    const WinDrawLoss odds = winDrawLoss(score, rootMaterial);
    report.hasWdl = true;
    report.wdl[0] = odds.win;
    report.wdl[1] = odds.draw;
    report.wdl[2] = odds.loss;
  }
}

// The depth, then each line with its index (in `order`, best first), then
// the figures: the same records as for one line. Each line is printed as a
// single one is: legal, cut at a draw, a mate line whole.
void SimplePVSearch::reportLines(Board& board, const int32_t* order, int32_t count, int64_t ms,
                                 int32_t hashfull, int32_t depth) const {
  const uint64_t proofNodes = timeKeeper.isTimed()
                                  ? std::clamp(nodes / 32, REPORT_PROOF_NODES_TIMED, REPORT_PROOF_NODES)
                                  : REPORT_PROOF_NODES;
  PrincipalVariation shown;
  SearchReport report = figures(ms, hashfull);
  report.depth = depth;
  report.kind = ReportKind::DEPTH;
  reports(report);
  report.kind = ReportKind::LINE;
  for (int32_t rank = 0; rank < count; ++rank) {
    const PrincipalVariation& line = lineStore[order[rank]];
    if (line.length <= 0 || line.moves[0].from == SQUARE_NONE) continue;
    const int32_t score = lineScores[rank][0];
    // The score as its line bears it out: a mate only with a line to it.
    int32_t printed = score;
    if (hashTable != nullptr) reportedLine(board, *hashTable, score, line, shown, printed, proofNodes);
    else shown = line;
    fillLine(report, shown, printed);
    report.multiPv = rank + 1;
    reports(report);
  }
  reportStatistics(ms, hashfull);
}

// Each iteration finds the best line over every root move as one line does,
// then the next best over the moves the lines before it have not taken, each
// with an aspiration window from that rank's own earlier scores. An
// iteration stopped on the way is thrown away whole, and the time rule and
// the "go mate" test see the first line as they see a single one.
bool SimplePVSearch::deepenLines(Board& board, int32_t count, int32_t lastDepth) {
  assert(count >= 2 && count <= lineCapacity && static_cast<uint64_t>(count) <= rootMoves.size);
  const SearchLimits& limits = timeKeeper.getLimits();
  RootMoves& root = rootMoves;
  int32_t scores[MAX_MULTI_PV];
  int32_t order[MAX_MULTI_PV];
  for (int32_t depth = 1; depth <= lastDepth; ++depth) {
    const int32_t j = depth - 1;
    bool stopped = false;
    for (int32_t rank = 0; rank < count && !stopped; ++rank) {
      PrincipalVariation& line = lineStore[rank];
      clearLine(line);
      int32_t alpha = -MATE_SCORE;
      int32_t beta = MATE_SCORE;
      // The window the single line would have, from this rank's last three
      // scores (newest first).
      if (depth > 6) {
        const int32_t* s = lineScores[rank];
        int32_t margin = std::abs(s[0] - s[1]) + std::abs(s[1] - s[2]) / 2;
        margin = std::max(margin, 16);
        margin = (margin + 7) / 8 * 8;
        alpha = std::max(s[0] - margin, -MATE_SCORE);
        beta = std::min(s[0] + margin, MATE_SCORE);
      }
      int32_t lineScore = 0;
      const uint64_t first = static_cast<uint64_t>(rank);
      int32_t score = rootSearch(board, first, alpha, beta, depth, line, lineScore);
      if (score <= alpha || score >= beta)
        score = rootSearch(board, first, -MATE_SCORE, MATE_SCORE, depth, line, lineScore);
      scores[rank] = score;
      order[rank] = rank;
      stopped = depth > 1 && stopRequestedNow();
    }
    timeKeeper.iterationEnded(j, timeKeeper.elapsedMs());
    if (stopped || (depth > 1 && stopRequestedNow())) return true;

    // Best first: a later line can come out above an earlier one. Equal
    // scores keep their order, as the root list's sort keeps its moves.
    for (int32_t i = 1; i < count; ++i) {
      const int32_t held = order[i];
      int32_t k = i;
      for (; k > 0 && scores[order[k - 1]] < scores[held]; --k) order[k] = order[k - 1];
      order[k] = held;
    }
    root.sortByScore(0, static_cast<uint64_t>(count));
    for (int32_t rank = 0; rank < count; ++rank) {
      int32_t* s = lineScores[rank];
      s[2] = depth > 1 ? s[1] : scores[order[rank]];
      s[1] = depth > 1 ? s[0] : scores[order[rank]];
      s[0] = scores[order[rank]];
    }
    const PrincipalVariation& best = lineStore[order[0]];
    timeKeeper.iterationAccepted(j, scores[order[0]]);
    bestMove = best.moves[0];
    bestMoveScore = scores[order[0]];
    ponderMove = best.length >= 2 ? best.moves[1] : EMPTY_MOVE;
    elapsedTime = static_cast<int32_t>(timeKeeper.elapsedMs());
    const int32_t hashfull = hashTable != nullptr ? hashTable->hashFull() : 0;
    if (bestMove.from != SQUARE_NONE) reportLines(board, order, count, elapsedTime, hashfull, depth);

    if (timeKeeper.isTimed() && timeKeeper.stopsAfterIteration(j, root, bestMove, nodes)) break;
    if (limits.mate > 0 && bestMoveScore >= MATE_BOUND && mateMoves(bestMoveScore) <= limits.mate) break;
  }
  return false;
}
