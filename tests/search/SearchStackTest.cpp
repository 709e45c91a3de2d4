// The search thread's stack: what the frames really take, measured on a
// painted stack, against what the engine reserves for the deepest search.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "base/Output.h"
#include "common/TestBoards.h"
#include "search/SimplePVSearch.h"
#include "tests/search/SearchTestUtil.h"

namespace {

constexpr unsigned char PAINT = 0xA5;
const char* const KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// Runs `body` on a thread whose stack of `bytes` is painted first; returns
// how much of it the body wrote, from the top down to the lowest byte touched.
size_t stackUsed(size_t bytes, const std::function<void()>& body) {
  void* memory = nullptr;
  if (posix_memalign(&memory, 65536, bytes) != 0) return SIZE_MAX;
  std::unique_ptr<unsigned char, decltype(&std::free)> stack(static_cast<unsigned char*>(memory),
                                                             &std::free);
  std::memset(stack.get(), PAINT, bytes);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, stack.get(), bytes);
  pthread_t thread;
  const auto run = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  const bool started =
      pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&body)) == 0;
  pthread_attr_destroy(&attr);
  if (!started) return SIZE_MAX;
  pthread_join(thread, nullptr);
  size_t untouched = 0;
  while (untouched < bytes && stack.get()[untouched] == PAINT) ++untouched;
  return bytes - untouched;
}

// What a search needs besides its board: a table, a flag, a position.
struct OwnSearch {
  explicit OwnSearch(const char* fen) : position(fromFen(fen)) {
    searching.store(true);
    context.table = &table;
    context.searching = &searching;
    context.position = &position;
  }
  TranspositionTable table{1};
  std::atomic<bool> searching{false};
  Board position;
  SearchContext context;
};

}  // namespace

// Each ply of a chain of node and quiescence frames, from ply MAX_PLY - k
// down to the last, takes less than NODE_FRAME_BYTES, with room for two more
// frames (the quiescence frame a horizon node calls at its own ply, and the
// mate test of a fifty-move node); with the root's frames and the search
// object, the deepest search fits SEARCH_STACK_NEED.
TEST(SearchStack, DeepestChainFitsTheReservedStack) {
  OwnSearch own(KIWIPETE);
  SimplePVSearch search(own.context);
  const size_t bytes = SEARCH_STACK_NEED;
  const size_t frame = NODE_FRAME_BYTES * SANITIZER_FRAME_FACTOR;
  const auto chain = [&](int32_t k) {
    return stackUsed(bytes, [&] {
      Board board = own.position;
      PrincipalVariation line{};
      SearchProbe::pvSearch(search, board, -MATE_SCORE, MATE_SCORE, k, MAX_PLY - k, line);
    });
  };
  const size_t leaf = chain(0);
  ASSERT_NE(leaf, SIZE_MAX);
  size_t used = 0;
  constexpr int32_t LONGEST = 8;
  for (int32_t k = 1; k <= LONGEST; ++k) {
    used = chain(k);
    ASSERT_NE(used, SIZE_MAX);
    EXPECT_LE(used - leaf, static_cast<size_t>(k + 2) * frame) << k << " plies";
  }
  const size_t perPly = (used - chain(2)) / (LONGEST - 2);
  EXPECT_LT(perPly, frame);

  // The root's frames and the search object: a mated position searches no node.
  OwnSearch mated("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
  std::string out;
  captureOutput(&out);
  const size_t root = stackUsed(bytes, [&] {
    SimplePVSearch whole(mated.context);
    whole.search();
  });
  captureOutput(nullptr);
  ASSERT_NE(root, SIZE_MAX);
  EXPECT_LE(root, sizeof(SimplePVSearch) + ROOT_FRAMES_BYTES * SANITIZER_FRAME_FACTOR);

  const size_t deepest = root + leaf + static_cast<size_t>(MAX_PLY + 1) * perPly + 2 * frame;
  std::printf("stack: root %zu, leaf %zu, %zu a ply; deepest search %zu of %zu reserved\n", root, leaf,
              perPly, deepest, bytes);
  EXPECT_LT(deepest, bytes);
}
