#include "search/ReportedLine.h"
#include "core/MoveGen.h"

#include <cassert>
#include <cstdlib>
#include <utility>

#include "search/SimplePVSearch.h"

namespace {

// Plies from the root to the mate a score stands for, 0 for any other score.
int32_t matePlies(int32_t score) {
  if (!isMateScore(score)) return 0;
  const int32_t plies = MATE_SCORE - std::abs(score);
  // The root side mates on its own plies, the odd ones.
  if (plies < 1 || plies > MAX_PLY || (plies % 2 == 1) != (score > 0)) return 0;
  return plies;
}

void generate(const Board& board, MoveList& list) {
  const Color side = board.sideToMove();
  if (isInCheck(board, side)) generateEvasions(board, side, list);
  else generateAllMoves(board, side, list);
}

bool hasLegalMove(Board& board) {
  MoveList list;
  generate(board, list);
  MoveBackup backup;
  for (uint64_t i = 0; i < list.size; ++i) {
    if (!makeLegalMove(board, list.moves[i], backup)) continue;
    board.undoMove(backup);
    return true;
  }
  return false;
}

bool isCheckmate(Board& board) { return isInCheck(board, board.sideToMove()) && !hasLegalMove(board); }

// A position where the game is drawn by the rules: a third occurrence, or
// the fiftieth move without capture or pawn move unless it mates.
bool isRulesDraw(Board& board) {
  return board.isRepetition() || (board.isFiftyMoveDraw() && !isCheckmate(board));
}

// A move from outside the board's own generators (an old line, the table)
// played only when it is legal here.
bool playIfLegal(Board& board, const Move& move, MoveBackup& backup) {
  if (move.from == SQUARE_NONE || !isMovePseudoLegal(board, move)) return false;
  return makeLegalMove(board, move, backup);
}

// A depth-bounded search for a forced mate that reads the table's moves as
// hints only. "Within n plies" counts the mating move; the side that is
// mated may not escape into a draw by the rules on the way. Results of true
// are proofs; false means no mate or, once the node budget is spent, not
// known, so every negation is taken only while the budget lasts.
class MateProof {
 public:
  MateProof(Board& position, const TranspositionTable& hashTable, uint64_t nodeBudget)
      : board(position), table(hashTable), budget(nodeBudget) {}

  bool spent() const { return nodes > budget; }

  // The side to move mates within `plies` (odd) whatever the defence.
  bool mates(int32_t plies) {
    assert(plies >= 1 && plies % 2 == 1);
    if (++nodes > budget) return false;
    if (board.isRepetition() || board.isFiftyMoveDraw()) return false;
    MoveList list;
    orderedMoves(list);
    MoveBackup backup;
    // Checks first; only a check can mate at once.
    for (int pass = 0; pass < 2; ++pass) {
      for (uint64_t i = 0; i < list.size; ++i) {
        if (!makeLegalMove(board, list.moves[i], backup)) continue;
        const bool check = isInCheck(board, board.sideToMove());
        const bool proven = check == (pass == 0) && lost(plies - 1);
        board.undoMove(backup);
        if (proven) return true;
        if (spent()) return false;
      }
      if (plies < 3) break;
    }
    return false;
  }

  // The side to move is checkmated now or within `plies` (even) whatever it
  // plays.
  bool lost(int32_t plies) {
    assert(plies >= 0 && plies % 2 == 0);
    if (++nodes > budget) return false;
    const bool inCheck = isInCheck(board, board.sideToMove());
    // A draw holds only when the side has a move: a checkmate ends the game.
    const bool drawn = board.isRepetition() || board.isFiftyMoveDraw();
    MoveList list;
    orderedMoves(list);
    MoveBackup backup;
    bool anyMove = false;
    for (uint64_t i = 0; i < list.size; ++i) {
      if (!makeLegalMove(board, list.moves[i], backup)) continue;
      anyMove = true;
      const bool proven = plies >= 2 && !drawn && mates(plies - 1);
      board.undoMove(backup);
      if (!proven) return false;
    }
    return anyMove || inCheck;
  }

  // The mate is exactly `plies` away, the side to move mating when odd.
  bool exact(int32_t plies) {
    const bool ok = plies % 2 == 1 ? mates(plies) && (plies < 3 || !mates(plies - 2))
                                   : lost(plies) && (plies < 2 || !lost(plies - 2));
    return ok && !spent();
  }

  // Writes `plies` moves from here that end in checkmate with both sides
  // playing towards it: the line a search that pruned the defence saw.
  bool writeAnyMate(int32_t plies, Move* out) {
    assert(plies >= 1);
    if (++nodes > budget) return false;
    MoveList list;
    orderedMoves(list);
    MoveBackup backup;
    for (uint64_t i = 0; i < list.size; ++i) {
      const Move move = list.moves[i];
      if (!makeLegalMove(board, move, backup)) continue;
      bool fits;
      if (plies == 1) fits = isCheckmate(board);
      else fits = !isRulesDraw(board) && hasLegalMove(board) && writeAnyMate(plies - 1, out + 1);
      board.undoMove(backup);
      if (fits) {
        out[0] = move;
        return true;
      }
      if (spent()) return false;
    }
    return false;
  }

  // Writes the `plies` moves from a position exactly that far from the mate:
  // the mating side proves its mate, the mated side takes a move that holds
  // out to the end.
  bool writeLine(int32_t plies, Move* out) {
    if (plies == 0) return true;
    MoveList list;
    orderedMoves(list);
    MoveBackup backup;
    for (uint64_t i = 0; i < list.size; ++i) {
      const Move move = list.moves[i];
      if (!makeLegalMove(board, move, backup)) continue;
      bool fits;
      if (plies % 2 == 1) fits = lost(plies - 1);
      else fits = (plies < 4 || (!mates(plies - 3) && !spent())) && mates(plies - 1);
      if (fits) {
        out[0] = move;
        fits = writeLine(plies - 1, out + 1);
      }
      board.undoMove(backup);
      if (fits) return true;
      if (spent()) return false;
    }
    return false;
  }

 private:
  // The generated moves with the table's move for the position first.
  void orderedMoves(MoveList& list) {
    generate(board, list);
    const auto* entry = table.probe(board.getKey());
    if (entry == nullptr) return;
    const Move hinted = static_cast<ScoredMove>(entry->move).move;
    for (uint64_t i = 0; i < list.size; ++i) {
      if (!sameMove(list.moves[i], hinted)) continue;
      std::swap(list.moves[0], list.moves[i]);
      return;
    }
  }

  Board& board;
  const TranspositionTable& table;
  uint64_t budget;
  uint64_t nodes = 0;
};

// Plays the table's moves from the board for `plies` plies; true when they
// are legal, pass through no draw and end in checkmate. The moves played
// are in `out` and on the board, `played` of them.
bool walkTable(Board& board, const TranspositionTable& table, int32_t plies, Move* out,
               MoveBackup* backups, int32_t& played) {
  played = 0;
  while (played < plies) {
    const auto* entry = table.probe(board.getKey());
    if (entry == nullptr) return false;
    const Move move = static_cast<ScoredMove>(entry->move).move;
    if (!playIfLegal(board, move, backups[played])) return false;
    out[played++] = move;
    if (played < plies && (isRulesDraw(board) || !hasLegalMove(board))) return false;
  }
  return isCheckmate(board);
}

}  // namespace

bool reportedLine(Board& board, const TranspositionTable& table, int32_t score,
                  const PrincipalVariation& searched, PrincipalVariation& reported, int32_t& shown,
                  uint64_t proofNodes) {
  const int32_t mate = matePlies(score);
  shown = score;
  const int32_t wanted = std::clamp(searched.length, 0, MAX_PLY + 1);
  MoveBackup backups[MAX_PLY + 1];

  // The search's own moves, as far as they are legal and reach no position
  // that ends the game; for a mate no further than the mate.
  int32_t kept = 0;
  while (kept < wanted && (mate == 0 || kept < mate)) {
    const Move& move = searched.moves[kept];
    if (!playIfLegal(board, move, backups[kept])) break;
    reported.moves[kept++] = move;
    if (isRulesDraw(board)) {
      // A mate line cannot pass a draw: it stops before it.
      if (mate != 0) board.undoMove(backups[--kept]);
      break;
    }
  }
  reported.length = kept;
  const bool proven = mate == 0 || (kept == mate && isCheckmate(board));
  for (int32_t i = kept; i > 0; --i) board.undoMove(backups[i - 1]);
  if (proven || kept == 0) return proven;

  // The rest from the table, from the longest start of the search's line on
  // that leads there; then by the mate search, nearest the end first. The
  // start is replayed from the search's line: the attempts write over the
  // reported one.
  const auto playStart = [&](int32_t start) {
    for (int32_t i = 0; i < start; ++i) {
      const bool legal = playIfLegal(board, searched.moves[i], backups[i]);
      assert(legal);
      (void)legal;
      reported.moves[i] = searched.moves[i];
    }
  };
  for (int32_t start = kept; start >= 1; --start) {
    playStart(start);
    int32_t played = 0;
    const bool mated =
        walkTable(board, table, mate - start, &reported.moves[start], &backups[start], played);
    for (int32_t i = start + played; i > 0; --i) board.undoMove(backups[i - 1]);
    if (mated) {
      reported.length = mate;
      return true;
    }
  }
  // A forced mate where one is proven near the end of the search's line;
  // else, as the pruned search may have seen it, any line to that mate.
  Move line[MAX_PLY + 1];
  for (const bool forced : {true, false}) {
    MateProof proof(board, table, proofNodes);
    for (int32_t start = kept; start >= 1 && !proof.spent(); --start) {
      const int32_t rest = mate - start;
      // The search's whole line to the mate's length was tried above.
      if (rest < 1) continue;
      if (rest > REPORT_PROOF_PLIES) break;
      playStart(start);
      const bool written =
          forced ? proof.exact(rest) && proof.writeLine(rest, line) : proof.writeAnyMate(rest, line);
      for (int32_t i = start; i > 0; --i) board.undoMove(backups[i - 1]);
      if (written) {
        for (int32_t i = start; i < mate; ++i) reported.moves[i] = line[i - start];
        reported.length = mate;
        return true;
      }
    }
  }
  // No line shows the mate at that distance. The table keeps mate scores
  // counted from the root of the search that stored them, so the distance
  // may be off by the plies between two searches' roots: the nearest mate
  // a forced-mate search proves after the first move is the line's true
  // distance, and is printed instead.
  {
    MateProof proof(board, table, proofNodes);
    MoveBackup first;
    const bool legal = playIfLegal(board, searched.moves[0], first);
    assert(legal);
    (void)legal;
    // After the first move the side to move is the one mated when the root
    // side mates, and mates when it is mated.
    int32_t rest = score > 0 ? 0 : 1;
    bool found = false;
    for (; rest <= REPORT_PROOF_PLIES && !proof.spent(); rest += 2) {
      found = rest % 2 == 1 ? proof.mates(rest) : proof.lost(rest);
      if (found) break;
    }
    const bool written = found && proof.writeLine(rest, line);
    board.undoMove(first);
    if (written) {
      reported.moves[0] = searched.moves[0];
      for (int32_t i = 0; i < rest; ++i) reported.moves[i + 1] = line[i];
      reported.length = rest + 1;
      shown = score > 0 ? mateIn(rest + 1) : matedIn(rest + 1);
      return true;
    }
  }
  // No mate shown at any distance: the search's own moves as far as they
  // are legal, and for the score the largest a report prints as centipawns,
  // which tells a won or lost position without claiming a mate no line
  // bears out.
  for (int32_t i = 0; i < kept; ++i) reported.moves[i] = searched.moves[i];
  reported.length = kept;
  shown = score > 0 ? MATE_REPORT_THRESHOLD : -MATE_REPORT_THRESHOLD;
  return false;
}
