/*
 * Writes one error line and returns; ending the process is left to the caller.
 */
#include "search/TranspositionTable.h"

#include "base/Output.h"

void reportTableAllocationFailure() {
  writeErrorLine("Failed to allocate memory for transposition table.");
}
