#include "BlockCuts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Punctuation.h"
#include "ScanRules.h"
#include "Varnel.h"

namespace varnel_host {

namespace {

// In UTF-8 a lead byte up to five bytes back may take a byte into its
// character (a six-byte lead announces five more bytes).
constexpr size_t kUtf8LookBack = 5;

// Whether p[i] certainly starts a character. A text starts at p[0] or right
// after a NUL. In UTF-8 a lead byte up to five bytes back may take p[i] into
// its character.
bool Utf8StartsCharacter(const unsigned char* p, size_t i) {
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
// byte (a NUL among them) or the start of p; a run of odd length takes p[i]
// as its last second byte.
bool GbkStartsCharacter(const unsigned char* p, size_t i) { return GbkHighRun(p, i) % 2 == 0; }

bool StartsCharacter(const unsigned char* p, size_t i, int nEncode) {
    return nEncode == VN_ENCODE_UTF8 ? Utf8StartsCharacter(p, i) : GbkStartsCharacter(p, i);
}

// Whether the line feed at p[i] ends a blank line: blanks, CR and ideographic
// spaces (E3 80 80 in UTF-8, A1 A1 in GBK) back to a line feed that is a
// character boundary.
bool EndsBlankLine(const unsigned char* p, size_t i, int nEncode) {
    const char* sText = reinterpret_cast<const char*>(p);
    size_t nSpace = nEncode == VN_ENCODE_UTF8 ? 3 : 2;  // the ideographic space's length
    while (i > 0) {
        unsigned char c = p[i - 1];
        if (c == '\n') return StartsCharacter(p, i - 1, nEncode);
        if (c == ' ' || c == '\t' || c == '\r') {
            --i;
        } else if (i >= nSpace && BlankLength(sText + i - nSpace, sText + i, nEncode) == nSpace) {
            i -= nSpace;
        } else {
            return false;
        }
    }
    return false;
}

// Whether c may be a byte of a blank that EndsBlankLine steps over.
bool MayBeBlankByte(unsigned char c, int nEncode) {
    if (c == ' ' || c == '\t' || c == '\r') return true;
    return nEncode == VN_ENCODE_UTF8 ? c == 0xE3 || c == 0x80 : c == 0xA1;
}

// Whether p[i], a NUL or a line feed, is a cut: a blank line's end with
// bBlankLine.
bool CutAt(const unsigned char* p, size_t i, int nEncode, bool bBlankLine) {
    if (p[i] == 0) return true;
    return StartsCharacter(p, i, nEncode) && (!bBlankLine || EndsBlankLine(p, i, nEncode));
}

// The last bytes of the end marks but '.' in either encoding, and the NUL:
// where LastMarkCut looks closer.
struct MarkEnds {
    bool a[2][256];  // [nEncode == VN_ENCODE_UTF8][byte]
};

constexpr MarkEnds MakeMarkEnds() {
    MarkEnds ends{};
    for (int e = 0; e < 2; ++e) {
        ends.a[e][0] = true;
        for (unsigned char c : varnel::kSingleByteMarks) ends.a[e][c] = true;
    }
    for (const auto& mark : varnel::kGbkMarks) ends.a[0][mark[1]] = true;
    for (const auto& mark : varnel::kUtf8Marks) ends.a[1][mark[2]] = true;
    return ends;
}

constexpr MarkEnds kMarkEnds = MakeMarkEnds();

// Whether p[i] is a NUL or the last byte of an end mark other than '.' that is
// certainly a character. The library ends a sentence there whatever came
// before in it, and the next one starts after the blanks that follow.
bool EndsMarkAt(const unsigned char* p, size_t i, int nEncode) {
    unsigned char c = p[i];
    if (c == 0) return true;
    if (varnel::IsSingleByteMark(c)) return StartsCharacter(p, i, nEncode);
    if (nEncode == VN_ENCODE_UTF8)
        return i >= 2 && varnel::IsUtf8Mark(p + i - 2) && Utf8StartsCharacter(p, i - 2);
    return i >= 1 && p[i - 1] >= 0x80 && varnel::IsGbkMark(p + i - 1) &&
           GbkStartsCharacter(p, i - 1);
}

// Whether any of the eight bytes of w is zero.
inline bool HasZeroByte(uint64_t w) {
    return ((w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull) != 0;
}

// The position right after the last line feed or NUL in p[nFrom..n), or 0:
// eight bytes at a time from the end, since a block without a line feed is
// read whole (memrchr is not on every platform), and both in one pass.
size_t AfterLastLineEnd(const char* p, size_t nFrom, size_t n) {
    const uint64_t kLineFeeds = 0x0101010101010101ull * '\n';
    while (n >= nFrom + 8) {
        uint64_t w;
        memcpy(&w, p + n - 8, 8);
        if (HasZeroByte(w) || HasZeroByte(w ^ kLineFeeds)) break;
        n -= 8;
    }
    for (; n > nFrom; --n)
        if (p[n - 1] == '\n' || p[n - 1] == '\0') return n;
    return 0;
}

// After the last NUL, or line feed that is a character boundary and, with
// bBlankLine, ends a blank line, in p[nFrom..n); 0 when there is none.
size_t LastCut(const char* sText, size_t nFrom, size_t n, int nEncode, bool bBlankLine) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sText);
    for (size_t nEnd = n; nEnd > nFrom;) {
        size_t nAfter = AfterLastLineEnd(sText, nFrom, nEnd);
        if (nAfter == 0) return 0;
        if (CutAt(p, nAfter - 1, nEncode, bBlankLine)) return nAfter;
        nEnd = nAfter - 1;
    }
    return 0;
}

// After the first NUL, or line feed that is a character boundary and, with
// bBlankLine, ends a blank line, in p[nFrom..n); 0 when there is none.
size_t FirstCut(const char* sText, size_t nFrom, size_t n, int nEncode, bool bBlankLine) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sText);
    for (size_t i = nFrom; i < n; ++i) {
        if ((p[i] == '\0' || p[i] == '\n') && CutAt(p, i, nEncode, bBlankLine)) return i + 1;
    }
    return 0;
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

// Byte by byte from the end: in text with marks, one comes soon.
size_t LastMarkCut(const char* sText, size_t nFrom, size_t n, int nEncode) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sText);
    const bool* pEnds = kMarkEnds.a[nEncode == VN_ENCODE_UTF8];
    for (size_t i = n; i > nFrom; --i)
        if (pEnds[p[i - 1]] && EndsMarkAt(p, i - 1, nEncode)) return i;
    return 0;
}

size_t FirstLineCut(const char* p, size_t nFrom, size_t n, int nEncode) {
    return FirstCut(p, nFrom, n, nEncode, false);
}

size_t FirstParagraphCut(const char* p, size_t nFrom, size_t n, int nEncode) {
    return FirstCut(p, nFrom, n, nEncode, true);
}

size_t LineFeedContext(const char* sText, size_t n, int nEncode) {
    if (nEncode != VN_ENCODE_UTF8)
        return n - GbkHighRun(reinterpret_cast<const unsigned char*>(sText), n);
    return n > kUtf8LookBack ? n - kUtf8LookBack : 0;
}

// The search for a blank line's start, from p[n] or any byte after it, cannot
// step over a byte that is part of no blank: it stops at the last line feed
// in front of the bytes that may be blanks, and reads at most an ideographic
// space's bytes past any other byte.
size_t ParagraphContext(const char* sText, size_t n, int nEncode) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sText);
    size_t i = n;
    while (i > 0 && p[i - 1] != '\n' && MayBeBlankByte(p[i - 1], nEncode)) --i;
    if (i == 0) return 0;
    size_t nSpace = nEncode == VN_ENCODE_UTF8 ? 3 : 2;
    size_t nSearch = p[i - 1] == '\n' ? LineFeedContext(sText, i - 1, nEncode)
                     : i >= nSpace    ? i - nSpace
                                      : 0;
    return std::min(LineFeedContext(sText, n, nEncode), nSearch);
}

}  // namespace varnel_host
