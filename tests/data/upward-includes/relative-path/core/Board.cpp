#include "../base/Output.h"
#include "./Types.h"
#include "../search/Score.h"
