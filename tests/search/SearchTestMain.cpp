#include <gtest/gtest.h>

#include "core/Zobrist.h"

namespace {

// Searches read the sliding-attack and key tables filled at start-up.
class SearchEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { initCore(); }
};

const ::testing::Environment* const searchEnvironment =
    ::testing::AddGlobalTestEnvironment(new SearchEnvironment);

}  // namespace
