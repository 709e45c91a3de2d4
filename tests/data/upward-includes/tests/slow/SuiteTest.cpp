#include "core/Perft.h"
#include "eval/Evaluator.h"
