#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "base/Platform.h"
#include "search/Score.h"
#include "search/ScoredMove.h"

enum class BoundType : int32_t { LOWER_BOUND = 0, UPPER_BOUND = 1, EXACT = 2 };
using enum BoundType;

// The one line a failed table allocation writes, on standard error.
void reportTableAllocationFailure();

// A scored move as a slot keeps it: squares, promotion piece and label are
// all below 128 and take one byte each; the ordering score is kept whole.
struct StoredMove {
  int32_t score;
  int8_t from;
  int8_t to;
  int8_t promotionPiece;
  int8_t type;

  StoredMove& operator=(const ScoredMove& m) {
    score = m.score;
    from = static_cast<int8_t>(m.move.from);
    to = static_cast<int8_t>(m.move.to);
    promotionPiece = static_cast<int8_t>(m.move.promotionPiece);
    type = static_cast<int8_t>(m.type);
    return *this;
  }
  // The search reads a stored move as the scored move it was given.
  operator ScoredMove() const {
    return {{static_cast<Square>(from), static_cast<Square>(to), static_cast<Piece>(promotionPiece)},
            static_cast<MoveType>(type),
            score};
  }
};

// A direct-mapped table: one slot per index, every store overwrites its slot,
// the full key is compared on probe. The slots are zero-filled pages taken
// from the operating system: a new table costs no time and no memory until
// it is made resident, which the agent does while no search runs. A search
// on a table not yet resident reads and writes the same slots; its pages are
// only slower to reach the first time.
class TranspositionTable {
 public:
  // 32 bytes, so a table of N megabytes takes at most N MiB. All zero bits is
  // the empty slot: key 0, zero fields and the all-zero move, which is what
  // clearing a table has always left. A store of exactly that entry cannot be
  // told from an empty slot and need not be: a probe returns the same.
  // Aligned to its size, so no slot straddles two cache lines.
  struct alignas(32) HashEntry {
    uint64_t key;
    int32_t score;
    int32_t hashDepth;
    BoundType bound;
    StoredMove move;
    int32_t unused;
  };
  static_assert(sizeof(HashEntry) == 32 && alignof(HashEntry) == 32);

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

  // A table the process cannot have ends the program, as at start-up.
  explicit TranspositionTable(int64_t megabytes) : TranspositionTable(megabytes, std::nothrow) {
    if (entries == nullptr) {
      reportTableAllocationFailure();
      std::_Exit(1);
    }
  }

  // Null when the slots cannot be had, for a caller that can go on without.
  static std::unique_ptr<TranspositionTable> tryCreate(int64_t megabytes) {
    std::unique_ptr<TranspositionTable> table(new TranspositionTable(megabytes, std::nothrow));
    if (table->entries == nullptr) table.reset();
    return table;
  }

  TranspositionTable(const TranspositionTable&) = delete;
  TranspositionTable& operator=(const TranspositionTable&) = delete;
  ~TranspositionTable() { unmapPages(entries, bytes()); }

  // Every slot empty again: resident pages are zeroed in place and stay
  // resident, pages never written stay untouched.
  void clear() {
    if (!zeroPages(entries, bytes())) preparedBytes = 0;
  }

  // The table is made resident in pieces of this size, so whoever prepares
  // it can stop between two of them; a large page each.
  static constexpr size_t PREPARATION_PIECE_BYTES = size_t{2} << 20;

  // Brings the next piece of the table into memory, whatever slots a search
  // has already written there staying as they are. False once every piece is
  // in memory. Never while a search runs on the table.
  bool prepareNextPiece() {
    if (isResident()) return false;
    const size_t length = std::min(PREPARATION_PIECE_BYTES, bytes() - preparedBytes);
    populatePages(reinterpret_cast<char*>(entries) + preparedBytes, length);
    preparedBytes += length;
    return !isResident();
  }
  // Every page in memory, so a search never waits for the kernel to zero a
  // page at its first store. Costs what the whole table's memory costs, once.
  void makeResident() {
    while (prepareNextPiece()) {
    }
  }
  bool isResident() const { return entries == nullptr || preparedBytes >= bytes(); }

  // The slot of the key when it holds exactly this key, else nullptr.
  const HashEntry* probe(uint64_t key) const {
    const HashEntry* e = &entries[slotOf(key)];
    return e->key == key ? e : nullptr;
  }

  // Starts loading the key's slot, so the probe of a position about to be
  // searched finds it in the cache; a hint only, nothing is read or written.
  void prefetch(uint64_t key) const { __builtin_prefetch(&entries[slotOf(key)]); }

  // The slot the key maps to, whatever it holds: the tests' view of a slot's
  // bytes.
  const HashEntry& slotFor(uint64_t key) const { return entries[slotOf(key)]; }

  void store(uint64_t key, int32_t score, int32_t depth, BoundType bound, const ScoredMove& move,
             int32_t ply) {
    HashEntry& e = entries[slotOf(key)];
    e.key = key;
    // Mate scores as they are: see search/Score.h.
    e.score = scoreToTable(score, ply);
    e.hashDepth = depth;
    e.bound = bound;
    e.move = move;
    ++writes;
  }

  // Expected permille of slots in use after `writes` random stores.
  int32_t hashFull() const { return hashFullOf(entryCount, writes); }
  // 1000 * (1 - (1 - 1/slots)^stores), floored, in integers so that every
  // processor prints the same figure. The power is a 64-bit mantissa with a
  // count of leading zero bits, so it keeps its precision however small it
  // gets; every product truncates, so the power is never above its true
  // value and an exact permille (two slots, one store: 500) comes out exact.
  // The table reads as full (1000) once at most one slot in 2^65 is expected
  // empty, the point where a 64-bit mantissa can no longer tell 1 - p from 1.
  static int32_t hashFullOf(uint64_t slots, uint64_t stores) {
    if (stores == 0) return 0;
    if (slots <= 1) return 1000;
    // The value m * 2^-(64 + z), with m's top bit set. (slots - 1) / slots
    // = 1 - ceil(2^64 / slots) / 2^64, at least one half.
    struct Power {
      uint64_t m;
      uint64_t z;
    };
    const auto times = [](Power a, Power b) {
      uint64_t low = 0;
      uint64_t high = multiplyWide(a.m, b.m, low);
      uint64_t z = a.z + b.z;
      if ((high >> 63) == 0) {
        high = (high << 1) | (low >> 63);
        ++z;
      }
      return Power{high, z};
    };
    Power square{UINT64_MAX - UINT64_MAX / slots, 0};
    Power power{0, 0};
    bool started = false;
    for (uint64_t n = stores;;) {
      if (n & 1) {
        power = started ? times(power, square) : square;
        started = true;
      }
      n >>= 1;
      // Far past full: the rest of the power changes nothing.
      if (n == 0 || (started && power.z > 64)) break;
      square = times(square, square);
    }
    constexpr uint64_t HALF = uint64_t{1} << 63;
    if (power.z > 64 || (power.z == 64 && power.m == HALF)) return 1000;
    if (power.z == 64) return 999;
    uint64_t unused = 0;
    return static_cast<int32_t>(multiplyWide(0 - (power.m >> power.z), 1000, unused));
  }

  // The store count the fill estimate reads; the agent starts each search at 0.
  void setWrites(uint64_t w) { writes = w; }

 private:
  // a * b as two 64-bit halves (the high one returned) from the four 32-bit
  // partial products: 32-bit x86 has no 128-bit type.
  static uint64_t multiplyWide(uint64_t a, uint64_t b, uint64_t& low) {
    const uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const uint64_t bottom = aLow * bLow, cross1 = aLow * bHigh, cross2 = aHigh * bLow;
    const uint64_t middle = (bottom >> 32) + (cross1 & 0xFFFFFFFFu) + (cross2 & 0xFFFFFFFFu);
    low = (middle << 32) | (bottom & 0xFFFFFFFFu);
    return aHigh * bHigh + (cross1 >> 32) + (cross2 >> 32) + (middle >> 32);
  }

  // Leaves `entries` null when the slots cannot be had.
  TranspositionTable(int64_t megabytes, std::nothrow_t) {
    const uint64_t count = entryCountFor(megabytes);
    // A table this process cannot address is an allocation failure, not a wrap-around.
    if (count > SIZE_MAX / sizeof(HashEntry)) return;
    entryCount = static_cast<size_t>(count);
    indexMask = entryCount - 1;
    entries = static_cast<HashEntry*>(mapZeroedPages(bytes()));
  }

  size_t bytes() const { return entryCount * sizeof(HashEntry); }
  size_t slotOf(uint64_t key) const {
    return static_cast<size_t>(static_cast<uint32_t>(key) & static_cast<uint32_t>(indexMask));
  }

  size_t entryCount = 1;
  size_t indexMask = 0;
  HashEntry* entries = nullptr;
  uint64_t writes = 0;
  // The pieces from the start up to here are in memory.
  size_t preparedBytes = 0;
};
