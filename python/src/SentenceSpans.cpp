#include "SentenceSpans.h"

#include <cstdint>
#include <cstring>

#include "Varnel.h"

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

// A byte of 0x80 or above takes the next byte, whatever it is (a second byte
// may be ASCII: 丂 is 81 40), so the pairs are walked; runs of ASCII go by
// eight at a time.
size_t CountGbkCharacters(const unsigned char* p, size_t n) {
    size_t nCount = 0, i = 0;
    while (i < n) {
        if (i + 8 <= n && (Word(p + i) & kHighBits) == 0) {
            i += 8;
            nCount += 8;
            continue;
        }
        i += p[i] >= 0x80 ? 2 : 1;
        ++nCount;
    }
    return nCount;
}

}  // namespace

void CollectSentenceSpans(const char* p, size_t n, int nEncode, const SentenceOptions& options,
                          std::vector<Span>& vSpans) {
    varnel_host::SpanSplitter splitter(nEncode, options);
    varnel_host::SpanBuffer spans;
    splitter.Split(p, n, spans);
    vSpans.insert(vSpans.end(), spans.Data(), spans.Data() + spans.Size());
}

void ToCharacterSpans(const char* sText, int nEncode, std::vector<Span>& vSpans) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sText);
    size_t (*count)(const unsigned char*, size_t) =
        nEncode == VN_ENCODE_UTF8 ? CountUtf8Characters : CountGbkCharacters;
    size_t nByte = 0, nChar = 0;
    auto advance = [&](size_t nTo) {
        nChar += count(p + nByte, nTo - nByte);
        nByte = nTo;
        return nChar;
    };
    for (Span& span : vSpans) {
        span.nStart = advance(span.nStart);
        span.nEnd = advance(span.nEnd);
    }
}

}  // namespace varnel_python
