#pragma once
#include <cstddef>
#include <cstdint>

// The x86 instruction sets a build may be compiled to use, one bit each:
// those the compiler emits from ordinary code when its flags allow them.
enum InstructionSet : uint32_t {
  SET_SSE2 = 1u << 0,
  SET_SSE3 = 1u << 1,
  SET_SSSE3 = 1u << 2,
  SET_SSE4_1 = 1u << 3,
  SET_SSE4_2 = 1u << 4,
  SET_POPCNT = 1u << 5,
  SET_AVX = 1u << 6,
  SET_AVX2 = 1u << 7,
  SET_FMA = 1u << 8,
  SET_F16C = 1u << 9,
  SET_MOVBE = 1u << 10,
  SET_BMI = 1u << 11,
  SET_BMI2 = 1u << 12,
  SET_LZCNT = 1u << 13,
  SET_ADX = 1u << 14,
  SET_AVX512F = 1u << 15,
  SET_AVX512DQ = 1u << 16,
  SET_AVX512CD = 1u << 17,
  SET_AVX512BW = 1u << 18,
  SET_AVX512VL = 1u << 19,
  SET_AVX512IFMA = 1u << 20,
  SET_AVX512VBMI = 1u << 21,
  SET_AVX512VBMI2 = 1u << 22,
  SET_AVX512VNNI = 1u << 23,
  SET_AVX512BITALG = 1u << 24,
  SET_AVX512VPOPCNTDQ = 1u << 25,
};
inline constexpr int INSTRUCTION_SET_COUNT = 26;

// What every x86 release file needs (scripts/release.sh builds them all
// with the portable flags).
inline constexpr uint32_t RELEASE_INSTRUCTION_SETS = SET_SSE2 | SET_POPCNT;

// Defined where the build's own flags apply (uci/BuildInstructionSets.cpp):
// the sets they enable.
extern const uint32_t BUILD_INSTRUCTION_SETS;

// The sets this processor runs (with the system's support for the wider
// registers), from cpuid; 0 off x86.
uint32_t processorInstructionSets();

// The one line for a processor that has `present` and lacks some of
// `required`: what it lacks, and `releaseFile` when that file runs on it,
// else what would. Written into `out` (cut to `size`); false, and nothing
// written, when nothing is missing.
bool missingInstructionSetsLine(uint32_t required, uint32_t present, const char* releaseFile, char* out,
                                size_t size);
