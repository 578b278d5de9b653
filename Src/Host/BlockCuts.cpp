#include "BlockCuts.h"

#include <cstdint>
#include <cstring>

#include "ScanRules.h"
#include "Varnel.h"

namespace varnel_host {

namespace {

// In UTF-8 a lead byte up to five bytes back may take a line feed into its
// character (a six-byte lead announces five more bytes).
constexpr size_t kUtf8LookBack = 5;

// Whether the line feed at p[i] is a character of its own. A text starts at
// p[0] or right after a NUL.
bool Utf8LineFeedIsBoundary(const unsigned char* p, size_t i) {
    for (size_t k = 1; k <= kUtf8LookBack && k <= i && p[i - k] != 0; ++k)
        if (varnel::Utf8Length(p[i - k]) > k) return false;
    return true;
}

// The run of high bytes right before p[i], back to p[0] at most.
size_t GbkHighRun(const unsigned char* p, size_t i) {
    size_t nRun = 0;
    while (nRun < i && p[i - 1 - nRun] >= 0x80) ++nRun;
    return nRun;
}

// In GBK a run of high bytes pairs up from its start, which follows an ASCII
// byte (a NUL among them; a second byte below 0x80 ends its pair too) or the
// start of p; a run of odd length takes the line feed as its last second byte.
bool GbkLineFeedIsBoundary(const unsigned char* p, size_t i) { return GbkHighRun(p, i) % 2 == 0; }

bool LineFeedIsBoundary(const unsigned char* p, size_t i, int nEncode) {
    return nEncode == VN_ENCODE_UTF8 ? Utf8LineFeedIsBoundary(p, i) : GbkLineFeedIsBoundary(p, i);
}

// Whether the line feed at p[i] ends a blank line: blanks, CR and ideographic
// spaces (E3 80 80 in UTF-8, A1 A1 in GBK) back to a line feed that is a
// character boundary.
bool EndsBlankLine(const unsigned char* p, size_t i, int nEncode) {
    const unsigned char* pSpace = reinterpret_cast<const unsigned char*>(
        nEncode == VN_ENCODE_UTF8 ? "\xE3\x80\x80" : "\xA1\xA1");
    size_t nSpace = nEncode == VN_ENCODE_UTF8 ? 3 : 2;
    while (i > 0) {
        unsigned char c = p[i - 1];
        if (c == '\n') return LineFeedIsBoundary(p, i - 1, nEncode);
        if (c == ' ' || c == '\t' || c == '\r') {
            --i;
        } else if (i >= nSpace && memcmp(p + i - nSpace, pSpace, nSpace) == 0) {
            i -= nSpace;
        } else {
            return false;
        }
    }
    return false;
}

// Whether any of the eight bytes of w is zero.
inline bool HasZeroByte(uint64_t w) {
    return ((w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull) != 0;
}

// The position right after the last byte c in p[nFrom..n), or 0: eight bytes
// at a time from the end, since a block without a line feed is read whole
// (memrchr is not on every platform).
size_t AfterLast(const char* p, size_t nFrom, size_t n, char c) {
    const uint64_t kSpread = 0x0101010101010101ull * static_cast<unsigned char>(c);
    while (n >= nFrom + 8) {
        uint64_t w;
        memcpy(&w, p + n - 8, 8);
        if (HasZeroByte(w ^ kSpread)) break;
        n -= 8;
    }
    for (; n > nFrom; --n)
        if (p[n - 1] == c) return n;
    return 0;
}

// After the last line feed in p[nFrom..n) that is a character boundary and,
// with bBlankLine, ends a blank line; or after a NUL behind it.
size_t LastCut(const char* sText, size_t nFrom, size_t n, int nEncode, bool bBlankLine) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sText);
    size_t nFeed = 0;
    for (size_t nEnd = n; nEnd > nFrom;) {
        size_t nAfter = AfterLast(sText, nFrom, nEnd, '\n');
        if (nAfter == 0) break;
        size_t i = nAfter - 1;
        if (LineFeedIsBoundary(p, i, nEncode) && (!bBlankLine || EndsBlankLine(p, i, nEncode))) {
            nFeed = nAfter;
            break;
        }
        nEnd = i;
    }
    // A NUL ends a text: only one after the last line cut is a later cut.
    size_t nNul = AfterLast(sText, nFeed > nFrom ? nFeed : nFrom, n, '\0');
    return nNul > nFeed ? nNul : nFeed;
}

}  // namespace

size_t LastLineCut(const char* p, size_t nFrom, size_t n, int nEncode) {
    return LastCut(p, nFrom, n, nEncode, false);
}

size_t LastParagraphCut(const char* p, size_t nFrom, size_t n, int nEncode) {
    return LastCut(p, nFrom, n, nEncode, true);
}

size_t LastBlockCut(const char* p, size_t nFrom, size_t n, int nEncode, bool bWrapped) {
    return bWrapped ? LastParagraphCut(p, nFrom, n, nEncode) : LastLineCut(p, nFrom, n, nEncode);
}

size_t FirstLineCut(const char* sText, size_t nFrom, size_t n, int nEncode) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sText);
    for (size_t i = nFrom; i < n; ++i) {
        if (p[i] == '\0' || (p[i] == '\n' && LineFeedIsBoundary(p, i, nEncode))) return i + 1;
    }
    return 0;
}

size_t LineFeedContext(const char* sText, size_t n, int nEncode) {
    if (nEncode != VN_ENCODE_UTF8)
        return n - GbkHighRun(reinterpret_cast<const unsigned char*>(sText), n);
    return n > kUtf8LookBack ? n - kUtf8LookBack : 0;
}

}  // namespace varnel_host
