#include "agent/TranspositionTable.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <cstring>

// Anonymous private pages are zero until written and take no memory before,
// which is exactly an empty table.
void* mapZeroedTablePages(size_t bytes) {
  void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return pages == MAP_FAILED ? nullptr : pages;
}

// A stretch whose pages are all in memory is zeroed in place: that is several
// times faster than dropping and later faulting them in again, and a used
// table is mostly such stretches. Any other stretch (partly touched, or with
// pages swapped out) is dropped, which costs only for the pages it holds.
void zeroTablePages(void* pages, size_t bytes) {
  if (pages == nullptr) return;
  constexpr size_t STRETCH_PAGES = 512;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t stretch = STRETCH_PAGES * page;
  unsigned char inMemory[STRETCH_PAGES];
  char* base = static_cast<char*>(pages);
  for (size_t at = 0; at < bytes; at += stretch) {
    const size_t length = std::min(bytes - at, stretch);
    const size_t count = (length + page - 1) / page;
    bool resident = mincore(base + at, length, inMemory) == 0;
    for (size_t i = 0; resident && i < count; ++i) resident = (inMemory[i] & 1) != 0;
    if (resident || madvise(base + at, length, MADV_DONTNEED) != 0)
      std::memset(base + at, 0, length);
  }
}

void unmapTablePages(void* pages, size_t bytes) {
  if (pages != nullptr) munmap(pages, bytes);
}

void reportTableAllocationFailure() {
  std::fputs("Failed to allocate memory for transposition table.\n", stderr);
  std::fflush(stderr);
}

