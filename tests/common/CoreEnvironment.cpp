// Every test program needs the start-up tables (sliding attacks, keys) that
// the program entry fills before the first board exists.
#include <gtest/gtest.h>

#include "core/Zobrist.h"

namespace {
class CoreEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { initCore(); }
};
const ::testing::Environment* const coreEnvironment =
    ::testing::AddGlobalTestEnvironment(new CoreEnvironment);
}  // namespace
