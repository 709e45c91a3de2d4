#pragma once
#include <cstdint>

#include "core/Board.h"
#include "core/Move.h"
#include "search/MoveHistory.h"

// The ordering scores: captures by the exchange on their square, quiet moves
// by their history or the placement they gain, moves the generator labelled
// by their kind's bonus. Higher is searched first.

// Scores and labels the records from `first` on. With LAZY_CAPTURES a
// capture the generator left unclassified keeps its kind and gets a score no
// lower than its exchange score would give (what it takes, unanswered);
// resolveCapture gives it the exact one. The picker resolves only the
// captures that come up for selection.
// The records are ScoredMove (the root list) or a picker's PickerEntry.
template <bool LAZY_CAPTURES = false, typename Entry>
void scoreMoves(const Board& board, const MoveHistory& history, MoveListOf<Entry>& list, uint64_t first);
void resolveCapture(const Board& board, PickerEntry& entry);
