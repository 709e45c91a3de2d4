#include "../../core/Board.h"
#include "../common/TestBoards.h"
#include "../search/SearchTestUtil.h"
