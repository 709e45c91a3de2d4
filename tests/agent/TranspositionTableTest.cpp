/*
 * Drives the agent's hash table through its public calls and compares the results with hand-worked
 * values. The static helpers for sizing, fill estimate and mate scores are checked without a table
 * where possible. The probe and store tests build tables of one megabyte or a single slot, clear
 * them before the first store, and pick keys that collide on purpose. The store count is separate
 * state: stores raise it, clearing leaves it, and the fill estimate reads it.
 */
#include "agent/TranspositionTable.h"

#include <gtest/gtest.h>

#include "agent/SearchAgent.h"

namespace {
using Table = SearchAgent::HashTable;
const MoveIterator::Move E2E4{E2, E4, EMPTY, 0, TYPE_QUIET};
}  // namespace

TEST(TranspositionTable, Sizing) {
  // A slot takes 32 bytes and the count is rounded down to a power of two: 100 MB would hold
  // 3276800 slots and gets 2097152. A negative size counts as zero, which still gives one slot.
  const std::pair<int64_t, uint64_t> cases[] = {
      {0, 1},        {1, 32768},     {64, 2097152}, {100, 2097152},
      {256, 8388608}, {4096, 134217728}, {3, 65536}, {-5, 1}};
  for (const auto& [mb, count] : cases) EXPECT_EQ(Table::entryCountFor(mb), count) << mb << " MB";
  Table table("DefaultHashTable", 1);
  EXPECT_EQ(table.getEntryCount(), 32768u);
  EXPECT_EQ(table.getIndexMask(), 32767u);
  EXPECT_EQ(table.getName(), "DefaultHashTable");
  EXPECT_EQ(table.getWrites(), 0u);
}

TEST(TranspositionTable, ProbeComparesTheFullKey) {
  Table table("t", 1);
  table.clear();
  const uint64_t first = 0x1234;
  // With an index mask of 32767, bit 40 takes no part in the index, so only the key comparison can
  // tell the two apart.
  const uint64_t second = first | (uint64_t{1} << 40);  // same slot, other key
  EXPECT_EQ(table.probe(first), nullptr);
  table.store(first, 55, 6, EXACT, E2E4, 0);
  ASSERT_NE(table.probe(first), nullptr);
  EXPECT_EQ(table.probe(first)->score, 55);
  EXPECT_EQ(table.probe(first)->hashDepth, 6);
  EXPECT_EQ(table.probe(first)->bound, EXACT);
  // Squares count from a1 along the ranks, so e4 is 3 * 8 + 4 = 28.
  EXPECT_EQ(table.probe(first)->move.to, 28);
  table.store(second, -7, 1, UPPER_BOUND, EMPTY_MOVE, 0);
  EXPECT_EQ(table.probe(first), nullptr);
  ASSERT_NE(table.probe(second), nullptr);
  // A shallower store still replaces the slot.
  table.store(second, 9, 0, LOWER_BOUND, E2E4, 0);
  EXPECT_EQ(table.probe(second)->hashDepth, 0);
  EXPECT_EQ(table.probe(second)->score, 9);
  EXPECT_EQ(table.getWrites(), 3u);
  table.clear();
  EXPECT_EQ(table.probe(second), nullptr);
  EXPECT_EQ(table.getWrites(), 3u);  // clearing keeps the store count
}

TEST(TranspositionTable, OneSlotTable) {
  Table table("t", 0);
  table.clear();
  table.store(1, 1, 1, EXACT, E2E4, 0);
  table.store(2, 2, 2, EXACT, E2E4, 0);
  EXPECT_EQ(table.probe(1), nullptr);
  ASSERT_NE(table.probe(2), nullptr);
  EXPECT_EQ(table.hashFull(), 1000);
}

TEST(TranspositionTable, HashFull) {
  // The estimate is 1000 * (1 - (1 - 1/slots)^stores), cut down and not rounded: 2 slots and 4
  // stores give 937.5, hence 937. As many stores as slots in a large table approach 1 - 1/e, hence
  // 632.
  const std::tuple<uint64_t, uint64_t, int32_t> cases[] = {
      {2, 0, 0}, {2, 1, 500}, {2, 2, 750}, {2, 4, 937}, {1, 0, 0}, {1, 1, 1000},
      {8388608, 8388608, 632}, {8388608, 0, 0}};
  for (const auto& [slots, stores, permille] : cases)
    EXPECT_EQ(Table::hashFullOf(slots, stores), permille) << slots << " slots, " << stores << " stores";
  Table table("t", 1);
  EXPECT_EQ(table.hashFull(), 0);
  // Nothing is stored here: the estimate follows the counter, not the slots' contents.
  table.setWrites(table.getEntryCount());
  EXPECT_EQ(table.hashFull(), 632);
}

TEST(TranspositionTable, MateScoresRoundTripByPly) {
  const int32_t scores[] = {20000, 20005, -20000, -20003, 19999, -19999, 0, 19990, -19990, 350};
  for (int32_t ply : {0, 1, 7, 99}) {
    for (int32_t s : scores) {
      EXPECT_EQ(Table::scoreFromTable(Table::scoreToTable(s, ply), ply), s) << s << " at ply " << ply;
    }
  }
  // Scores strictly inside the mate bound pass unchanged.
  EXPECT_EQ(Table::scoreToTable(19999, 5), 19999);
  EXPECT_EQ(Table::scoreFromTable(-19999, 5), -19999);
  EXPECT_EQ(Table::scoreToTable(20000, 3), 20003);
  EXPECT_EQ(Table::scoreFromTable(20003, 3), 20000);
}
