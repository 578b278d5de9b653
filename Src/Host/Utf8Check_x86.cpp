// UTF-8 checked 64 bytes at a time with AVX2: each byte is classified by
// three table look-ups, on the high and low half of the byte before it and
// the high half of its own, whose common bits name the errors a pair of bytes
// can make (a lead byte without its continuation, a stray continuation, an
// overlong form, a surrogate, a code point above U+10FFFF); the third and
// fourth bytes of a sequence are matched against the lead two or three bytes
// back. This is the method of Keiser and Lemire, "Validating UTF-8 in less
// than one instruction per byte" (2021).
#include <immintrin.h>

#include <cstdint>

#include "Utf8Check.h"

namespace varnel_host {

namespace {

#define VARNEL_AVX2 __attribute__((target("avx2")))
#define VARNEL_AVX2_INLINE inline __attribute__((always_inline, target("avx2")))

// The errors, one bit each, that a pair of bytes shows; TOO_LARGE_1000 and
// OVERLONG_4 share a bit, told apart by the lead byte's low half.
constexpr uint8_t kTooShort = 1 << 0;   // 11______ 0_______ or 11______ 11______
constexpr uint8_t kTooLong = 1 << 1;    // 0_______ 10______
constexpr uint8_t kOverlong3 = 1 << 2;  // 11100000 100_____
constexpr uint8_t kTooLarge =
    1 << 3;  // 11110100 1001____, 11110100 101_____, 111101__ or 11111___ 1001____ / 101_____
constexpr uint8_t kSurrogate = 1 << 4;     // 11101101 101_____
constexpr uint8_t kOverlong2 = 1 << 5;     // 1100000_ 10______
constexpr uint8_t kTooLarge1000 = 1 << 6;  // 11110101 and above, 1000____
constexpr uint8_t kOverlong4 = 1 << 6;     // 11110000 1000____
constexpr uint8_t kTwoConts = 1 << 7;      // 10______ 10______
// The errors that the lead's high half alone decides.
constexpr uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

// A table of 16 bytes, the same in both lanes, for _mm256_shuffle_epi8.
VARNEL_AVX2_INLINE __m256i Table(uint8_t a0, uint8_t a1, uint8_t a2, uint8_t a3, uint8_t a4,
                                 uint8_t a5, uint8_t a6, uint8_t a7, uint8_t a8, uint8_t a9,
                                 uint8_t a10, uint8_t a11, uint8_t a12, uint8_t a13, uint8_t a14,
                                 uint8_t a15) {
    __m128i lane = _mm_setr_epi8(
        static_cast<char>(a0), static_cast<char>(a1), static_cast<char>(a2), static_cast<char>(a3),
        static_cast<char>(a4), static_cast<char>(a5), static_cast<char>(a6), static_cast<char>(a7),
        static_cast<char>(a8), static_cast<char>(a9), static_cast<char>(a10),
        static_cast<char>(a11), static_cast<char>(a12), static_cast<char>(a13),
        static_cast<char>(a14), static_cast<char>(a15));
    return _mm256_broadcastsi128_si256(lane);
}

VARNEL_AVX2_INLINE __m256i HighHalves(__m256i v) {
    return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
}

// The bytes of in moved up by N places, the first N from the end of prev.
template <int N>
VARNEL_AVX2_INLINE __m256i Before(__m256i in, __m256i prev) {
    return _mm256_alignr_epi8(in, _mm256_permute2x128_si256(prev, in, 0x21), 16 - N);
}

// Nonzero bytes where in, with prev the 32 bytes before it, breaks a rule.
VARNEL_AVX2_INLINE __m256i Errors(__m256i in, __m256i prev) {
    const __m256i byte1High = Table(
        kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts,
        kTwoConts, kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort,
        kTooShort | kOverlong3 | kSurrogate, kTooShort | kTooLarge | kTooLarge1000 | kOverlong4);
    const uint8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
    const __m256i byte1Low =
        Table(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
              kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge,
              kLarge | kSurrogate, kLarge, kLarge);
    const uint8_t kCont8 =
        kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4;
    const uint8_t kCont9 = kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge;
    const uint8_t kContAB = kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge;
    const __m256i byte2High = Table(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                                    kTooShort, kTooShort, kTooShort, kCont8, kCont9, kContAB,
                                    kContAB, kTooShort, kTooShort, kTooShort, kTooShort);
    __m256i prev1 = Before<1>(in, prev);
    __m256i pairs = _mm256_and_si256(
        _mm256_and_si256(
            _mm256_shuffle_epi8(byte1High, HighHalves(prev1)),
            _mm256_shuffle_epi8(byte1Low, _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)))),
        _mm256_shuffle_epi8(byte2High, HighHalves(in)));
    // The third byte of a sequence follows a lead of E0 or above two places
    // back, the fourth one of F0 or above three places back: both show as
    // two continuations, which is an error anywhere else.
    __m256i third = _mm256_subs_epu8(Before<2>(in, prev), _mm256_set1_epi8(0xE0 - 0x80));
    __m256i fourth = _mm256_subs_epu8(Before<3>(in, prev), _mm256_set1_epi8(0xF0 - 0x80));
    __m256i needed = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(0x80));
    return _mm256_xor_si256(needed, pairs);
}

// Every sequence that starts before i - 3 is whole and well formed: the start
// of the one that holds p[i - 4] is a place to go on from byte by byte.
size_t SequenceStartBefore(const unsigned char* p, size_t i) {
    if (i < 4) return 0;
    size_t j = i - 4;
    for (int k = 0; k < 3 && j > 0 && (p[j] & 0xC0) == 0x80; ++k) --j;
    return j;
}

// Nonzero where a sequence that starts in the last three bytes of in would
// run past them.
VARNEL_AVX2_INLINE __m256i Unfinished(__m256i in) {
    const __m256i limits =
        _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                         static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
    return _mm256_subs_epu8(in, limits);
}

// Two vectors a round. A round of ASCII only needs no look-up: only a
// sequence left unfinished by the round before can be wrong there. Text
// holds runs of such rounds, so that the branch seldom guesses wrong.
VARNEL_AVX2 size_t CheckedPrefixAvx2(const char* sText, size_t n) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sText);
    __m256i prev = _mm256_setzero_si256();
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        __m256i in0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        __m256i in1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
        __m256i errors = _mm256_movemask_epi8(_mm256_or_si256(in0, in1)) == 0
                             ? Unfinished(prev)
                             : _mm256_or_si256(Errors(in0, prev), Errors(in1, in0));
        if (!_mm256_testz_si256(errors, errors)) break;
        prev = in1;
    }
    return SequenceStartBefore(p, i);
}

#undef VARNEL_AVX2
#undef VARNEL_AVX2_INLINE

using CheckedPrefixFunction = size_t (*)(const char*, size_t);

size_t NoVectorCheck(const char*, size_t) { return 0; }

CheckedPrefixFunction BestCheckedPrefix() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? CheckedPrefixAvx2 : NoVectorCheck;
}

const CheckedPrefixFunction kCheckedPrefix = BestCheckedPrefix();

}  // namespace

size_t Utf8CheckedPrefix(const char* p, size_t n) { return kCheckedPrefix(p, n); }

}  // namespace varnel_host
