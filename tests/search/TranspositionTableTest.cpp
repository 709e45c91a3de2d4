#include "search/TranspositionTable.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "search/SimplePVSearch.h"

namespace {
const ScoredMove E2E4{{E2, E4, EMPTY}, TYPE_QUIET, 0};
}  // namespace

TEST(TranspositionTable, Sizing) {
  const std::pair<int64_t, uint64_t> cases[] = {{0, 1},         {1, 32768},     {64, 2097152},
                                                {100, 2097152}, {256, 8388608}, {4096, 134217728},
                                                {3, 65536},     {-5, 1}};
  for (const auto& [mb, count] : cases)
    EXPECT_EQ(TranspositionTable::entryCountFor(mb), count) << mb << " MB";
  // A 1 MB table indexes by the key's low 15 bits: keys that differ only
  // above them share a slot, keys that differ within them do not.
  TranspositionTable table(1);
  EXPECT_EQ(table.hashFull(), 0);
  table.store(5, 1, 1, EXACT, E2E4, 0);
  table.store(5 + 16384, 2, 1, EXACT, E2E4, 0);
  EXPECT_NE(table.probe(5), nullptr);
  table.store(5 + 32768, 3, 1, EXACT, E2E4, 0);
  EXPECT_EQ(table.probe(5), nullptr);
  EXPECT_NE(table.probe(5 + 16384), nullptr);
  EXPECT_NE(table.probe(5 + 32768), nullptr);
}

TEST(TranspositionTable, ProbeComparesTheFullKey) {
  TranspositionTable table(1);
  table.clear();
  const uint64_t first = 0x1234;
  const uint64_t second = first | (uint64_t{1} << 40);  // same slot, other key
  EXPECT_EQ(table.probe(first), nullptr);
  table.store(first, 55, 6, EXACT, E2E4, 0);
  ASSERT_NE(table.probe(first), nullptr);
  EXPECT_EQ(table.probe(first)->score, 55);
  EXPECT_EQ(table.probe(first)->hashDepth, 6);
  EXPECT_EQ(table.probe(first)->bound, EXACT);
  EXPECT_EQ(table.probe(first)->move.to, 28);
  table.store(second, -7, 1, UPPER_BOUND, NO_SCORED_MOVE, 0);
  EXPECT_EQ(table.probe(first), nullptr);
  ASSERT_NE(table.probe(second), nullptr);
  // A shallower store still replaces the slot.
  table.store(second, 9, 0, LOWER_BOUND, E2E4, 0);
  EXPECT_EQ(table.probe(second)->hashDepth, 0);
  EXPECT_EQ(table.probe(second)->score, 9);
  table.clear();
  EXPECT_EQ(table.probe(second), nullptr);
}

TEST(TranspositionTable, OneSlotTable) {
  TranspositionTable table(0);
  table.clear();
  table.store(1, 1, 1, EXACT, E2E4, 0);
  table.store(2, 2, 2, EXACT, E2E4, 0);
  EXPECT_EQ(table.probe(1), nullptr);
  ASSERT_NE(table.probe(2), nullptr);
  EXPECT_EQ(table.hashFull(), 1000);
  // Clearing keeps the store count; only the agent starts it again.
  table.clear();
  EXPECT_EQ(table.hashFull(), 1000);
  table.setWrites(0);
  EXPECT_EQ(table.hashFull(), 0);
}

TEST(TranspositionTable, HashFull) {
  const std::tuple<uint64_t, uint64_t, int32_t> cases[] = {
      {2, 0, 0},
      {2, 1, 500},
      {2, 2, 750},
      {2, 4, 937},
      {1, 0, 0},
      {1, 1, 1000},
      {8388608, 8388608, 632},
      {8388608, 0, 0},
      // Exact permilles, which a floating-point power misses by a hair below.
      {2, 3, 875},
      {5, 1, 200},
      {5, 3, 488},
      {10, 3, 271},
      {1000, 1, 1}};
  for (const auto& [slots, stores, permille] : cases)
    EXPECT_EQ(TranspositionTable::hashFullOf(slots, stores), permille)
        << slots << " slots, " << stores << " stores";
  TranspositionTable table(1);
  EXPECT_EQ(table.hashFull(), 0);
  table.setWrites(TranspositionTable::entryCountFor(1));
  EXPECT_EQ(table.hashFull(), 632);
}

// The integer figure against the floating-point formula over small tables,
// every power-of-two table from 2 to 2^40 slots up to 64 stores a slot (far
// past full) and random sizes: the same permille, except where the true
// figure lies within a billionth of a whole one and rounding decides.
TEST(TranspositionTable, HashFullMatchesTheFormula) {
  int64_t wrong = 0;
  const auto check = [&](uint64_t slots, uint64_t stores) {
    const long double exact = 1000.0L * (1.0L - std::pow(1.0L - 1.0L / static_cast<long double>(slots),
                                                         static_cast<long double>(stores)));
    const int32_t got = TranspositionTable::hashFullOf(slots, stores);
    if (got == static_cast<int32_t>(exact) || got == static_cast<int32_t>(exact + 1e-9L) ||
        got == static_cast<int32_t>(exact - 1e-9L))
      return;
    if (++wrong <= 5)
      ADD_FAILURE() << slots << " slots, " << stores << " stores: " << got << ", formula " << exact;
  };
  for (uint64_t slots = 1; slots <= 128; ++slots)
    for (uint64_t stores = 0; stores <= 1500; ++stores) check(slots, stores);
  std::mt19937_64 random(35);
  for (int bits = 1; bits <= 40; ++bits) {
    const uint64_t slots = uint64_t{1} << bits;
    for (int i = 0; i < 2000; ++i) check(slots, random() % (64 * slots + 1));
  }
  for (int i = 0; i < 50000; ++i) check((random() >> 40) + 1, random() >> (24 + random() % 40));
  EXPECT_EQ(wrong, 0);
}

// What a score stored at one ply reads as at another. The search's mates
// count from the root and pass unchanged whatever the plies; only scores at or
// beyond the mate score itself move with the ply.
TEST(TranspositionTable, ScoresReadBackAtAnotherPly) {
  struct Case {
    int32_t score;
    int32_t storedAt;
    int32_t readAt;
    int32_t read;
  };
  const Case cases[] = {
      {matedIn(5), 3, 7, matedIn(5)},
      {mateIn(9), 8, 2, mateIn(9)},
      {mateIn(1), 0, 40, 19999},
      {-19999, 1, 60, -19999},
      {350, 4, 9, 350},
      {0, 0, 99, 0},
      {MATE_SCORE, 3, 1, MATE_SCORE + 2},
      {MATE_SCORE + 5, 0, 5, MATE_SCORE},
      {-MATE_SCORE, 3, 1, -MATE_SCORE - 2},
      {-MATE_SCORE - 3, 7, 7, -MATE_SCORE - 3},
  };
  for (const Case& c : cases) {
    TranspositionTable table(1);
    table.store(77, c.score, 4, EXACT, NO_SCORED_MOVE, c.storedAt);
    ASSERT_NE(table.probe(77), nullptr);
    EXPECT_EQ(scoreFromTable(table.probe(77)->score, c.readAt), c.read)
        << c.score << " stored at ply " << c.storedAt << ", read at " << c.readAt;
  }
}

namespace {
bool allZeroBits(const TranspositionTable::HashEntry& slot) {
  const TranspositionTable::HashEntry zero{};
  return std::memcmp(&slot, &zero, sizeof slot) == 0;
}
bool allSlotsZero(const TranspositionTable& table, int64_t megabytes) {
  for (uint64_t key = 0; key < TranspositionTable::entryCountFor(megabytes); ++key)
    if (!allZeroBits(table.slotFor(key))) return false;
  return true;
}
}  // namespace

// A table is fresh zero pages, so the empty slot must be all zero bits. That
// is the slot clearing has always left: key 0 with zero fields, so only key 0
// hits it, and it reads as it always has.
TEST(TranspositionTable, EmptySlotIsAllZeroBits) {
  TranspositionTable table(1);
  const uint64_t keys[] = {0, 1, 0x1234, 32767, uint64_t{1} << 40, ~uint64_t{0}};
  for (uint64_t key : keys) {
    EXPECT_TRUE(allZeroBits(table.slotFor(key))) << key;
    if (key != 0) {
      EXPECT_EQ(table.probe(key), nullptr) << key;
    }
  }
  const TranspositionTable::HashEntry* zeroHit = table.probe(0);
  ASSERT_NE(zeroHit, nullptr);
  const ScoredMove move = zeroHit->move;
  EXPECT_EQ(zeroHit->score | zeroHit->hashDepth, 0);
  EXPECT_EQ(zeroHit->bound, LOWER_BOUND);
  EXPECT_EQ(move.move.from | move.move.to | move.move.promotionPiece | move.score, 0);
  EXPECT_EQ(move.type, TYPE_UNCLASSIFIED);

  // The one entry that is all zero bits is the empty slot itself.
  table.store(0, 0, 0, LOWER_BOUND, ScoredMove{{A1, A1, WHITE_PAWN}, TYPE_UNCLASSIFIED, 0}, 0);
  EXPECT_TRUE(allZeroBits(table.slotFor(0)));
}

// Every field comes back as stored, for every move kind the search stores:
// the search reads all of them from a hash move.
TEST(TranspositionTable, StoredEntryRoundTripsEveryField) {
  const ScoredMove moves[] = {
      E2E4,
      {{G1, F3, EMPTY}, TYPE_UNCLASSIFIED, 0},
      {{B1, C3, EMPTY}, TYPE_QUIET, 4100},
      {{D4, E5, EMPTY}, TYPE_WINNING_CAPTURE, 5400},
      {{D1, D8, EMPTY}, TYPE_EVEN_CAPTURE, 5000},
      {{D1, H5, EMPTY}, TYPE_LOSING_CAPTURE, -1700},
      {{E5, D6, EMPTY}, TYPE_EVEN_CAPTURE, 5000},  // en passant
      {{A7, A8, WHITE_QUEEN}, TYPE_PROMO, 9900},
      {{A7, A8, WHITE_KNIGHT}, TYPE_PROMO, 9000},
      {{G7, H8, WHITE_ROOK}, TYPE_PROMO_CAPTURE, 10400},
      {{G7, F8, WHITE_BISHOP}, TYPE_PROMO_CAPTURE, 10400},
      {{B2, B1, BLACK_QUEEN}, TYPE_PROMO, 9900},
      {{B2, A1, BLACK_KNIGHT}, TYPE_PROMO_CAPTURE, 10400},
      {{H2, H1, BLACK_ROOK}, TYPE_PROMO, 9000},
      {{H2, G1, BLACK_BISHOP}, TYPE_PROMO_CAPTURE, 9500},
      {{E1, G1, EMPTY}, TYPE_CASTLE, 5000},
      {{E1, C1, EMPTY}, TYPE_CASTLE, 5000},
      {{E8, G8, EMPTY}, TYPE_CASTLE, 5000},
      {{E8, C8, EMPTY}, TYPE_CASTLE, 5000},
      {{H8, A1, EMPTY}, TYPE_QUIET, INT32_MIN},
      {{A1, H8, EMPTY}, TYPE_QUIET, INT32_MAX},
      NO_SCORED_MOVE,
  };
  const int32_t scores[] = {-20000, -19999, -12345, -1, 0, 1, 777, 19999, 20000};
  const int32_t depths[] = {0, 1, 7, 63, 100};
  const BoundType bounds[] = {LOWER_BOUND, UPPER_BOUND, EXACT};
  TranspositionTable table(1);
  uint64_t key = 0x9E3779B97F4A7C15ULL;
  for (const ScoredMove& m : moves) {
    for (int32_t score : scores) {
      for (int32_t depth : depths) {
        for (BoundType bound : bounds) {
          key = key * 6364136223846793005ULL + 1442695040888963407ULL;
          const int32_t ply = depth % 13;
          SCOPED_TRACE(moveText(m.move) + " score " + std::to_string(score) + " depth " +
                       std::to_string(depth) + " bound " + std::to_string(static_cast<int32_t>(bound)));
          table.store(key, score, depth, bound, m, ply);
          const TranspositionTable::HashEntry* e = table.probe(key);
          ASSERT_NE(e, nullptr);
          const ScoredMove back = e->move;
          EXPECT_EQ(scoreFromTable(e->score, ply), score);
          EXPECT_EQ(e->hashDepth, depth);
          EXPECT_EQ(e->bound, bound);
          EXPECT_EQ(back.move.from, m.move.from);
          EXPECT_EQ(back.move.to, m.move.to);
          EXPECT_EQ(back.move.promotionPiece, m.move.promotionPiece);
          EXPECT_EQ(back.score, m.score);
          EXPECT_EQ(back.type, m.type);
        }
      }
    }
  }
}

// Clearing zeroes pages in memory in place and drops the others: whatever mix
// of written and untouched pages a search left, every slot ends empty.
TEST(TranspositionTable, ClearEmptiesEverySlotWhateverWasWritten) {
  // 4 MB: two stretches of 512 pages, 128 slots a page.
  const std::pair<const char*, uint64_t> patterns[] = {
      {"one slot", 1u << 30},         {"a few pages", 20011}, {"every other page", 256},
      {"one page in eight", 8 * 128}, {"every slot", 1},
  };
  TranspositionTable table(4);
  for (const auto& [name, step] : patterns) {
    for (uint64_t key = 5; key < TranspositionTable::entryCountFor(4); key += step)
      table.store(key | (uint64_t{7} << 40), 1, 2, EXACT, E2E4, 0);
    ASSERT_FALSE(allSlotsZero(table, 4)) << name;
    table.clear();
    EXPECT_TRUE(allSlotsZero(table, 4)) << name;
    EXPECT_EQ(table.probe(5 | (uint64_t{7} << 40)), nullptr) << name;
  }
}

namespace {
// Pages of the table's slots that are in memory, and how many pages it has.
std::pair<size_t, size_t> residentPages(const TranspositionTable& table, int64_t megabytes) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t bytes = static_cast<size_t>(TranspositionTable::entryCountFor(megabytes)) *
                       sizeof(TranspositionTable::HashEntry);
  std::vector<unsigned char> flags((bytes + page - 1) / page);
  void* first = const_cast<TranspositionTable::HashEntry*>(&table.slotFor(0));
  if (mincore(first, bytes, flags.data()) != 0) return {0, flags.size()};
  size_t in = 0;
  for (unsigned char f : flags) in += f & 1;
  return {in, flags.size()};
}
}  // namespace

// A new table takes no memory until it is made resident; then every page is
// in memory, and clearing keeps it so.
TEST(TranspositionTable, MadeResidentEveryPageIsInMemory) {
  TranspositionTable table(8);
  EXPECT_EQ(residentPages(table, 8).first, 0u);
  table.makeResident();
  const auto [in, all] = residentPages(table, 8);
  EXPECT_EQ(in, all);
  EXPECT_TRUE(allSlotsZero(table, 8));
  table.store(12345, 1, 2, EXACT, E2E4, 0);
  table.clear();
  EXPECT_EQ(residentPages(table, 8).first, all);
  EXPECT_TRUE(allSlotsZero(table, 8));
}

// Made resident a piece at a time between searches: whatever a search stored
// before stays as it was, and every page ends in memory, whatever the size.
TEST(TranspositionTable, PreparedPieceByPieceKeepsWhatWasStored) {
  for (const int64_t megabytes : {0, 1, 9}) {
    TranspositionTable table(megabytes);
    const uint64_t slots = TranspositionTable::entryCountFor(megabytes);
    const uint64_t step = slots / 7 + 1;
    for (uint64_t key = 3; key < slots; key += step)
      table.store(key | (uint64_t{9} << 40), 11, 4, LOWER_BOUND, E2E4, 0);
    // 64-bit counts, as the table's own: a 32-bit size_t would narrow them.
    const uint64_t bytes = slots * sizeof(TranspositionTable::HashEntry);
    const uint64_t pieces = (bytes + TranspositionTable::PREPARATION_PIECE_BYTES - 1) /
                            TranspositionTable::PREPARATION_PIECE_BYTES;
    uint64_t calls = 1;
    while (table.prepareNextPiece()) ++calls;
    EXPECT_EQ(calls, pieces) << megabytes << " MB";
    EXPECT_TRUE(table.isResident()) << megabytes << " MB";
    EXPECT_FALSE(table.prepareNextPiece()) << megabytes << " MB";
    const auto [in, all] = residentPages(table, megabytes);
    EXPECT_EQ(in, all) << megabytes << " MB";
    for (uint64_t key = 3; key < slots; key += step) {
      const TranspositionTable::HashEntry* e = table.probe(key | (uint64_t{9} << 40));
      ASSERT_NE(e, nullptr) << megabytes << " MB, key " << key;
      EXPECT_EQ(e->score, 11);
      EXPECT_EQ(e->hashDepth, 4);
    }
  }
}
