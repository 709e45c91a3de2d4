#include "search/TranspositionTable.h"

#include <cstdio>

#include "base/Platform.h"

// The table's pages are the platform layer's (base/Platform.h).
void* mapZeroedTablePages(size_t bytes) { return mapZeroedPages(bytes); }
void populateTablePages(void* pages, size_t bytes) { populatePages(pages, bytes); }
bool zeroTablePages(void* pages, size_t bytes) { return zeroPages(pages, bytes); }
void unmapTablePages(void* pages, size_t bytes) { unmapPages(pages, bytes); }

void reportTableAllocationFailure() {
  std::fputs("Failed to allocate memory for transposition table.\n", stderr);
  std::fflush(stderr);
}
