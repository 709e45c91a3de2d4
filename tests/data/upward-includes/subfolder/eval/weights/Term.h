#include "core/Board.h"
#include "search/Score.h"
