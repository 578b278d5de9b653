#include "Encoding.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "Utf8Check.h"
#include "Varnel.h"

namespace varnel_host {

namespace {

struct EncodingAlias {
    const char* sName;  // folded: lower case, no '-', '_' or space
    Encoding encoding;
};

const EncodingAlias kAliases[] = {
    {"utf8", Encoding::kUtf8},       {"u8", Encoding::kUtf8},
    {"utf", Encoding::kUtf8},        {"cp65001", Encoding::kUtf8},
    {"gbk", Encoding::kGbk},         {"cp936", Encoding::kGbk},
    {"936", Encoding::kGbk},         {"ms936", Encoding::kGbk},
    {"gb18030", Encoding::kGb18030}, {"gb180302000", Encoding::kGb18030},
    {"auto", Encoding::kAuto},
};

// Lower case without the separators that encoding names vary in.
std::string Fold(const char* sName) {
    std::string sFolded;
    for (const char* p = sName; *p; ++p) {
        char c = *p;
        if (c == '-' || c == '_' || c == ' ') continue;
        sFolded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return sFolded;
}

// The length of the well-formed UTF-8 sequence that starts at p[0], its
// bytes below pEnd; 0 when it is not well formed, and kCutShort when it would
// be but pEnd cuts it. The ranges of the second byte are the Unicode
// standard's (table 3-7), which Python's decoder follows.
constexpr size_t kCutShort = static_cast<size_t>(-1);

size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* pEnd) {
    unsigned char c = p[0];
    if (c < 0x80) return 1;
    size_t nLen;
    unsigned char nLow = 0x80, nHigh = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        nLen = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        nLen = 3;
        if (c == 0xE0) nLow = 0xA0;   // no overlong forms
        if (c == 0xED) nHigh = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        nLen = 4;
        if (c == 0xF0) nLow = 0x90;
        if (c == 0xF4) nHigh = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;  // a continuation byte, C0, C1, or F5 and above
    }
    for (size_t k = 1; k < nLen; ++k) {
        if (p + k == pEnd) return kCutShort;
        unsigned char b = p[k];
        bool bIn = k == 1 ? b >= nLow && b <= nHigh : b >= 0x80 && b <= 0xBF;
        if (!bIn) return 0;
    }
    return nLen;
}

// FirstBadUtf8 one sequence at a time, runs of ASCII eight bytes at a time.
size_t FirstBadUtf8OneByOne(const char* sText, size_t n, bool bFinal) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sText);
    const unsigned char* pEnd = p + n;
    for (size_t i = 0; i < n;) {
        uint64_t w;
        if (i + 8 <= n && (memcpy(&w, p + i, 8), (w & 0x8080808080808080ull) == 0)) {
            i += 8;
            continue;
        }
        size_t nLen = Utf8SequenceLength(p + i, pEnd);
        if (nLen == kCutShort) return bFinal ? i : n;
        if (nLen == 0) return i;
        i += nLen;
    }
    return n;
}

}  // namespace

bool EncodingFromName(const char* sName, bool bAllowAuto, Encoding& encoding) {
    if (!sName) return false;
    std::string sFolded = Fold(sName);
    for (const EncodingAlias& alias : kAliases) {
        if (sFolded != alias.sName) continue;
        if (alias.encoding == Encoding::kAuto && !bAllowAuto) return false;
        encoding = alias.encoding;
        return true;
    }
    return false;
}

int EncodeFromName(const char* sName) {
    Encoding encoding;
    return EncodingFromName(sName, false, encoding) ? SplitSwitch(encoding) : -1;
}

int SplitSwitch(Encoding encoding) {
    return encoding == Encoding::kUtf8 ? VN_ENCODE_UTF8 : VN_ENCODE_GBK;
}

const char* CodecName(Encoding encoding) {
    switch (encoding) {
        case Encoding::kUtf8:
            return "utf-8";
        case Encoding::kGbk:
            return "gbk";
        case Encoding::kGb18030:
            return "gb18030";
        case Encoding::kAuto:
            break;
    }
    return "auto";
}

const char* EncodingName(int nEncode) { return nEncode == VN_ENCODE_UTF8 ? "utf-8" : "gbk"; }

const char* EncodingNamesHelp(bool bAuto) {
    return bAuto ? "utf-8, gbk, gb18030 or auto (also utf8, u8, utf, cp65001; cp936, 936, ms936; "
                   "gb18030_2000; any case)"
                 : "utf-8, gbk or gb18030 (also utf8, u8, utf, cp65001; cp936, 936, ms936; "
                   "gb18030_2000; any case)";
}

Encoding DetectEncoding(const char* p, size_t n) {
    // A file shorter than the bound ends where it is cut.
    size_t nRead = n < kDetectBytes ? n : kDetectBytes;
    return FirstBadUtf8(p, nRead, n < kDetectBytes) == nRead ? Encoding::kUtf8 : Encoding::kGbk;
}

size_t Utf8BomLength(const char* p, size_t n) {
    return n >= kUtf8BomBytes && memcmp(p, kUtf8Bom, kUtf8BomBytes) == 0 ? kUtf8BomBytes : 0;
}

bool MayStartUtf8Bom(const char* p, size_t n) {
    return n < kUtf8BomBytes && memcmp(p, kUtf8Bom, n) == 0;
}

size_t FirstBadUtf8(const char* sText, size_t n, bool bFinal) {
    size_t nChecked = Utf8CheckedPrefix(sText, n);
    return nChecked + FirstBadUtf8OneByOne(sText + nChecked, n - nChecked, bFinal);
}

}  // namespace varnel_host
