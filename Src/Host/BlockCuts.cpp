#include "BlockCuts.h"

#include <cstdint>
#include <cstring>

#include "ScanRules.h"
#include "Varnel.h"

namespace varnel_host {

namespace {

// Whether p[i] certainly starts a character. A text starts at p[0] or right
// after a NUL. In UTF-8 a lead byte up to five bytes back may take p[i] into
// its character.
bool Utf8StartsCharacter(const unsigned char* p, size_t i) {
    for (size_t k = 1; k <= 5 && k <= i && p[i - k] != 0; ++k)
        if (varnel::Utf8Length(p[i - k]) > k) return false;
    return true;
}

// In GBK a run of high bytes pairs up from its start, which follows an ASCII
// byte (a NUL among them) or the start of p; a run of odd length takes p[i]
// as its last second byte.
bool GbkStartsCharacter(const unsigned char* p, size_t i) {
    size_t nRun = 0;
    while (nRun < i && p[i - 1 - nRun] >= 0x80) ++nRun;
    return nRun % 2 == 0;
}

bool StartsCharacter(const unsigned char* p, size_t i, int nEncode) {
    return nEncode == VN_ENCODE_UTF8 ? Utf8StartsCharacter(p, i) : GbkStartsCharacter(p, i);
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

}  // namespace

// A NUL ends a text whatever comes before it; a line feed that a character
// may take is passed over.
size_t LastLineCut(const char* sText, size_t nFrom, size_t n, int nEncode) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sText);
    for (size_t nEnd = n; nEnd > nFrom;) {
        size_t nAfter = AfterLastLineEnd(sText, nFrom, nEnd);
        if (nAfter == 0) return 0;
        size_t i = nAfter - 1;
        if (p[i] == 0 || StartsCharacter(p, i, nEncode)) return nAfter;
        nEnd = i;
    }
    return 0;
}

// Byte by byte from the end: in text with marks, one comes soon.
size_t LastMarkCut(const char* sText, size_t nFrom, size_t n, int nEncode) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sText);
    const bool* pEnds = kMarkEnds.a[nEncode == VN_ENCODE_UTF8];
    for (size_t i = n; i > nFrom; --i)
        if (pEnds[p[i - 1]] && EndsMarkAt(p, i - 1, nEncode)) return i;
    return 0;
}

}  // namespace varnel_host
