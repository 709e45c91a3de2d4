#include "core/Board.h"
#include "search/SimplePVSearch.h"
