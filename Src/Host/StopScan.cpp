#include "StopScan.h"

#include <cstdint>

namespace varnel_host {

namespace {

bool IsAsciiStop(unsigned char c) {
    switch (c) {
        case '.':
        case '"':
        case '(':
        case ')':
        case '[':
        case ']':
        case '{':
        case '}':
            return true;
        default:
            return false;
    }
}

// A1 AE to BF: ‘’“”〔〕〈〉《》「」『』〖〗【】; A3 A8 A9 DB DD FB FD:
// （）［］｛｝; A8 94 95: 〝〞; A9 74 75: ﹖﹗.
bool IsGbkStop(unsigned char c, unsigned char c1) {
    switch (c) {
        case 0xA1:
            return c1 >= 0xAE && c1 <= 0xBF;
        case 0xA3:
            return (c1 & 0xFE) == 0xA8 || (c1 & 0xDF) == 0xDB || (c1 & 0xDF) == 0xDD;
        case 0xA8:
            return (c1 & 0xFE) == 0x94;
        case 0xA9:
            return (c1 & 0xFE) == 0x74;
        default:
            return false;
    }
}

// E2 80 98 99 9C 9D BC: ‘’“”‼; E2 81 87 to 89: ⁇⁈⁉; E3 80 88 to 97:
// 〈〉《》「」『』【】〒〓〔〕〖〗; E3 80 9D 9E: 〝〞; EF B9 96 97: ﹖﹗;
// EF BC 88 89 BB BD: （）［］; EF BD 9B 9D A1: ｛｝｡. Besides, the few that
// share the halves of their bytes with these in the classes of
// StopNibbles.h: in E2 80 and E2 81, 87 to 89, 8C, 8D, 97 to 99, 9C, 9D, B7
// to B9, BC and BD alike; EF BC 8B 8D B8 B9; EF BD 91 AB AD.
bool IsUtf8Stop(unsigned char c, unsigned char c1, unsigned char c2) {
    unsigned nHigh = c2 >> 4, nLow = c2 & 0x0F;
    if (c == 0xE2) {
        return (c1 == 0x80 || c1 == 0x81) && (nHigh == 0x8 || nHigh == 0x9 || nHigh == 0xB) &&
               ((nLow >= 0x7 && nLow <= 0x9) || nLow == 0xC || nLow == 0xD);
    }
    if (c == 0xE3) return c1 == 0x80 && ((c2 >= 0x88 && c2 <= 0x97) || c2 == 0x9D || c2 == 0x9E);
    if (c != 0xEF) return false;
    if (c1 == 0xB9) return (c2 & 0xFE) == 0x96;
    if (c1 == 0xBC) {
        return (nHigh == 0x8 || nHigh == 0xB) &&
               (nLow == 0x8 || nLow == 0x9 || nLow == 0xB || nLow == 0xD);
    }
    if (c1 != 0xBD || (nHigh != 0x9 && nHigh != 0xA)) return false;
    return nLow == 0x1 || nLow == 0xB || nLow == 0xD;  // 91 9B 9D A1 AB AD
}

}  // namespace

bool IsStopAt(const char* p, size_t i, size_t nLimit, int nEncode) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if (c < 0x80) return IsAsciiStop(c);
    size_t nLen = nEncode == 1 ? 3 : 2;
    if (nLimit - i < nLen) return false;
    unsigned char c1 = static_cast<unsigned char>(p[i + 1]);
    if (nEncode != 1) return IsGbkStop(c, c1);
    return IsUtf8Stop(c, c1, static_cast<unsigned char>(p[i + 2]));
}

uint64_t FindStops(const char* p, size_t i, size_t nLimit, int nEncode, uint64_t& nAscii) {
    uint64_t nStops;
    FindStopsWords(p, i, nLimit, nEncode, 1, &nStops, &nAscii);
    return nStops;
}

void FindStopsWords(const char* p, size_t i, size_t nLimit, int nEncode, size_t nWords,
                    uint64_t* pStops, uint64_t* pAscii) {
    static const FindStopsWordsFunction kBest = StopScanAt(varnel::BestSimdLevel());
    kBest(p, i, nLimit, nEncode, nWords, pStops, pAscii);
}

uint64_t FindStopsOneByOne(const char* p, size_t i, size_t k, size_t nLimit, int nEncode,
                           uint64_t& nAscii) {
    uint64_t nStops = 0;
    for (; k < 64 && i + k < nLimit; ++k) {
        if (IsStopAt(p, i + k, nLimit, nEncode)) nStops |= uint64_t(1) << k;
        if (static_cast<unsigned char>(p[i + k]) < 0x80) nAscii |= uint64_t(1) << k;
    }
    return nStops;
}

void FindStopsWordsOneByOne(const char* p, size_t i, size_t nLimit, int nEncode, size_t nWords,
                            uint64_t* pStops, uint64_t* pAscii) {
    for (size_t w = 0; w < nWords; ++w) {
        pAscii[w] = 0;
        pStops[w] = FindStopsOneByOne(p, i + 64 * w, 0, nLimit, nEncode, pAscii[w]);
    }
}

}  // namespace varnel_host
