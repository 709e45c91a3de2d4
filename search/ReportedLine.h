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
// ends in checkmate: the search's own line stops where a table cut-off ended
// it and can run past the mate on moves of an older line, so it is kept as
// far as it leads to that mate and completed from the table's moves or,
// where the table does not have them, by a small mate search bounded in
// nodes. The search's first move always stays. Only when none of that proves
// the mate is the line printed as far as the search's own moves go.
//
// Reads the table without writing to it and leaves `board` (the root
// position) as it was: the search is the same with or without reports.
void reportedLine(Board& board, const TranspositionTable& table, int32_t score,
                  const PrincipalVariation& searched, PrincipalVariation& reported);

// Nodes the mate search of one report may visit.
inline constexpr uint64_t REPORT_PROOF_NODES = 400000;
// The longest rest of a mate line that the mate search completes.
inline constexpr int32_t REPORT_PROOF_PLIES = 15;
