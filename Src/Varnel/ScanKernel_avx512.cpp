// The classifier with AVX-512 (the foundation, its byte instructions and the
// byte and word compress): a word is one vector, and every comparison lands
// in a mask register, one bit a byte, as the body's masks are; a word's bits
// become positions by one compress for each half. Only this file's functions
// are compiled for AVX-512, and the splitter calls them only when the
// processor reports it. Every header is included before the switch, as in
// ScanKernel_avx2.cpp.
#include <immintrin.h>

#include "ScanKernel.h"
#include "ScanRules.h"

#if defined(__clang__)
#pragma clang attribute push( \
    __attribute__((target("avx512f,avx512bw,avx512vbmi2,bmi,bmi2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vbmi2,bmi,bmi2,popcnt")
#endif

#include "ScanKernel_body.h"

namespace varnel {
namespace {

struct Avx512 {
    using Vec = __m512i;
    using Mask = __mmask64;
    static constexpr unsigned kWidth = 64;
    static constexpr bool kNibbleLookup = true;

    static Vec Load(const unsigned char* p) { return _mm512_loadu_si512(p); }
    static Vec Splat(unsigned char c) { return _mm512_set1_epi8(static_cast<char>(c)); }
    static Mask Same(Vec a, Vec b) { return _mm512_cmpeq_epi8_mask(a, b); }
    static Mask Eq(Vec b, unsigned char c) { return Same(b, Splat(c)); }
    static Mask High(Vec b) { return _mm512_movepi8_mask(b); }
    static Mask AtLeast(Vec b, unsigned char c) { return _mm512_cmpge_epu8_mask(b, Splat(c)); }
    static Mask And(Mask a, Mask b) { return a & b; }
    static Mask Or(Mask a, Mask b) { return a | b; }
    static Mask Xor(Mask a, Mask b) { return a ^ b; }
    static uint64_t Bits(Mask m) { return m; }
    template <unsigned n>
    static Vec ShiftIn(Vec b, Vec prev) {
        // The lane before each lane: prev's last one, then b's first three.
        // (Through the zero-masking form: the plain one leaves GCC 12 warning
        // of an undefined source it never reads.)
        Vec before = _mm512_maskz_alignr_epi64(0xFF, b, prev, 6);
        return _mm512_alignr_epi8(b, before, 16 - n);
    }
    static Vec Abs(Vec b) { return _mm512_abs_epi8(b); }
    static Vec LookUp(const unsigned char* pTable, Vec b) {
        return _mm512_shuffle_epi8(_mm512_load_si512(pTable), b);
    }
};

}  // namespace
}  // namespace varnel

size_t varnel::avx512::ClassifyWords(bool bUtf8, const unsigned char* p, size_t nWords,
                                     BlockMasks* masks) {
    return ClassifyWordsWith<Avx512>(bUtf8, p, nWords, masks);
}

namespace {

struct HalfWordPositions {
    alignas(64) uint16_t a[32];
};

constexpr HalfWordPositions MakeHalfWordPositions() {
    HalfWordPositions t{};
    for (uint16_t k = 0; k < 32; ++k) t.a[k] = k;
    return t;
}

constexpr HalfWordPositions kHalfWordPositions = MakeHalfWordPositions();

}  // namespace

size_t varnel::avx512::ListBitPositions(const uint64_t* anBits, size_t nWords, uint16_t* pOut) {
    static_assert(ScanBlock::kListSlack >= 32, "a half word's 32 positions are written whole");
    __m512i low = _mm512_load_si512(kHalfWordPositions.a);
    const __m512i kHalf = _mm512_set1_epi16(32), kWord = _mm512_set1_epi16(kScanWord);
    uint16_t* p = pOut;
    for (size_t w = 0; w < nWords; ++w, low = _mm512_add_epi16(low, kWord)) {
        uint64_t nBits = anBits[w];
        __mmask32 nLow = static_cast<__mmask32>(nBits), nHigh = static_cast<__mmask32>(nBits >> 32);
        _mm512_storeu_si512(p, _mm512_maskz_compress_epi16(nLow, low));
        p += __builtin_popcount(nLow);
        _mm512_storeu_si512(p, _mm512_maskz_compress_epi16(nHigh, _mm512_add_epi16(low, kHalf)));
        p += __builtin_popcount(nHigh);
    }
    return static_cast<size_t>(p - pOut);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
