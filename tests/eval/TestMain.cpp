#include <gtest/gtest.h>

#include "core/Board.h"

namespace {

// The evaluation reads the sliding-attack tables, which are filled at start-up.
class CoreEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { initCore(); }
};

const ::testing::Environment* const coreEnvironment =
    ::testing::AddGlobalTestEnvironment(new CoreEnvironment);

}  // namespace
