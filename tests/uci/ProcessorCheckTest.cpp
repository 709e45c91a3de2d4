// What the engine says, before its banner, on a processor its build cannot
// run on; and the processor's own instruction sets read right.
#include <gtest/gtest.h>

#include <string>

#include "uci/ProcessorCheck.h"

namespace {
// Checks two functions against fixed expectations: missingInstructionSetsLine, which compares a
// required and a present bit mask and writes a sentence into the caller's buffer, and
// processorInstructionSets, which reads the machine the test runs on. The first two tests pass
// made-up masks, so their results are the same on every processor. The last one depends on the
// host and is compiled for x86 alone. Each processor mask here builds on the one before it, so a
// bit added to CORE2 also reaches NEHALEM and HASWELL.
constexpr uint32_t CORE2 = SET_SSE2 | SET_SSE3 | SET_SSSE3;
constexpr uint32_t NEHALEM = CORE2 | SET_SSE4_1 | SET_SSE4_2 | SET_POPCNT;
constexpr uint32_t HASWELL =
    NEHALEM | SET_AVX | SET_AVX2 | SET_FMA | SET_F16C | SET_MOVBE | SET_BMI | SET_BMI2 | SET_LZCNT;
constexpr const char* FILE_NAME = "morvane-0.5qx-linux-x86-64.tar.gz";
const std::string LACKS = "This processor lacks ";
const std::string USES = ", which this build of Morvane uses. ";
const std::string BUILD_ONE =
    "No release file runs on it: build one from the sources with cmake -DMORVANE_POPCNT=OFF.";
}  // namespace

// Which release file runs where: the one named when the processor has what
// every release needs, a build without POPCNT where it has SSE2, nothing below.
TEST(ProcessorCheck, NamesWhatIsMissingAndWhatRunsThere) {
  struct Case {
    const char* name;
    uint32_t required;
    uint32_t present;
    std::string line;  // empty: nothing is missing
  };
  // The advice at the end follows from what is present, not from what is missing. HASWELL without
  // the bits of NEHALEM leaves eight names, AVX to LZCNT, and since NEHALEM has SSE2 and POPCNT
  // the release file is named. CORE2 has no POPCNT, so the same build there gets the cmake advice
  // instead.
  const Case cases[] = {
      {"release on Nehalem", SET_SSE2 | SET_POPCNT, NEHALEM, ""},
      {"release on Core 2", SET_SSE2 | SET_POPCNT, CORE2, LACKS + "POPCNT" + USES + BUILD_ONE},
      {"i686 release on Pentium III", SET_SSE2 | SET_POPCNT, 0,
       LACKS + "SSE2 and POPCNT" + USES +
           "No release file runs on it, and no build does: Morvane needs SSE2."},
      {"native Haswell build on Nehalem", HASWELL, NEHALEM,
       LACKS + "AVX, AVX2, FMA, F16C, MOVBE, BMI1, BMI2 and LZCNT" + USES + "The release file " +
           FILE_NAME + " runs on it."},
      {"native build on Core 2", HASWELL, CORE2,
       LACKS + "SSE4.1, SSE4.2, POPCNT, AVX, AVX2, FMA, F16C, MOVBE, BMI1, BMI2 and LZCNT" + USES +
           BUILD_ONE},
      {"AVX-512 build on Haswell", HASWELL | SET_AVX512F | SET_AVX512BW, HASWELL,
       LACKS + "AVX512F and AVX512BW" + USES + "The release file " + FILE_NAME + " runs on it."},
      {"build without POPCNT on Core 2", SET_SSE2, CORE2, ""},
  };
  for (const Case& c : cases) {
    // The marker text shows that the buffer is not written when nothing is missing.
    char line[512] = "untouched";
    const bool missing = missingInstructionSetsLine(c.required, c.present, FILE_NAME, line, sizeof line);
    EXPECT_EQ(missing, !c.line.empty()) << c.name;
    EXPECT_EQ(std::string(line), c.line.empty() ? "untouched" : c.line) << c.name;
  }
}

TEST(ProcessorCheck, ALineLongerThanItsBufferIsCut) {
  char whole[512];
  ASSERT_TRUE(missingInstructionSetsLine(HASWELL, CORE2, FILE_NAME, whole, sizeof whole));
  char line[40];
  line[sizeof line - 1] = 'x';
  // The size passed is 39, one less than the array, so 38 characters and the terminator fit and
  // the 'x' at index 39 must survive.
  ASSERT_TRUE(missingInstructionSetsLine(HASWELL, CORE2, FILE_NAME, line, sizeof line - 1));
  EXPECT_EQ(std::string(line), std::string(whole).substr(0, sizeof line - 2));
  EXPECT_EQ(line[sizeof line - 1], 'x');
}

#if defined(__x86_64__) || defined(__i386__)
// The processor's sets as the compiler's own detection reads them, for every
// set both compilers can name; and this build runs here, so it lacks none.
TEST(ProcessorCheck, ReadsTheProcessorAsTheCompilerDoes) {
  // Fills in the processor data that the __builtin_cpu_supports calls below read.
  __builtin_cpu_init();
  const uint32_t sets = processorInstructionSets();
  // The builtin returns an int whose nonzero value need not be 1; storing it as bool makes it
  // comparable with the masked test below. F16C, MOVBE, LZCNT and ADX are not in this table.
  const std::pair<uint32_t, bool> known[] = {
      {SET_SSE2, __builtin_cpu_supports("sse2")},
      {SET_SSE3, __builtin_cpu_supports("sse3")},
      {SET_SSSE3, __builtin_cpu_supports("ssse3")},
      {SET_SSE4_1, __builtin_cpu_supports("sse4.1")},
      {SET_SSE4_2, __builtin_cpu_supports("sse4.2")},
      {SET_POPCNT, __builtin_cpu_supports("popcnt")},
      {SET_AVX, __builtin_cpu_supports("avx")},
      {SET_AVX2, __builtin_cpu_supports("avx2")},
      {SET_FMA, __builtin_cpu_supports("fma")},
      {SET_BMI, __builtin_cpu_supports("bmi")},
      {SET_BMI2, __builtin_cpu_supports("bmi2")},
      {SET_AVX512F, __builtin_cpu_supports("avx512f")},
      {SET_AVX512DQ, __builtin_cpu_supports("avx512dq")},
      {SET_AVX512CD, __builtin_cpu_supports("avx512cd")},
      {SET_AVX512BW, __builtin_cpu_supports("avx512bw")},
      {SET_AVX512VL, __builtin_cpu_supports("avx512vl")},
      {SET_AVX512IFMA, __builtin_cpu_supports("avx512ifma")},
      {SET_AVX512VBMI, __builtin_cpu_supports("avx512vbmi")},
      {SET_AVX512VBMI2, __builtin_cpu_supports("avx512vbmi2")},
      {SET_AVX512VNNI, __builtin_cpu_supports("avx512vnni")},
      {SET_AVX512BITALG, __builtin_cpu_supports("avx512bitalg")},
      {SET_AVX512VPOPCNTDQ, __builtin_cpu_supports("avx512vpopcntdq")},
  };
  for (const auto& [set, supported] : known)
    EXPECT_EQ((sets & set) != 0, supported) << "instruction set bit " << set;
  // Bits the build uses but the processor lacks; one left over fails the test.
  EXPECT_EQ(BUILD_INSTRUCTION_SETS & ~sets, 0u);
  // An empty constant would pass the check above, since 0 has no bits to miss.
  EXPECT_NE(BUILD_INSTRUCTION_SETS & SET_SSE2, 0u);
}
#endif
