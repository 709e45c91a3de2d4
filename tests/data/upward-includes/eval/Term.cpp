#include "core/Board.h"
#include "agent/SearchAgent.h"
