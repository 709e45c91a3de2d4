#pragma once
#include <cstdint>

#include "core/Board.h"
#include "search/PrincipalVariation.h"
#include "search/TranspositionTable.h"

// The line a report prints for the search's line and its root score.
//
// Every printed move is legal, and the line stops at the first position that
// is a draw by the rules (a third occurrence, or fifty moves without a
// checkmate). For a mate score the line is exactly the mate's plies long and
// ends in checkmate. The search's own line stops where a table cut-off ended
// it and can run past the mate on moves of an older line, so it is kept as
// far as it leads to that mate and completed, nearest its end first: by the
// table's moves; else by a small search that proves a forced mate; else, as
// the search's pruning may have seen it, by any line that reaches the mate
// at that distance. The two searches are bounded in nodes and plies; the
// search's first move always stays.
//
// A mate score's distance can be wrong (the table keeps mates counted from
// the root of the search that stored them, see search/Score.h), and then no
// line shows it. Then the nearest mate a third bounded search proves after
// the first move is printed, with its line. When none is proven, the line is
// printed as far as the search's own moves go, and its score as the largest
// centipawn score a report prints, of the search's sign: a mate score is
// printed only with a line that ends in that mate.
//
// `shown` is the score to print for the line: `score`, but for those two
// cases. Reads the table without writing to it and leaves `board` (the root
// position) as it was: the search is the same with or without reports.
// Returns whether the line is all it should be (for a mate: the whole mate).
// Nodes each of the three searches of one report may visit at most, and what
// a timed search grants them however few nodes it has searched itself.
inline constexpr uint64_t REPORT_PROOF_NODES = 50000;
inline constexpr uint64_t REPORT_PROOF_NODES_TIMED = 3000;

bool reportedLine(Board& board, const TranspositionTable& table, int32_t score,
                  const PrincipalVariation& searched, PrincipalVariation& reported, int32_t& shown,
                  uint64_t proofNodes = REPORT_PROOF_NODES);
// The longest rest of a mate line that the searches complete or prove.
inline constexpr int32_t REPORT_PROOF_PLIES = 15;
