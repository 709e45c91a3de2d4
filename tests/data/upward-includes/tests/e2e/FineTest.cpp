#include "agent/SearchAgent.h"
#include "uci/Uci.h"
