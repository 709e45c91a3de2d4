// Start-up when the default table cannot be had.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "e2e/EngineProcess.h"

TEST(Startup, TableAllocationFailureEndsWithStatusOne) {
#ifdef MORVANE_UNDER_SANITIZER
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#else
  // 200 MB of address space cannot hold the 256 MB default table.
  const std::string command = "sh -c 'ulimit -v 200000; exec " + engineUnderTest() + "' </dev/null 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char chunk[256];
  while (size_t n = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
  const int status = pclose(pipe);
  EXPECT_EQ(output, "Failed to allocate memory for transposition table.\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
#endif
}
