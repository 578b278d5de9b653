// The classifier on any 64-bit processor: a vector of 8 bytes in one
// register, compared a word at a time with carries kept inside each byte.
#include <cstring>

#include "ScanKernel.h"
#include "ScanRules.h"
#include "ScanWords.h"
#include "ScanKernel_body.h"

namespace varnel {
namespace {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr uint64_t kTops = 0x8080808080808080ULL;

struct Word {
    using Vec = uint64_t;
    using Mask = uint64_t;  // the top bit of each byte
    static constexpr unsigned kWidth = 8;
    static constexpr bool kNibbleLookup = false;

    // Byte k of the text is byte k of the vector, counted from the low end.
    static Vec Load(const unsigned char* p) {
        uint64_t v;
        memcpy(&v, p, sizeof v);
        if constexpr (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__) v = __builtin_bswap64(v);
        return v;
    }
    // A byte of t is zero exactly when adding 0x7F to its low seven bits
    // leaves the top bit clear and its own top bit is clear; no carry
    // crosses into the next byte.
    static Mask Eq(Vec b, unsigned char c) {
        uint64_t t = b ^ (kOnes * c);
        uint64_t nNonZero = ((t & kLow7) + kLow7) | t;
        return ~nNonZero & kTops;
    }
    static Mask High(Vec b) { return b & kTops; }
    // With its top bit set, a byte is c or above when its low seven bits are
    // c's or above: they are subtracted from the byte's low seven bits with
    // the top bit set, which no borrow crosses.
    static Mask AtLeast(Vec b, unsigned char c) {
        return (((b & kLow7) | kTops) - kOnes * (c & 0x7F)) & b & kTops;
    }
    static Mask And(Mask a, Mask b) { return a & b; }
    static Mask Or(Mask a, Mask b) { return a | b; }
    static Mask Xor(Mask a, Mask b) { return a ^ b; }
    template <unsigned n>
    static Vec ShiftIn(Vec b, Vec prev) {
        return (b << (8 * n)) | (prev >> (64 - 8 * n));
    }
    // The top bits, one per byte at bits 7, 15, ..., 63, gathered into bits
    // 56-63 by one multiplication (each lands on a bit of its own), then
    // moved down.
    static uint64_t Bits(Mask m) { return (((m & kTops) >> 7) * 0x0102040810204080ULL) >> 56; }
};

}  // namespace

const ScanKernel word::kKernel = {ReadWindowWith<Word>, ListBitPositionsOneByOne};

}  // namespace varnel
