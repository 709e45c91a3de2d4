#pragma once
#include <cstdint>

#include "core/Move.h"
#include "search/Score.h"

// The line of best play below a node. Only the first `length` records are
// meaningful; a node's child line is not cleared beyond `length`.
struct PrincipalVariation {
  int32_t length;
  Move moves[MAX_PLY + 1];
};
