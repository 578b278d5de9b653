// Streaming stores with SSE2, which every x86-64 processor has.
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "CopyPastCaches.h"

namespace varnel {

void CopyPastCaches(char* pDest, const char* pSrc, size_t nBytes) {
    // Streaming stores need 16-byte aligned destinations.
    size_t nHead = (16 - reinterpret_cast<uintptr_t>(pDest) % 16) % 16;
    if (nHead > nBytes) nHead = nBytes;
    memcpy(pDest, pSrc, nHead);
    size_t n = nHead;
    for (; n + 64 <= nBytes; n += 64) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + n));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + n + 16));
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + n + 32));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + n + 48));
        _mm_stream_si128(reinterpret_cast<__m128i*>(pDest + n), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(pDest + n + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(pDest + n + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(pDest + n + 48), d);
    }
    memcpy(pDest + n, pSrc + n, nBytes - n);
    // Streaming stores are ordered with nothing else until fenced.
    _mm_sfence();
}

namespace {

// The bytes of pSrc, at most nBytes, up to and including its first NUL.
size_t UpToNul(const char* pSrc, size_t nBytes) {
    const void* pNul = memchr(pSrc, 0, nBytes);
    return pNul ? static_cast<size_t>(static_cast<const char*>(pNul) - pSrc) + 1 : nBytes;
}

}  // namespace

__attribute__((no_sanitize_address)) size_t CopyUpToNul(char* pDest, const char* pSrc,
                                                        size_t nBytes, bool bPastCaches) {
    // Streaming stores need the destination aligned as the source's blocks;
    // where it is not, the terminator is found first.
    bool bStream = bPastCaches;
    if (bStream && (reinterpret_cast<uintptr_t>(pDest) - reinterpret_cast<uintptr_t>(pSrc)) % 16) {
        size_t nCopy = UpToNul(pSrc, nBytes);
        CopyPastCaches(pDest, pSrc, nCopy);
        return nCopy;
    }
    // Up to the source's first aligned block of 64 bytes: the loads of such a
    // block stay in its page, which holds a byte of the text.
    size_t n = UpToNul(pSrc, std::min(nBytes, (64 - reinterpret_cast<uintptr_t>(pSrc) % 64) % 64));
    memcpy(pDest, pSrc, n);
    if (n > 0 && pDest[n - 1] == 0) return n;
    const __m128i kZero = _mm_setzero_si128();
    for (; n + 64 <= nBytes; n += 64) {
        const __m128i* p = reinterpret_cast<const __m128i*>(pSrc + n);
        __m128i a = _mm_load_si128(p), b = _mm_load_si128(p + 1);
        __m128i c = _mm_load_si128(p + 2), d = _mm_load_si128(p + 3);
        __m128i nuls =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, kZero), _mm_cmpeq_epi8(b, kZero)),
                         _mm_or_si128(_mm_cmpeq_epi8(c, kZero), _mm_cmpeq_epi8(d, kZero)));
        if (_mm_movemask_epi8(nuls)) break;
        __m128i* q = reinterpret_cast<__m128i*>(pDest + n);
        if (bStream) {
            _mm_stream_si128(q, a);
            _mm_stream_si128(q + 1, b);
            _mm_stream_si128(q + 2, c);
            _mm_stream_si128(q + 3, d);
        } else {
            _mm_storeu_si128(q, a);
            _mm_storeu_si128(q + 1, b);
            _mm_storeu_si128(q + 2, c);
            _mm_storeu_si128(q + 3, d);
        }
    }
    if (bStream) _mm_sfence();
    size_t nRest = UpToNul(pSrc + n, nBytes - n);
    memcpy(pDest + n, pSrc + n, nRest);
    return n + nRest;
}

}  // namespace varnel
