// A search allocates nothing: every operator new of the test program is
// counted while the flag is up.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/search/SearchTestUtil.h"

namespace {
std::atomic<bool> counting{false};
// Both atomics are constant-initialised, so an operator new that runs during static start-up
// already finds them valid.
std::atomic<uint64_t> allocations{0};

// Must not use operator new itself, or it would recurse. A request for zero bytes becomes one
// byte, because malloc(0) may return null, which would be taken for a failure here.
void* allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The exception has to be caught here, since leaving a noexcept function would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
// The memory comes from malloc, so each replaced delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace search_test;

TEST(Allocation, SearchesAllocateNothing) {
  struct Case {
    const char* fen;
    // Used only when timed is false; a timed case gets DEFAULT_MAX_DEPTH instead.
    int32_t depth;
    bool timed;
    int32_t lines = 1;
  };
  const Case cases[] = {
      {START_FEN, 6, false},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, false},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 7, false},
      {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 0, true},
      {START_FEN, 6, false, 5},
  };
  // The counter sees what it should.
  counting.store(true);
  delete new std::string(64, 'x');
  counting.store(false);
  // Without this check, a count of zero further down could just mean that the replaced operators
  // are not in use.
  ASSERT_GE(allocations.load(), 1u);
  for (const Case& c : cases) {
    SearchSetup setup(fromFen(c.fen));
    // Reports included, to a sink that keeps nothing.
    SearchContext context = setup.context();
    uint64_t reports = 0;
    // The lambda captures nothing and reaches the counter through the void pointer, so reports
    // must outlive the search.
    context.reports = {[](const SearchReport&, void* n) { ++*static_cast<uint64_t*>(n); }, &reports};
    SimplePVSearch search(context);
    search.setLimits({.untimed = !c.timed,
                      .maxDepth = c.timed ? DEFAULT_MAX_DEPTH : c.depth,
                      .searchTime = 30,
                      .multiPv = c.lines,
                      .showWdl = c.lines > 1});
    // Clears the count left by the trial allocation above. The flag is up only around search(), so
    // building the setup and the test's own messages stay uncounted.
    allocations.store(0);
    counting.store(true);
    const SearchResult result = search.search();
    counting.store(false);
    EXPECT_EQ(allocations.load(), 0u) << c.fen;
    EXPECT_GT(reports, 0u);
    EXPECT_GT(result.nodes, 0u);
  }
}
