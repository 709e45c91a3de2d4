#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/MoveIterator.h"

enum BoundType : int32_t { LOWER_BOUND = 0, UPPER_BOUND = 1, EXACT = 2 };

// Scores at or beyond this bound are shifted by the node's ply on the way in
// and back on the way out; ordinary mate scores lie strictly inside it.
inline constexpr int32_t TT_MATE_BOUND = 20000;

// A direct-mapped table: one slot per index, every store overwrites its slot,
// the full key is compared on probe.
template <typename Key, typename Value>
class TranspositionTable {
 public:
  struct HashEntry {
    Key key;
    int32_t score;
    int32_t hashDepth;
    int32_t bound;
    MoveIterator::Move move;
  };

  // Sized at 32 bytes per slot, rounded down to a power of two (at least 2
  // slots from 64 bytes on, a single slot below that).
  static uint64_t entryCountFor(int64_t megabytes) {
    if (megabytes < 0) megabytes = 0;
    uint64_t bytes = static_cast<uint64_t>(megabytes) * 1048576ULL;
    if (bytes < 64) return 1;
    uint64_t n = 2;
    while (n * 2 * 32 <= bytes) n *= 2;
    return n;
  }

  TranspositionTable(std::string name, int64_t megabytes)
      : sizeMb(megabytes), tableName(std::move(name)) {
    uint64_t count = entryCountFor(megabytes);
    // A table this process cannot address is an allocation failure, not a wrap-around.
    if (count > SIZE_MAX / sizeof(HashEntry)) allocationFailed();
    entryCount = static_cast<size_t>(count);
    indexMask = entryCount - 1;
    entries = static_cast<HashEntry*>(std::calloc(entryCount, sizeof(HashEntry)));
    if (entries == nullptr) allocationFailed();
    const Value defaults{};
    for (size_t i = 0; i < entryCount; ++i) {
      entries[i].key = 0;
      entries[i].score = defaults.score;
      entries[i].hashDepth = defaults.hashDepth;
      entries[i].bound = defaults.bound;
      entries[i].move = defaults.move;
    }
    writes = 0;
  }

  TranspositionTable(const TranspositionTable&) = delete;
  TranspositionTable& operator=(const TranspositionTable&) = delete;
  virtual ~TranspositionTable() { std::free(entries); }

  void clear() { std::memset(static_cast<void*>(entries), 0, entryCount * sizeof(HashEntry)); }

  // Starts loading the key's slot into the cache ahead of its probe.
  void prefetch(Key key) const { __builtin_prefetch(&entries[slotOf(key)]); }

  // The slot of the key when it holds exactly this key, else nullptr.
  const HashEntry* probe(Key key) const {
    const HashEntry* e = &entries[slotOf(key)];
    return e->key == key ? e : nullptr;
  }

  void store(Key key, int32_t score, int32_t depth, int32_t bound,
             const MoveIterator::Move& move, int32_t ply) {
    HashEntry& e = entries[slotOf(key)];
    e.key = key;
    e.score = scoreToTable(score, ply);
    e.hashDepth = depth;
    e.bound = bound;
    e.move = move;
    ++writes;
  }

  static int32_t scoreToTable(int32_t score, int32_t ply) {
    if (score >= TT_MATE_BOUND) return score + ply;
    if (score <= -TT_MATE_BOUND) return score - ply;
    return score;
  }
  static int32_t scoreFromTable(int32_t stored, int32_t ply) {
    if (stored > TT_MATE_BOUND - 1) return stored - ply;
    if (stored < -(TT_MATE_BOUND - 1)) return stored + ply;
    return stored;
  }

  // Expected permille of slots in use after `writes` random stores.
  int32_t hashFull() const { return hashFullOf(entryCount, writes); }
  static int32_t hashFullOf(uint64_t slots, uint64_t stores) {
    long double p = std::pow(1.0L - 1.0L / static_cast<long double>(slots),
                             static_cast<long double>(stores));
    return static_cast<int32_t>(1000.0L * (1.0L - p));
  }

  int64_t getSizeMb() const { return sizeMb; }
  const std::string& getName() const { return tableName; }
  size_t getEntryCount() const { return entryCount; }
  size_t getIndexMask() const { return indexMask; }
  uint64_t getWrites() const { return writes; }
  void setWrites(uint64_t w) { writes = w; }

 private:
  size_t slotOf(Key key) const {
    return static_cast<size_t>(static_cast<uint32_t>(key) & static_cast<uint32_t>(indexMask));
  }
  [[noreturn]] static void allocationFailed() {
    std::fputs("Failed to allocate memory for transposition table.\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }

  int64_t sizeMb;
  std::string tableName;
  size_t entryCount = 1;
  size_t indexMask = 0;
  HashEntry* entries = nullptr;
  uint64_t writes = 0;
};
