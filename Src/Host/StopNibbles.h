// The stop characters of StopScan.h as classes of bytes that a byte shuffle
// tells apart: in a class, the byte at each position of the character lies
// in a set of high halves and a set of low halves, so that two look-ups of 16
// entries a byte, and'ed over the character's bytes, leave the class's bit
// where one starts. Eight classes fit a byte, for each encoding its ASCII
// stops and its wide ones: the ASCII classes take any bytes after the first,
// and no wide class takes a first byte below 0x80. Where a class takes in a
// character that is no stop, IsStopAt takes it in as well.
#ifndef VARNEL_HOST_STOPNIBBLES_H
#define VARNEL_HOST_STOPNIBBLES_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace varnel_host {

// A set of byte halves, bit h for the half h.
constexpr uint16_t Halves(std::initializer_list<int> anHalves) {
    uint16_t nSet = 0;
    for (int h : anHalves) nSet = static_cast<uint16_t>(nSet | 1u << h);
    return nSet;
}
constexpr uint16_t kAnyHalf = 0xFFFF;

template <size_t kBytes>
struct StopClass {
    uint16_t anHigh[kBytes];
    uint16_t anLow[kBytes];
};

// The tables of up to eight classes, each written twice for the two 16-byte
// lanes of a 32-byte shuffle.
template <size_t kBytes>
struct StopNibbleTables {
    alignas(32) uint8_t anLow[kBytes][32];
    alignas(32) uint8_t anHigh[kBytes][32];
};

template <size_t kBytes, size_t kClasses>
constexpr StopNibbleTables<kBytes> MakeStopNibbleTables(
    const StopClass<kBytes> (&classes)[kClasses]) {
    static_assert(kClasses <= 8, "a class a bit of a byte");
    StopNibbleTables<kBytes> t{};
    for (size_t b = 0; b < kClasses; ++b) {
        for (size_t j = 0; j < kBytes; ++j) {
            for (int h = 0; h < 16; ++h) {
                uint8_t nBit = static_cast<uint8_t>(1u << b);
                if (classes[b].anLow[j] >> h & 1) {
                    t.anLow[j][h] |= nBit;
                    t.anLow[j][16 + h] |= nBit;
                }
                if (classes[b].anHigh[j] >> h & 1) {
                    t.anHigh[j][h] |= nBit;
                    t.anHigh[j][16 + h] |= nBit;
                }
            }
        }
    }
    return t;
}

// The ASCII stops, " ( ) . and [ ] { }, in the first byte; any bytes after.
constexpr StopClass<1> kAscii0 = {{Halves({2})}, {Halves({0x2, 0x8, 0x9, 0xE})}};
constexpr StopClass<1> kAscii1 = {{Halves({5, 7})}, {Halves({0xB, 0xD})}};

// With the ASCII stops: E2 80 and E2 81 with 87 to 89, 97 to 99, 9C, 9D, B7
// to B9, BC, BD (and 8C, 8D): ‘’“”‼ and ⁇⁈⁉; E3 80 88 to 8F: 〈〉《》「」『』;
// E3 80 90 to 97 9D 9E: 【】〒〓〔〕〖〗〝〞; EF B9 96 97: ﹖﹗; EF BC 88 89 BB
// BD (and 8B 8D B8 B9): （）［］; EF BD 9B 9D A1 (and 91 AB AD): ｛｝｡. The
// characters that are no stop but share a class with one are rare in text:
// the spaces and joiners of U+2007 to U+200D, ‗‷‸‹‽, ⁌⁍⁗⁘⁙⁜⁝⁷⁸⁹⁼⁽, ＋－ＸＹ,
// ｑｫｭ.
constexpr StopClass<3> kUtf8StopClasses[] = {
    {{kAscii0.anHigh[0], kAnyHalf, kAnyHalf}, {kAscii0.anLow[0], kAnyHalf, kAnyHalf}},
    {{kAscii1.anHigh[0], kAnyHalf, kAnyHalf}, {kAscii1.anLow[0], kAnyHalf, kAnyHalf}},
    {{Halves({0xE}), Halves({8}), Halves({8, 9, 0xB})},
     {Halves({2}), Halves({0, 1}), Halves({7, 8, 9, 0xC, 0xD})}},
    {{Halves({0xE}), Halves({8}), Halves({8})},
     {Halves({3}), Halves({0}), Halves({8, 9, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF})}},
    {{Halves({0xE}), Halves({8}), Halves({9})},
     {Halves({3}), Halves({0}), Halves({0, 1, 2, 3, 4, 5, 6, 7, 0xD, 0xE})}},
    {{Halves({0xE}), Halves({0xB}), Halves({9})}, {Halves({0xF}), Halves({9}), Halves({6, 7})}},
    {{Halves({0xE}), Halves({0xB}), Halves({8, 0xB})},
     {Halves({0xF}), Halves({0xC}), Halves({8, 9, 0xB, 0xD})}},
    {{Halves({0xE}), Halves({0xB}), Halves({9, 0xA})},
     {Halves({0xF}), Halves({0xD}), Halves({1, 0xB, 0xD})}},
};

// With the ASCII stops: A1 AE AF: ‘’; A1 B0 to BF: “”〔〕〈〉《》「」『』〖〗【】;
// A3 A8 A9: （）; A3 DB DD FB FD: ［］｛｝; A8 94 95: 〝〞; A9 74 75: ﹖﹗.
constexpr StopClass<2> kGbkStopClasses[] = {
    {{kAscii0.anHigh[0], kAnyHalf}, {kAscii0.anLow[0], kAnyHalf}},
    {{kAscii1.anHigh[0], kAnyHalf}, {kAscii1.anLow[0], kAnyHalf}},
    {{Halves({0xA}), Halves({0xA})}, {Halves({1}), Halves({0xE, 0xF})}},
    {{Halves({0xA}), Halves({0xB})}, {Halves({1}), kAnyHalf}},
    {{Halves({0xA}), Halves({0xA})}, {Halves({3}), Halves({8, 9})}},
    {{Halves({0xA}), Halves({0xD, 0xF})}, {Halves({3}), Halves({0xB, 0xD})}},
    {{Halves({0xA}), Halves({9})}, {Halves({8}), Halves({4, 5})}},
    {{Halves({0xA}), Halves({7})}, {Halves({9}), Halves({4, 5})}},
};

struct StopNibbles {
    StopNibbleTables<3> utf8;
    StopNibbleTables<2> gbk;
};

constexpr StopNibbles kStopNibbles = {MakeStopNibbleTables(kUtf8StopClasses),
                                      MakeStopNibbleTables(kGbkStopClasses)};

}  // namespace varnel_host

#endif
