// Compiled with the build's own flags, so the compiler's macros say which
// instruction sets the rest of the engine may use. The check reads only
// this constant, which needs no instruction to set up.
#include "uci/ProcessorCheck.h"

// The preprocessor assembles one expression here: each macro the compiler defines adds an OR with
// its bit, and the lone semicolon after the last block ends it. Starting from 0u keeps the
// expression valid when no macro is defined. For example, an x86-64 build with only -mpopcnt added
// has the SSE2 and POPCNT bits. The extern matters because a const at namespace scope is otherwise
// private to its source file in C++. A new instruction set needs its SET_ bit and a block here;
// without the block, a build that uses the set would not show it in this mask.
extern const uint32_t BUILD_INSTRUCTION_SETS = 0u
#ifdef __SSE2__
                                               | SET_SSE2
#endif
#ifdef __SSE3__
                                               | SET_SSE3
#endif
#ifdef __SSSE3__
                                               | SET_SSSE3
#endif
#ifdef __SSE4_1__
                                               | SET_SSE4_1
#endif
#ifdef __SSE4_2__
                                               | SET_SSE4_2
#endif
#ifdef __POPCNT__
                                               | SET_POPCNT
#endif
#ifdef __AVX__
                                               | SET_AVX
#endif
#ifdef __AVX2__
                                               | SET_AVX2
#endif
#ifdef __FMA__
                                               | SET_FMA
#endif
#ifdef __F16C__
                                               | SET_F16C
#endif
#ifdef __MOVBE__
                                               | SET_MOVBE
#endif
#ifdef __BMI__
                                               | SET_BMI
#endif
#ifdef __BMI2__
                                               | SET_BMI2
#endif
#ifdef __LZCNT__
                                               | SET_LZCNT
#endif
#ifdef __ADX__
                                               | SET_ADX
#endif
#ifdef __AVX512F__
                                               | SET_AVX512F
#endif
#ifdef __AVX512DQ__
                                               | SET_AVX512DQ
#endif
#ifdef __AVX512CD__
                                               | SET_AVX512CD
#endif
#ifdef __AVX512BW__
                                               | SET_AVX512BW
#endif
#ifdef __AVX512VL__
                                               | SET_AVX512VL
#endif
#ifdef __AVX512IFMA__
                                               | SET_AVX512IFMA
#endif
#ifdef __AVX512VBMI__
                                               | SET_AVX512VBMI
#endif
#ifdef __AVX512VBMI2__
                                               | SET_AVX512VBMI2
#endif
#ifdef __AVX512VNNI__
                                               | SET_AVX512VNNI
#endif
#ifdef __AVX512BITALG__
                                               | SET_AVX512BITALG
#endif
#ifdef __AVX512VPOPCNTDQ__
                                               | SET_AVX512VPOPCNTDQ
#endif
    ;
