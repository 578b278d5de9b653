// The search for stop characters, written once for a vector V of kWidth
// bytes and compiled once per instruction set (StopScan_x86.cpp): the bytes
// at each position and the two after it are tested at once, and the results
// or'ed into one bit per position. The same tests as IsStopAt. Included
// inside a namespace of its own, where V and its operations are defined,
// with VARNEL_VECTOR_INLINE and VARNEL_VECTOR_TARGET naming the instruction
// set. Where it has a byte shuffle (VARNEL_VECTOR_SHUFFLE, with LookUp,
// HighHalf and Load32), each byte is classified by its two halves in
// 16-entry tables (StopNibbles.h); else by compares.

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

#ifdef VARNEL_VECTOR_SHUFFLE
// The stops of the vectors of one encoding, with a byte shuffle: the classes
// of each position, from the two halves of its byte and, where the vector
// holds wide characters, of the kBytes - 1 bytes after it, are not zero where
// a stop starts (StopNibbles.h). The tables are held in registers for a
// whole call.
template <bool kUtf8>
class StopClassifier {
  public:
    VARNEL_VECTOR_INLINE StopClassifier() {
        const StopNibbleTables<kBytes>& tables = Tables();
        for (size_t j = 0; j < kBytes; ++j) {
            m_anLow[j] = Load32(tables.anLow[j]);
            m_anHigh[j] = Load32(tables.anHigh[j]);
        }
        m_nLowHalf = Set(0x0F);
        m_nZero = Set(0);
    }

    // The stops of the vector at p as bits; nAscii gets the bits of the bytes
    // below 0x80.
    VARNEL_VECTOR_INLINE uint64_t Stops(const char* p, uint64_t& nAscii) const {
        V x = Load(p);
        nAscii = ~MoveMask(x) & kAllBits;
        V m = Classes(x, 0);
        // A wide stop starts with a byte of 0x80 or above.
        if (nAscii != kAllBits)
            for (size_t j = 1; j < kBytes; ++j) m = And(m, Classes(Load(p + j), j));
        return ~MoveMask(Same(m, m_nZero)) & kAllBits;
    }

  private:
    static constexpr size_t kBytes = kUtf8 ? 3 : 2;

    static const StopNibbleTables<kBytes>& Tables() {
        if constexpr (kUtf8) {
            return kStopNibbles.utf8;
        } else {
            return kStopNibbles.gbk;
        }
    }

    // The classes that the byte x allows at position j of a character.
    VARNEL_VECTOR_INLINE V Classes(V x, size_t j) const {
        return And(LookUp(m_anLow[j], And(x, m_nLowHalf)),
                   LookUp(m_anHigh[j], And(HighHalf(x), m_nLowHalf)));
    }

    V m_anLow[kBytes], m_anHigh[kBytes], m_nLowHalf, m_nZero;
};
#else
// The stops of the vectors of one encoding, by the compares above.
template <bool kUtf8>
class StopClassifier {
  public:
    VARNEL_VECTOR_INLINE uint64_t Stops(const char* p, uint64_t& nAscii) const {
        V x = Load(p);
        nAscii = ~MoveMask(x) & kAllBits;
        uint64_t nFound = MoveMask(AsciiStops(x));
        // A wide stop starts with a byte of 0x80 or above.
        if (nAscii != kAllBits) nFound |= MoveMask(kUtf8 ? Utf8Stops(p, x) : GbkStops(p, x));
        return nFound;
    }
};
#endif

// Several blocks in one call, so that the call and the constants it sets up
// are paid once for all of them. The blocks that end near the limit are read
// one byte at a time: a vector reads two bytes past its end, where a
// character at its last position reaches.
template <bool kUtf8>
inline VARNEL_VECTOR_INLINE void FindStopsWordsIn(const char* p, size_t i, size_t nLimit,
                                                  size_t nWords, uint64_t* pStops,
                                                  uint64_t* pAscii) {
    const StopClassifier<kUtf8> classifier;
    size_t w = 0;
    for (; w < nWords && nLimit > i && nLimit - i >= 64 + 2; ++w, i += 64) {
        uint64_t nStops = 0, nAscii = 0;
#pragma GCC unroll 4
        for (size_t k = 0; k < 64; k += kWidth) {
            uint64_t nVectorAscii;
            nStops |= classifier.Stops(p + i + k, nVectorAscii) << k;
            nAscii |= nVectorAscii << k;
        }
        // Written once: the caller's words may alias the text.
        pStops[w] = nStops;
        pAscii[w] = nAscii;
    }
    for (; w < nWords; ++w, i += 64) {
        pAscii[w] = 0;
        pStops[w] = nLimit > i ? FindStopsOneByOne(p, i, 0, nLimit, kUtf8 ? 1 : 0, pAscii[w]) : 0;
    }
}

inline VARNEL_VECTOR_TARGET void FindStopsWords(const char* p, size_t i, size_t nLimit, int nEncode,
                                                size_t nWords, uint64_t* pStops, uint64_t* pAscii) {
    if (nEncode == 1)
        FindStopsWordsIn<true>(p, i, nLimit, nWords, pStops, pAscii);
    else
        FindStopsWordsIn<false>(p, i, nLimit, nWords, pStops, pAscii);
}
