#include "e2e/EngineProcess.h"
#include "tests/search/SearchTestUtil.h"
#include "common/TestBoards.h"
