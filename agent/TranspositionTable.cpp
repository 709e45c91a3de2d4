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

namespace {
constexpr size_t STRETCH_PAGES = 512;
// Beyond this many runs of absent pages a stretch is dropped as a whole, which
// bounds the calls per stretch.
constexpr size_t MAX_ABSENT_RUNS = 8;

// Pages that are absent were never written or are swapped out: dropping them
// is what makes the swapped ones read as zero, and costs nothing otherwise.
bool dropPages(char* at, size_t length) { return madvise(at, length, MADV_DONTNEED) == 0; }

// One stretch of at most STRETCH_PAGES pages, the flags of mincore per page.
void zeroStretch(char* base, size_t length, size_t page, const unsigned char* inMemory) {
  const size_t count = (length + page - 1) / page;
  size_t absentRuns = 0;
  for (size_t i = 0; i < count; ++i)
    if ((inMemory[i] & 1) == 0 && (i == 0 || (inMemory[i - 1] & 1) != 0)) ++absentRuns;
  if (absentRuns > MAX_ABSENT_RUNS) {
    if (!dropPages(base, length)) std::memset(base, 0, length);
    return;
  }
  for (size_t first = 0; first < count;) {
    const bool present = (inMemory[first] & 1) != 0;
    size_t end = first + 1;
    while (end < count && ((inMemory[end] & 1) != 0) == present) ++end;
    char* at = base + first * page;
    const size_t bytes = std::min(length, end * page) - first * page;
    if (present || !dropPages(at, bytes)) std::memset(at, 0, bytes);
    first = end;
  }
}
}  // namespace

// Pages in memory are zeroed in place: several times faster than dropping
// them and faulting them in again at the next search, and a used table is
// nearly all such pages. Pages that are absent are dropped, so those never
// written stay untouched. Either way every byte reads as zero afterwards.
void zeroTablePages(void* pages, size_t bytes) {
  if (pages == nullptr) return;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t stretch = STRETCH_PAGES * page;
  unsigned char inMemory[STRETCH_PAGES];
  char* base = static_cast<char*>(pages);
  for (size_t at = 0; at < bytes; at += stretch) {
    const size_t length = std::min(bytes - at, stretch);
    if (mincore(base + at, length, inMemory) == 0) {
      zeroStretch(base + at, length, page, inMemory);
    } else if (!dropPages(base + at, length)) {
      std::memset(base + at, 0, length);
    }
  }
}

void unmapTablePages(void* pages, size_t bytes) {
  if (pages != nullptr) munmap(pages, bytes);
}

void reportTableAllocationFailure() {
  std::fputs("Failed to allocate memory for transposition table.\n", stderr);
  std::fflush(stderr);
}
