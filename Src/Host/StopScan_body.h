// The search for stop characters, written once for a vector V of kWidth
// bytes and compiled once per instruction set (StopScan_x86.cpp): the bytes
// at each position and the two after it are tested at once, and the results
// or'ed into one bit per position. The same tests as IsStopAt. Included
// inside a namespace of its own, where V and its operations are defined,
// with VARNEL_VECTOR_INLINE and VARNEL_VECTOR_TARGET naming the instruction
// set. With a byte shuffle (kNibbleLookup), each byte is classified by its
// two halves in 16-entry tables (StopNibbles.h); else by compares.

// The tests on each byte, from the instruction set's compare, unsigned
// maximum and minimum.
inline VARNEL_VECTOR_INLINE V Equal(V x, int c) { return Same(x, Set(c)); }
inline VARNEL_VECTOR_INLINE V InRange(V x, int nLow, int nHigh) {
    return And(Same(Max(x, Set(nLow)), x), Same(Min(x, Set(nHigh)), x));
}
inline VARNEL_VECTOR_INLINE V Masked(V x, int nMask, int c) { return Equal(And(x, Set(nMask)), c); }

inline VARNEL_VECTOR_INLINE V AsciiStops(V x) {
    V m = Or(Equal(x, '.'), Equal(x, '"'));
    m = Or(m, Masked(x, 0xFE, '('));                               // ( )
    return Or(m, Or(Masked(x, 0xDF, '['), Masked(x, 0xDF, ']')));  // [ { ] }
}

// E2 80 and E2 81 with 87 to 89, 97 to 99, 9C, 9D, B7 to B9, BC, BD (and
// 8C, 8D): ‘’“”‼ and ⁇⁈⁉; E3 80 88 to 97: 〈〉《》「」『』【】〒〓〔〕〖〗; E3 80
// 9D 9E: 〝〞; EF B9 96 97: ﹖﹗; EF BC 88 89 BB BD (and 8B 8D B8 B9): （）［］;
// EF BD 9B 9D A1 (and 91 AB AD): ｛｝｡. The classes of StopNibbles.h.
inline VARNEL_VECTOR_INLINE V Utf8Stops(const char* p, V x0) {
    V x1 = Load(p + 1), x2 = Load(p + 2);
    V nLow2 = And(x2, Set(0x0F));
    V nE2Low = Or(InRange(nLow2, 7, 9), InRange(nLow2, 0xC, 0xD));
    V nE2High = Or(Masked(x2, 0xE0, 0x80), Masked(x2, 0xF0, 0xB0));
    V nE2 = And(And(Equal(x0, 0xE2), Masked(x1, 0xFE, 0x80)), And(nE2Low, nE2High));
    V nE3 = And(And(Equal(x0, 0xE3), Equal(x1, 0x80)),
                Or(InRange(x2, 0x88, 0x97), InRange(x2, 0x9D, 0x9E)));
    V nBCLow = Or(Masked(x2, 0x0E, 0x08), Or(Equal(nLow2, 0x0B), Equal(nLow2, 0x0D)));
    V nBC = And(nBCLow, Or(Masked(x2, 0xF0, 0x80), Masked(x2, 0xF0, 0xB0)));
    V nBDLow = Or(Equal(nLow2, 0x01), Or(Equal(nLow2, 0x0B), Equal(nLow2, 0x0D)));
    V nBD = And(InRange(x2, 0x91, 0xAD), nBDLow);
    V nEF = Or(And(Equal(x1, 0xBC), nBC), And(Equal(x1, 0xBD), nBD));
    nEF = And(Equal(x0, 0xEF), Or(nEF, And(Equal(x1, 0xB9), Masked(x2, 0xFE, 0x96))));
    return Or(nE2, Or(nE3, nEF));
}

// A1 AE to BF: ‘’“”〔〕〈〉《》「」『』〖〗【】; A3 A8 A9 DB DD FB FD:
// （）［］｛｝; A8 94 95: 〝〞; A9 74 75: ﹖﹗.
inline VARNEL_VECTOR_INLINE V GbkStops(const char* p, V x0) {
    V x1 = Load(p + 1);
    V nA1 = And(Equal(x0, 0xA1), InRange(x1, 0xAE, 0xBF));
    V nA3 = Or(Masked(x1, 0xFE, 0xA8), Or(Masked(x1, 0xDF, 0xDB), Masked(x1, 0xDF, 0xDD)));
    V nA8 = And(Equal(x0, 0xA8), Masked(x1, 0xFE, 0x94));
    V nA9 = And(Equal(x0, 0xA9), Masked(x1, 0xFE, 0x74));
    return Or(Or(nA1, And(Equal(x0, 0xA3), nA3)), Or(nA8, nA9));
}

// The classes of the stops at each position, from the two halves of its byte
// (x0 split already) and, where the vector holds wide characters (bWide),
// of the kBytes - 1 bytes after it: not zero where a stop starts. W is V; a
// template parameter, so that an instruction set without the shuffle
// compiles none of this.
template <size_t kBytes, class W>
inline VARNEL_VECTOR_INLINE W NibbleClasses(const char* p, W nLow0, W nHigh0, bool bWide,
                                            const StopNibbleTables<kBytes>& tables) {
    W m = And(LookUp(tables.anLow[0], nLow0), LookUp(tables.anHigh[0], nHigh0));
    if (!bWide) return m;
    W nLowHalf = Set(0x0F);
    for (size_t j = 1; j < kBytes; ++j) {
        W x = Load(p + j);
        m = And(m, And(LookUp(tables.anLow[j], And(x, nLowHalf)),
                       LookUp(tables.anHigh[j], And(HighHalf(x), nLowHalf))));
    }
    return m;
}

// The stops of one vector at p, x its bytes, as bits; nAscii gets the bits of
// the bytes below 0x80.
template <bool kUtf8, class W = V>
inline VARNEL_VECTOR_INLINE uint64_t VectorStops(const char* p, W x, uint64_t& nAscii) {
    nAscii = ~MoveMask(x) & kAllBits;
    // A wide stop starts with a byte of 0x80 or above.
    bool bWide = nAscii != kAllBits;
    if constexpr (kNibbleLookup) {
        W nLowHalf = Set(0x0F);
        W nLow = And(x, nLowHalf), nHigh = And(HighHalf(x), nLowHalf);
        W m = kUtf8 ? NibbleClasses(p, nLow, nHigh, bWide, kStopNibbles.utf8)
                    : NibbleClasses(p, nLow, nHigh, bWide, kStopNibbles.gbk);
        return ~MoveMask(Same(m, Set(0))) & kAllBits;
    } else {
        uint64_t nFound = MoveMask(AsciiStops(x));
        if (bWide) nFound |= MoveMask(kUtf8 ? Utf8Stops(p, x) : GbkStops(p, x));
        return nFound;
    }
}

template <bool kUtf8>
inline VARNEL_VECTOR_INLINE uint64_t FindStops(const char* p, size_t i, size_t nLimit,
                                               uint64_t& nAscii) {
    // A window reads kWidth + 2 bytes: a character at its last position
    // reaches two further. The later blocks of FindStopsWords may start at or
    // past the limit.
    if (nLimit <= i || nLimit - i < 64 + 2) {
        nAscii = 0;
        return FindStopsOneByOne(p, i, 0, nLimit, kUtf8 ? 1 : 0, nAscii);
    }
    // Kept in registers, and written once: the caller's word may alias the text.
    uint64_t nStops = 0, nFoundAscii = 0;
#pragma GCC unroll 4
    for (size_t k = 0; k < 64; k += kWidth) {
        uint64_t nWindowAscii;
        nStops |= VectorStops<kUtf8>(p + i + k, Load(p + i + k), nWindowAscii) << k;
        nFoundAscii |= nWindowAscii << k;
    }
    nAscii = nFoundAscii;
    return nStops;
}

// Several blocks in one call, so that the call and the constants it sets up
// are paid once for all of them.
inline VARNEL_VECTOR_TARGET void FindStopsWords(const char* p, size_t i, size_t nLimit, int nEncode,
                                                size_t nWords, uint64_t* pStops, uint64_t* pAscii) {
    if (nEncode == 1) {
        for (size_t w = 0; w < nWords; ++w)
            pStops[w] = FindStops<true>(p, i + 64 * w, nLimit, pAscii[w]);
    } else {
        for (size_t w = 0; w < nWords; ++w)
            pStops[w] = FindStops<false>(p, i + 64 * w, nLimit, pAscii[w]);
    }
}
