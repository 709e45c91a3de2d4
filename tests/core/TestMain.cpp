#include <gtest/gtest.h>

#include "core/Zobrist.h"

namespace {
// The start-up tables every board operation needs.
class CoreEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { initCore(); }
};
const auto* const coreEnvironment = ::testing::AddGlobalTestEnvironment(new CoreEnvironment);
}  // namespace
