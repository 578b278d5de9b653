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
#include "ScanWords.h"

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
    static Vec Splat(unsigned char c) { return _mm512_load_si512(SplatAddress<kWidth>(c)); }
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

struct WordPositions {
    alignas(64) uint8_t a[kScanWord];
};

constexpr WordPositions MakeWordPositions() {
    WordPositions t{};
    for (uint8_t k = 0; k < kScanWord; ++k) t.a[k] = k;
    return t;
}

constexpr WordPositions kWordPositions = MakeWordPositions();

typedef long long Quads __attribute__((vector_size(64)));

// Half of the positions of a word's set bits, as bytes, widened to 16 bits
// and moved on by the word's start: 32 entries written whole. (The halves are
// taken by shuffle: the intrinsics leave GCC 12 warning of an undefined
// source they never read.)
template <int nHalf>
inline void StoreWidened(uint16_t* p, __m512i positions, __m512i base) {
    Quads quads = reinterpret_cast<Quads>(positions);
    __m256i half = reinterpret_cast<__m256i>(__builtin_shufflevector(
        quads, quads, 4 * nHalf, 4 * nHalf + 1, 4 * nHalf + 2, 4 * nHalf + 3));
    _mm512_storeu_si512(p, _mm512_add_epi16(_mm512_cvtepu8_epi16(half), base));
}

size_t ListPositions(const uint64_t* anBits, size_t nWords, uint16_t* pOut) {
    static_assert(ScanBlock::kListSlack >= 32, "32 positions are written whole");
    const __m512i kPositions = _mm512_load_si512(kWordPositions.a);
    const __m512i kWord = _mm512_set1_epi16(kScanWord);
    __m512i base = _mm512_setzero_si512();
    uint16_t* p = pOut;
    for (size_t w = 0; w < nWords; ++w, base = _mm512_add_epi16(base, kWord)) {
        uint64_t nBits = anBits[w];
        size_t nCount = static_cast<size_t>(__builtin_popcountll(nBits));
        __m512i positions = _mm512_maskz_compress_epi8(nBits, kPositions);
        StoreWidened<0>(p, positions, base);
        // More than half a word of ends is rare: a run of marks.
        if (nCount > 32) StoreWidened<1>(p + 32, positions, base);
        p += nCount;
    }
    return static_cast<size_t>(p - pOut);
}

}  // namespace

const ScanKernel avx512::kKernel = {ReadWindowWith<Avx512>, ListPositions};

}  // namespace varnel

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
