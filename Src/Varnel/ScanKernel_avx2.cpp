// The classifier with AVX2, and the bit manipulation and population count
// that every processor with AVX2 has beside it. Only this file's functions
// are compiled for them, and the splitter calls them only when the processor
// reports them. Every
// header is included before the switch, so that no inline function of a
// header is compiled here for AVX2 and then picked by the linker for callers
// on processors without it.
#include <immintrin.h>

#include "ScanKernel.h"
#include "ScanRules.h"
#include "ScanWords.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,bmi2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt")
#endif

#include "ScanKernel_body.h"

namespace varnel {
namespace {

struct Avx2 : VectorOps<32> {
    static constexpr bool kNibbleLookup = true;

    static uint64_t Bits(Mask m) {
        return static_cast<unsigned>(_mm256_movemask_epi8(reinterpret_cast<__m256i>(m)));
    }
    // The saturating difference reaches 0x80 exactly for bytes of c and above.
    static Mask AtLeast(Vec b, unsigned char c) {
        return reinterpret_cast<Vec>(_mm256_subs_epu8(reinterpret_cast<__m256i>(b),
                                                      reinterpret_cast<__m256i>(Splat(c - 0x80))));
    }
    template <unsigned n>
    static Vec ShiftIn(Vec b, Vec prev) {
        __m256i cur = reinterpret_cast<__m256i>(b);
        // The lane before each lane: prev's upper one, then b's lower one.
        __m256i before = _mm256_permute2x128_si256(reinterpret_cast<__m256i>(prev), cur, 0x21);
        return reinterpret_cast<Vec>(_mm256_alignr_epi8(cur, before, 16 - n));
    }
    static Vec Abs(Vec b) {
        return reinterpret_cast<Vec>(_mm256_abs_epi8(reinterpret_cast<__m256i>(b)));
    }
    static Vec LookUp(const unsigned char* pTable, Vec b) {
        __m256i table = _mm256_load_si256(reinterpret_cast<const __m256i*>(pTable));
        return reinterpret_cast<Vec>(_mm256_shuffle_epi8(table, reinterpret_cast<__m256i>(b)));
    }
};

}  // namespace

// Two vectors make a word.
const ScanKernel avx2::kKernel = {ReadWindowWith<Wide<Avx2, 2>>, ListBitPositionsOneByOne};

}  // namespace varnel

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
