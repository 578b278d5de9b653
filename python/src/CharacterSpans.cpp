#include "CharacterSpans.h"

#include <cstdint>
#include <cstring>

namespace varnel_python {

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ull;

// How many of the eight bytes of w have their high bit set, summed by one
// multiplication into the top byte.
inline size_t CountHighBits(uint64_t w) {
    return static_cast<size_t>((((w & kHighBits) >> 7) * 0x0101010101010101ull) >> 56);
}

inline uint64_t Word(const unsigned char* p) {
    uint64_t w;
    memcpy(&w, p, 8);
    return w;
}

// Every byte but the continuation bytes (10xxxxxx) starts a character.
size_t CountUtf8Characters(const unsigned char* p, size_t n) {
    size_t nContinuation = 0, i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w = Word(p + i);
        nContinuation += CountHighBits(w & ~(w << 1));
    }
    for (; i < n; ++i) nContinuation += (p[i] & 0xC0) == 0x80;
    return n - nContinuation;
}

// The length of the multi-byte character that starts at p[0]: GB18030 has
// four-byte sequences, whose second byte is a digit; GBK's pairs never do.
inline size_t MultiByteLength(const unsigned char* p, bool bFourByte) {
    return bFourByte && p[1] >= '0' && p[1] <= '9' ? 4 : 2;
}

// A byte of 0x80 or above takes the next byte, whatever it is (a second byte
// may be ASCII: 丂 is 81 40), so the characters are walked; runs of ASCII go
// by eight at a time.
template <bool bFourByte>
size_t CountGbkCharacters(const unsigned char* p, size_t n) {
    size_t nCount = 0, i = 0;
    while (i < n) {
        if (i + 8 <= n && (Word(p + i) & kHighBits) == 0) {
            i += 8;
            nCount += 8;
            continue;
        }
        i += p[i] >= 0x80 ? MultiByteLength(p + i, bFourByte) : 1;
        ++nCount;
    }
    return nCount;
}

}  // namespace

CharacterCounter::CharacterCounter(const char* p, varnel_host::Encoding encoding)
    : m_p(reinterpret_cast<const unsigned char*>(p)) {
    switch (encoding) {
        case varnel_host::Encoding::kUtf8:
            m_count = CountUtf8Characters;
            break;
        case varnel_host::Encoding::kGb18030:
            m_count = CountGbkCharacters<true>;
            break;
        default:
            m_count = CountGbkCharacters<false>;
            break;
    }
}

size_t CharacterCounter::At(size_t nByte) {
    m_nChar += m_count(m_p + m_nByte, nByte - m_nByte);
    m_nByte = nByte;
    return m_nChar;
}

}  // namespace varnel_python
