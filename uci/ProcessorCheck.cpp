// The processor check, run before anything else of the engine (its static
// initialisers included) and compiled for the first processors of its family
// (see CMakeLists.txt), so that it runs where the rest of the build cannot.
// For the same reason it calls nothing inline that other files compile with
// the build's own flags: plain C strings, the C library and <cpuid.h>.
#include "uci/ProcessorCheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "uci/Version.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {
// Names as processor makers write them, in the order of the bits.
constexpr const char* SET_NAMES[INSTRUCTION_SET_COUNT] = {
    "SSE2",         "SSE3",           "SSSE3",      "SSE4.1",     "SSE4.2",      "POPCNT",
    "AVX",          "AVX2",           "FMA",        "F16C",       "MOVBE",       "BMI1",
    "BMI2",         "LZCNT",          "ADX",        "AVX512F",    "AVX512DQ",    "AVX512CD",
    "AVX512BW",     "AVX512VL",       "AVX512IFMA", "AVX512VBMI", "AVX512VBMI2", "AVX512VNNI",
    "AVX512BITALG", "AVX512VPOPCNTDQ"};

// Appends text to the line, cutting it at the buffer's end.
void append(char* out, size_t size, const char* text) {
  size_t used = std::strlen(out);
  while (*text != '\0' && used + 1 < size) out[used++] = *text++;
  out[used] = '\0';
}
}  // namespace

#if defined(__x86_64__) || defined(__i386__)
namespace {
// The register state the system saves on a thread switch (XCR0): the wider
// registers are usable only where it keeps them.
uint64_t savedRegisterState() {
  uint32_t low = 0, high = 0;
  __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(low), "=d"(high) : "c"(0));  // xgetbv
  return (static_cast<uint64_t>(high) << 32) | low;
}

uint32_t bit(uint32_t word, int index, InstructionSet set) {
  return (word >> index) & 1u ? static_cast<uint32_t>(set) : 0u;
}
}  // namespace

uint32_t processorInstructionSets() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return 0;
  uint32_t sets = bit(d, 26, SET_SSE2) | bit(c, 0, SET_SSE3) | bit(c, 9, SET_SSSE3) |
                  bit(c, 19, SET_SSE4_1) | bit(c, 20, SET_SSE4_2) | bit(c, 23, SET_POPCNT) |
                  bit(c, 22, SET_MOVBE);
  uint32_t wide = bit(c, 28, SET_AVX) | bit(c, 12, SET_FMA) | bit(c, 29, SET_F16C);
  const bool systemSaves = (c >> 27) & 1u;  // OSXSAVE
  const uint64_t state = systemSaves ? savedRegisterState() : 0;
  const bool ymm = (state & 0x6) == 0x6;
  const bool zmm = (state & 0xE6) == 0xE6;
  if (__get_cpuid_max(0, nullptr) >= 7) {
    __cpuid_count(7, 0, a, b, c, d);
    sets |= bit(b, 3, SET_BMI) | bit(b, 8, SET_BMI2) | bit(b, 19, SET_ADX);
    wide |= bit(b, 5, SET_AVX2);
    if (ymm && zmm)
      sets |= bit(b, 16, SET_AVX512F) | bit(b, 17, SET_AVX512DQ) | bit(b, 21, SET_AVX512IFMA) |
              bit(b, 28, SET_AVX512CD) | bit(b, 30, SET_AVX512BW) | bit(b, 31, SET_AVX512VL) |
              bit(c, 1, SET_AVX512VBMI) | bit(c, 6, SET_AVX512VBMI2) | bit(c, 11, SET_AVX512VNNI) |
              bit(c, 12, SET_AVX512BITALG) | bit(c, 14, SET_AVX512VPOPCNTDQ);
  }
  if (ymm) sets |= wide;
  if (__get_cpuid(0x80000001, &a, &b, &c, &d)) sets |= bit(c, 5, SET_LZCNT);
  return sets;
}
#else
uint32_t processorInstructionSets() { return 0; }
#endif

bool missingInstructionSetsLine(uint32_t required, uint32_t present, const char* releaseFile, char* out,
                                size_t size) {
  const uint32_t missing = required & ~present;
  if (missing == 0 || size == 0) return false;
  out[0] = '\0';
  append(out, size, "This processor lacks ");
  int left = 0;
  for (int i = 0; i < INSTRUCTION_SET_COUNT; ++i) left += (missing >> i) & 1u;
  for (int i = 0; i < INSTRUCTION_SET_COUNT; ++i) {
    if (((missing >> i) & 1u) == 0) continue;
    append(out, size, SET_NAMES[i]);
    --left;
    append(out, size, left > 1 ? ", " : left == 1 ? " and " : "");
  }
  append(out, size, ", which this build of Morvane uses. ");
  if ((present & RELEASE_INSTRUCTION_SETS) == RELEASE_INSTRUCTION_SETS) {
    append(out, size, "The release file ");
    append(out, size, releaseFile);
    append(out, size, " runs on it.");
  } else if ((present & SET_SSE2) == 0) {
    append(out, size, "No release file runs on it, and no build does: Morvane needs SSE2.");
  } else {
    append(out, size, "No release file runs on it: build one from the sources with ");
    append(out, size, "cmake -DMORVANE_POPCNT=OFF.");
  }
  return true;
}

#if defined(__x86_64__) || defined(__i386__)
namespace {
// The release file of this build's system, as scripts/release.sh names it.
void releaseFileName(char* out, size_t size) {
  out[0] = '\0';
  append(out, size, "morvane-");
  append(out, size, ENGINE_FILE_VERSION);
#if defined(_WIN32)
  append(out, size, "-windows-x86-64.zip");
#elif defined(__x86_64__)
  append(out, size, "-linux-x86-64.tar.gz");
#else
  append(out, size, "-linux-i686.tar.gz");
#endif
}

// Before every other initialiser: an instruction the processor lacks must not
// run first, and the line says what does run there.
__attribute__((constructor(101))) void checkProcessor() {
  char file[96];
  releaseFileName(file, sizeof file);
  char line[512];
  if (!missingInstructionSetsLine(BUILD_INSTRUCTION_SETS, processorInstructionSets(), file, line,
                                  sizeof line))
    return;
  std::fputs(line, stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::_Exit(1);
}
}  // namespace
#endif
