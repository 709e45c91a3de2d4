#include "agent/TranspositionTable.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstring>

// Anonymous private pages are zero until written and take no memory before,
// which is exactly an empty table.
void* mapZeroedTablePages(size_t bytes) {
  void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return pages == MAP_FAILED ? nullptr : pages;
}

// Dropping the pages costs time only for those the search touched; should the
// system refuse, zeroing them gives the same table.
void releaseTablePages(void* pages, size_t bytes) {
  if (pages == nullptr) return;
  if (madvise(pages, bytes, MADV_DONTNEED) != 0) std::memset(pages, 0, bytes);
}

void unmapTablePages(void* pages, size_t bytes) {
  if (pages != nullptr) munmap(pages, bytes);
}

void reportTableAllocationFailure() {
  std::fputs("Failed to allocate memory for transposition table.\n", stderr);
  std::fflush(stderr);
}

