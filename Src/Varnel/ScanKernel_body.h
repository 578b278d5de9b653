// The fast scan's byte classifier, written once for every instruction set.
// Each ScanKernel_<isa>.cpp includes this, then defines its vector type V and
// instantiates the body with it, so that the body is compiled there for that
// instruction set alone (with internal linkage: no copy can stand in for
// another at link time). SSE2 and AVX2 take the common operations from
// VectorOps, the compilers' vector extensions, and join their vectors into
// wider ones with Wide; the word classifier and AVX-512 write their own.
//
// V, the instruction set's operations on a vector of V::kWidth bytes. A Mask
// holds one truth value a byte: the top bit of each byte of a vector (SSE2,
// AVX2, the word), or a bit a byte (AVX-512's mask registers).
//   Vec Load(p)            kWidth bytes from p, unaligned
//   Mask Eq(b, c)          each byte of b that equals c
//   Mask Same(a, b)        each byte where a and b are equal
//   Mask High(b)           each byte of 0x80 and above
//   Mask AtLeast(b, c)     each byte of c and above, for c of 0x80 and above
//   Mask And(a, b), Or(a, b), Xor(a, b)
//   uint64_t Bits(m)       the mask as bits, byte k at bit k
//   Vec ShiftIn<n>(b, prev)  b moved n bytes on, the last n bytes of prev in
//                          front: byte k holds the byte n before b[k] in the text
//   kNibbleLookup          true when the set has a 16-entry byte table look-up,
//                          and then also:
//   Vec LookUp(table, b)   table[b & 15] for bytes below 0x80, 0 for the others
//                          (table: 16 bytes, four times)
//   Vec Abs(b)             each byte's magnitude as a signed byte (0x80 stays)
//
// Nothing here includes a header: the including file has included them
// before it switched the instruction set.
#ifndef VARNEL_VARNEL_SCANKERNEL_BODY_H
#define VARNEL_VARNEL_SCANKERNEL_BODY_H

namespace varnel {
namespace {

// Every byte value repeated over kWidth bytes: the constants Eq compares
// against, read from memory, where the compiler may keep them or load them
// again as registers allow.
template <unsigned kWidth>
struct ByteSplats {
    alignas(kWidth) unsigned char a[256][kWidth];
};

template <unsigned kWidth>
constexpr ByteSplats<kWidth> MakeByteSplats() {
    ByteSplats<kWidth> t{};
    for (int c = 0; c < 256; ++c)
        for (unsigned char& b : t.a[c]) b = static_cast<unsigned char>(c);
    return t;
}

template <unsigned kWidth>
constexpr ByteSplats<kWidth> kByteSplats = MakeByteSplats<kWidth>();

// Where c's splat lies, hidden from the optimizer: knowing the constant, it
// may build it again in every pass of a loop (a broadcast from a general
// register) instead of keeping it in a register, which pays where registers
// are many (AVX-512's 32; with AVX2's 16 the loads were measured slower).
template <unsigned kWidth>
inline const unsigned char* SplatAddress(unsigned char c) {
    const unsigned char* p = kByteSplats<kWidth>.a[c];
    __asm__("" : "+r"(p));
    return p;
}

// The operations that the compilers' vector extensions give alike for any
// width, a mask being a vector whose bytes' top bits count; an instruction
// set adds Bits, AtLeast, ShiftIn and, where it has one, the nibble look-up.
template <unsigned kVectorWidth>
struct VectorOps {
    typedef unsigned char Vec __attribute__((vector_size(kVectorWidth)));
    typedef Vec Mask;
    static constexpr unsigned kWidth = kVectorWidth;

    static Vec Load(const unsigned char* p) {
        Vec v;
        __builtin_memcpy(&v, p, sizeof v);
        return v;
    }
    static Vec Splat(unsigned char c) {
        return *reinterpret_cast<const Vec*>(kByteSplats<kWidth>.a[c]);
    }
    static Mask Same(Vec a, Vec b) { return reinterpret_cast<Vec>(a == b); }
    static Mask Eq(Vec b, unsigned char c) { return Same(b, Splat(c)); }
    static Mask High(Vec b) { return b; }
    static Mask And(Mask a, Mask b) { return a & b; }
    static Mask Or(Mask a, Mask b) { return a | b; }
    static Mask Xor(Mask a, Mask b) { return a ^ b; }
};

// kCount vectors of V side by side, taken as one vector of kCount times the
// width: the classifier then asks once for all of them whether they hold
// bytes of 0x80 and above, and joins the parts of each mask once.
template <class V, unsigned kCount>
struct Wide {
    struct Vec {
        typename V::Vec a[kCount];
    };
    typedef Vec Mask;
    static constexpr unsigned kWidth = V::kWidth * kCount;
    static constexpr bool kNibbleLookup = V::kNibbleLookup;

    static Vec Load(const unsigned char* p) {
        Vec r;
#pragma GCC unroll 4
        for (unsigned k = 0; k < kCount; ++k) r.a[k] = V::Load(p + k * V::kWidth);
        return r;
    }
    static uint64_t Bits(const Mask& m) {
        uint64_t n = 0;
#pragma GCC unroll 4
        for (unsigned k = 0; k < kCount; ++k) n |= V::Bits(m.a[k]) << (k * V::kWidth);
        return n;
    }
    static Mask Eq(const Vec& b, unsigned char c) {
        Mask r;
#pragma GCC unroll 4
        for (unsigned k = 0; k < kCount; ++k) r.a[k] = V::Eq(b.a[k], c);
        return r;
    }
    static Mask AtLeast(const Vec& b, unsigned char c) {
        Mask r;
#pragma GCC unroll 4
        for (unsigned k = 0; k < kCount; ++k) r.a[k] = V::AtLeast(b.a[k], c);
        return r;
    }
    static Vec LookUp(const unsigned char* pTable, const Vec& b) {
        Vec r;
#pragma GCC unroll 4
        for (unsigned k = 0; k < kCount; ++k) r.a[k] = V::LookUp(pTable, b.a[k]);
        return r;
    }
    template <unsigned n>
    static Vec ShiftIn(const Vec& b, const Vec& prev) {
        Vec r;
        r.a[0] = V::template ShiftIn<n>(b.a[0], prev.a[kCount - 1]);
#pragma GCC unroll 4
        for (unsigned k = 1; k < kCount; ++k) r.a[k] = V::template ShiftIn<n>(b.a[k], b.a[k - 1]);
        return r;
    }
    static Vec Abs(const Vec& b) { return Each<&V::Abs>(b); }
    static Mask High(const Vec& b) { return Each<&V::High>(b); }
    static Mask Same(const Vec& a, const Vec& b) { return Each<&V::Same>(a, b); }
    static Mask And(const Mask& a, const Mask& b) { return Each<&V::And>(a, b); }
    static Mask Or(const Mask& a, const Mask& b) { return Each<&V::Or>(a, b); }
    static Mask Xor(const Mask& a, const Mask& b) { return Each<&V::Xor>(a, b); }

  private:
    static_assert(sizeof(typename V::Mask) == sizeof(typename V::Vec), "a mask is a vector");

    template <typename V::Vec (*fOp)(typename V::Vec)>
    static Vec Each(const Vec& b) {
        Vec r;
#pragma GCC unroll 4
        for (unsigned k = 0; k < kCount; ++k) r.a[k] = fOp(b.a[k]);
        return r;
    }
    template <typename V::Vec (*fOp)(typename V::Vec, typename V::Vec)>
    static Vec Each(const Vec& a, const Vec& b) {
        Vec r;
#pragma GCC unroll 4
        for (unsigned k = 0; k < kCount; ++k) r.a[k] = fOp(a.a[k], b.a[k]);
        return r;
    }
};

// The single-byte marks ('?', '!', CR, LF) differ in their low four bits, as
// do the blanks (space, tab, CR, LF), so each set can stand at its members'
// low four bits in a 16-byte table; 0x80, which no byte below 0x80 equals,
// fills the rest. The table is written four times, for look-ups in every
// 16-byte lane of a vector of up to 64 bytes.
struct NibbleTable {
    static constexpr unsigned kLanes = 4;
    alignas(64) unsigned char a[16 * kLanes];

    constexpr void Set(unsigned nSlot, unsigned char c) {
        for (unsigned k = 0; k < kLanes; ++k) a[16 * k + nSlot] = c;
    }
};

template <size_t nBytes>
constexpr NibbleTable MakeByteSetTable(const unsigned char (&set)[nBytes]) {
    NibbleTable t{};
    for (unsigned char& c : t.a) c = 0x80;
    for (unsigned char c : set) t.Set(c & 15, c);
    return t;
}

template <size_t nBytes>
constexpr bool ByteSetFitsTheTable(const unsigned char (&set)[nBytes]) {
    NibbleTable t = MakeByteSetTable(set);
    for (unsigned char c : set)
        if (t.a[c & 15] != c || c >= 0x80) return false;
    return true;
}
static_assert(ByteSetFitsTheTable(kSingleByteMarks) && ByteSetFitsTheTable(kBlanks),
              "two single-byte marks, or two blanks, share their low four bits");

constexpr NibbleTable kSingleByteMarkTable = MakeByteSetTable(kSingleByteMarks);
constexpr NibbleTable kBlankTable = MakeByteSetTable(kBlanks);

// Each byte of b that is one of set, which table holds.
template <class V, size_t nBytes>
__attribute__((always_inline)) inline typename V::Mask InByteSet(const unsigned char (&set)[nBytes],
                                                                 const NibbleTable& table,
                                                                 const typename V::Vec& b) {
    if constexpr (V::kNibbleLookup) {
        return V::Same(V::LookUp(table.a, b), b);
    } else {
        typename V::Mask m = V::Eq(b, set[0]);
#pragma GCC unroll 8
        for (size_t k = 1; k < nBytes; ++k) m = V::Or(m, V::Eq(b, set[k]));
        return m;
    }
}

// Where one full-width mark of N bytes starts: bytes[j] holds the text moved
// on by j bytes. The loops over the marks are unrolled so that each mark byte
// is a constant of the code, not a load from the table.
template <class V, size_t N>
inline typename V::Mask StartsOfMark(const unsigned char (&mark)[N],
                                     const typename V::Vec (&bytes)[N]) {
    typename V::Mask m = V::Eq(bytes[0], mark[0]);
#pragma GCC unroll 4
    for (size_t j = 1; j < N; ++j) m = V::And(m, V::Eq(bytes[j], mark[j]));
    return m;
}

// With a nibble look-up, a mark's last byte, different in its low four bits
// for every mark of an encoding, picks from table j the byte that must stand
// j bytes ahead of the mark's start: N look-ups and compares in place of a
// compare for each byte of each mark. Abs brings the last bytes, all of 0x81
// and above, below 0x80 where the look-up reads them, with no constant to
// mask them by; it turns their low four bits i into (16 - i) & 15, the slot.
template <size_t N>
struct MarkTables {
    NibbleTable a[N];
};

constexpr unsigned SlotOfLastByte(unsigned char c) { return (256 - c) & 15; }

template <size_t nMarks, size_t N>
constexpr MarkTables<N> MakeMarkTables(const unsigned char (&marks)[nMarks][N]) {
    MarkTables<N> t{};
    // A slot no mark takes: a byte below 0x10 of other low bits, which only
    // a byte that picks another slot equals.
    for (unsigned i = 0; i < 16; ++i) t.a[N - 1].Set(i, static_cast<unsigned char>(i ^ 1));
    for (const auto& mark : marks) {
        unsigned nSlot = SlotOfLastByte(mark[N - 1]);
        for (size_t j = 0; j < N; ++j) t.a[j].Set(nSlot, mark[j]);
    }
    return t;
}

template <size_t nMarks, size_t N>
constexpr bool LastBytesFitTheTables(const unsigned char (&marks)[nMarks][N]) {
    for (size_t i = 0; i < nMarks; ++i) {
        if (marks[i][N - 1] <= 0x80) return false;
        for (size_t k = 0; k < i; ++k)
            if (SlotOfLastByte(marks[i][N - 1]) == SlotOfLastByte(marks[k][N - 1])) return false;
    }
    return true;
}
static_assert(LastBytesFitTheTables(kGbkMarks) && LastBytesFitTheTables(kUtf8Marks),
              "a full-width mark ends below 0x81, or two end in the same low four bits");

constexpr MarkTables<2> kGbkMarkTables = MakeMarkTables(kGbkMarks);
constexpr MarkTables<3> kUtf8MarkTables = MakeMarkTables(kUtf8Marks);

template <class V, size_t nMarks, size_t N>
inline typename V::Mask StartsOfMarks(const unsigned char (&marks)[nMarks][N],
                                      const MarkTables<N>& tables,
                                      const typename V::Vec (&bytes)[N]) {
    if constexpr (V::kNibbleLookup) {
        typename V::Vec slots = V::Abs(bytes[N - 1]);
        typename V::Mask m = V::Same(V::LookUp(tables.a[0].a, slots), bytes[0]);
#pragma GCC unroll 4
        for (size_t j = 1; j < N; ++j)
            m = V::And(m, V::Same(V::LookUp(tables.a[j].a, slots), bytes[j]));
        return m;
    } else {
        typename V::Mask m = StartsOfMark<V>(marks[0], bytes);
#pragma GCC unroll 4
        for (size_t i = 1; i < nMarks; ++i) m = V::Or(m, StartsOfMark<V>(marks[i], bytes));
        return m;
    }
}

// Where b's lead and continuation bytes do not match up, its first bytes
// read with the last three of prev, the vector before it in the window (all
// zero before the first): a continuation byte (80-BF) stands exactly where a
// lead byte before it announces one (C0 and above one byte on, E0 and above
// two, F0 and above three), and no byte is F8 or above, a lead that only the
// plain scan takes.
template <class V>
__attribute__((always_inline)) inline typename V::Mask Utf8Mismatches(const typename V::Vec& b,
                                                                      const typename V::Vec& prev) {
    typename V::Mask wanted = V::Or(V::Or(V::AtLeast(V::template ShiftIn<1>(b, prev), 0xC0),
                                          V::AtLeast(V::template ShiftIn<2>(b, prev), 0xE0)),
                                    V::AtLeast(V::template ShiftIn<3>(b, prev), 0xF0));
    typename V::Mask continuation = V::Xor(V::High(b), V::AtLeast(b, 0xC0));
    return V::Or(V::Xor(wanted, continuation), V::AtLeast(b, 0xF8));
}

// What a word's vectors carry from one to the next.
template <class V>
struct ChunkCarry {
    typename V::Vec prev;  // the vector before, for the UTF-8 check
    uint64_t nPrevHigh;    // its bytes of 0x80 and above
    uint64_t nMismatches;  // the word's UTF-8 mismatches so far
};

// One vector's share of a word, at bit nShift. Full-width marks and the
// UTF-8 check are looked at only where there are bytes of 0x80 and above, in
// this vector or at the end of the one before; the two encodings differ in
// nothing else. Forced inline: a call would keep the word's masks in memory
// and load the constants again for every chunk.
template <class V, bool kUtf8>
__attribute__((always_inline)) inline void ClassifyChunk(const unsigned char* p, unsigned nShift,
                                                         BlockMasks& m, ChunkCarry<V>& carry) {
    using Vec = typename V::Vec;
    Vec b = V::Load(p), n1 = V::Load(p + 1);
    m.nDots |= V::Bits(V::And(V::Eq(b, kEnglishStop), V::Eq(n1, kEnglishStopFollower))) << nShift;
    m.nBlanks |= V::Bits(InByteSet<V>(kBlanks, kBlankTable, b)) << nShift;
    typename V::Mask singleByteMarks = InByteSet<V>(kSingleByteMarks, kSingleByteMarkTable, b);
    uint64_t nHigh = V::Bits(V::High(b));
    if (!nHigh) {
        m.nMarks |= V::Bits(singleByteMarks) << nShift;
        // A character that the vector before leaves open goes on here.
        if constexpr (kUtf8) {
            if (carry.nPrevHigh) carry.nMismatches |= V::Bits(Utf8Mismatches<V>(b, carry.prev));
            carry.prev = b;
            carry.nPrevHigh = 0;
        }
        return;
    }
    m.nHigh |= nHigh << nShift;
    typename V::Mask fullWidth;
    if constexpr (kUtf8) {
        fullWidth = StartsOfMarks<V>(kUtf8Marks, kUtf8MarkTables, {b, n1, V::Load(p + 2)});
        carry.nMismatches |= V::Bits(Utf8Mismatches<V>(b, carry.prev));
        carry.prev = b;
        carry.nPrevHigh = nHigh;
    } else {
        fullWidth = StartsOfMarks<V>(kGbkMarks, kGbkMarkTables, {b, n1});
    }
    m.nMarks |= V::Bits(V::Or(singleByteMarks, fullWidth)) << nShift;
}

// How far ahead of the word it classifies the classifier asks for the text:
// two windows, so that the text comes from memory while the window before is
// listed and handed out, which reads none of it. (A prefetch never faults, so
// it may reach past the text's end.)
constexpr size_t kPrefetchAhead = 2 * kScanWindowWords * kScanWord;

template <class V, bool kUtf8>
inline void ReadWindowIn(const unsigned char* p, size_t nWords, bool bEnglish,
                         WindowWords& window) {
    static_assert(kScanWord % V::kWidth == 0, "a word is a whole number of vectors");
    constexpr unsigned kWideLength = kUtf8 ? sizeof kUtf8Marks[0] : sizeof kGbkMarks[0];
    // The window starts on a character boundary: nothing before it is open.
    ChunkCarry<V> carry = {};
    uint64_t nCutCarry = 0, nPairCarry = 0, nReached = 0, nDotsLeft = 0;
    // While no byte of 0x80 and above has come in a sentence that is all
    // single-byte, every '.' before a blank ends a sentence; from the first,
    // the dots are left to the '.' rule.
    bool bSingleByte = bEnglish;
    size_t w = 0;
    for (; w < nWords; ++w, p += kScanWord) {
        __builtin_prefetch(p + kPrefetchAhead);
        BlockMasks m = {};
#pragma GCC unroll 8
        for (unsigned nShift = 0; nShift < kScanWord; nShift += V::kWidth)
            ClassifyChunk<V, kUtf8>(p + nShift, nShift, m, carry);
        if (kUtf8 && carry.nMismatches) break;
        uint64_t nDots = 0;
        if (bSingleByte && m.nHigh == 0) {
            window.anCuts[w] = CutsBehindMarks<1>(m.nMarks | m.nDots, 0, nCutCarry);
        } else {
            bSingleByte = false;
            uint64_t nMarks = m.nMarks;
            nDots = m.nDots;
            if constexpr (!kUtf8) {
                // A mark or '.' that is the second byte of a pair is none.
                uint64_t nSecond = SecondBytes(m.nHigh, nPairCarry);
                nPairCarry = FirstByteAtEnd(m.nHigh, nPairCarry);
                nMarks &= ~nSecond;
                nDots &= ~nSecond;
            }
            window.anCuts[w] = CutsBehindMarks<kWideLength>(nMarks, m.nHigh, nCutCarry);
        }
        window.anDots[w] = nDots;
        window.anMultiByte[w] = m.nHigh;
        window.anBlanks[w] = m.nBlanks;
        nDotsLeft |= nDots;
        AddSentencesOfWord(w, m.nBlanks, nReached, window);
    }
    window.anCuts[w] = nCutCarry;
    AddSentencesOfWord(w, 0, nReached, window);
    window.nWords = w;
    // A character that the window's end cuts through is left whole to the
    // next window: GBK's first byte of a pair, UTF-8's lead and what follows.
    if constexpr (kUtf8)
        window.nLen = w ? w * kScanWord - StraddlingBytes(p) : 0;
    else
        window.nLen = w * kScanWord - static_cast<size_t>(nPairCarry);
    window.bDotsLeft = nDotsLeft != 0;
    window.bSingleByte = bSingleByte;
}

// The body of each instruction set's ReadWindow.
template <class V>
inline void ReadWindowWith(bool bUtf8, bool bEnglish, const unsigned char* p, size_t nWords,
                           WindowWords& window) {
    if (bUtf8)
        ReadWindowIn<V, true>(p, nWords, bEnglish, window);
    else
        ReadWindowIn<V, false>(p, nWords, bEnglish, window);
}

// The body of ListBitPositions where the instruction set has no compress of
// its own. The first four positions of a word are written whether it has so
// many or not, so that how many a word has, which follows the text, decides
// no branch in most words.
inline size_t ListBitPositionsOneByOne(const uint64_t* anBits, size_t nWords, uint16_t* pOut) {
    uint16_t* p = pOut;
    for (size_t w = 0; w < nWords; ++w) {
        uint64_t nBits = anBits[w];
        uint16_t* pEnd = p + __builtin_popcountll(nBits);
        uint16_t nBase = static_cast<uint16_t>(w * kScanWord);
        // The top bit stands in for a word already used up: the entry it
        // gives lies behind the end.
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k, nBits &= nBits - 1) {
            p[k] = static_cast<uint16_t>(nBase + __builtin_ctzll(nBits | (uint64_t(1) << 63)));
            // One store at a time: merged into one, they took more
            // instructions to pack than they saved.
            __asm__("" : "+r"(p));
        }
        for (p += 4; p < pEnd; ++p, nBits &= nBits - 1)
            *p = static_cast<uint16_t>(nBase + __builtin_ctzll(nBits));
        p = pEnd;
    }
    return static_cast<size_t>(p - pOut);
}
static_assert(ScanBlock::kListSlack >= 4, "four positions are written ahead");

}  // namespace
}  // namespace varnel

#endif
