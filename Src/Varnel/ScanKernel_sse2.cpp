// The classifier with SSE2, which every x86-64 processor has.
#include <emmintrin.h>

#include "ScanKernel.h"
#include "ScanRules.h"
#include "ScanWords.h"
#include "ScanKernel_body.h"

namespace varnel {
namespace {

struct Sse2 : VectorOps<16> {
    static constexpr bool kNibbleLookup = false;  // the byte shuffle came with SSSE3

    static uint64_t Bits(Mask m) {
        return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(m)));
    }
    // The saturating difference reaches 0x80 exactly for bytes of c and above.
    static Mask AtLeast(Vec b, unsigned char c) {
        return reinterpret_cast<Vec>(_mm_subs_epu8(reinterpret_cast<__m128i>(b),
                                                   reinterpret_cast<__m128i>(Splat(c - 0x80))));
    }
    template <unsigned n>
    static Vec ShiftIn(Vec b, Vec prev) {
        return reinterpret_cast<Vec>(
            _mm_or_si128(_mm_slli_si128(reinterpret_cast<__m128i>(b), n),
                         _mm_srli_si128(reinterpret_cast<__m128i>(prev), 16 - n)));
    }
};

}  // namespace

// Half a word at a time: a whole word's four vectors ran to more
// instructions for GBK and hardly fewer for UTF-8.
const ScanKernel sse2::kKernel = {ReadWindowWith<Wide<Sse2, 2>>, ListBitPositionsOneByOne};

}  // namespace varnel
