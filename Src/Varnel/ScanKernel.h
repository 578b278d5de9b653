// The fast scan's byte classifiers: one body (ScanKernel_body.h) compiled once
// per instruction set, each in its own namespace. The fast scan calls them
// through ClassifyWords, which the platform's dispatch file defines.
#ifndef VARNEL_VARNEL_SCANKERNEL_H
#define VARNEL_VARNEL_SCANKERNEL_H

#include <cstddef>
#include <cstdint>

#include "Scanner.h"

namespace varnel {

// What a classifier reports on 64 bytes. Bit k stands for p[k].
struct BlockMasks {
    uint64_t nHigh;    // bytes of 0x80 and above
    uint64_t nMarks;   // '?', '!', CR, LF, and the first bytes of the encoding's full-width marks
    uint64_t nDots;    // '.' followed by a space
    uint64_t nBlanks;  // the blanks skipped in front of a sentence
};

// Fills masks[0..nWords) for the 64 * nWords bytes at p, at a level above
// kScalar that SimdLevelRuns; the two bytes after them must be readable, and
// p must start a character. Returns the words filled: for UTF-8, those before
// the first word whose lead and continuation bytes do not match up (a
// character that goes on past the last word is not looked at beyond it); for
// GBK, all.
size_t ClassifyWords(SimdLevel level, bool bUtf8, const unsigned char* p, size_t nWords,
                     BlockMasks* masks);

// Writes 64 w + k for every bit k set in anBits[w], w from 0 to nWords - 1,
// in order, to pOut, at a level above kScalar that SimdLevelRuns; returns
// how many. Up to ScanBlock::kListSlack entries behind them may be written
// too.
size_t ListBitPositions(SimdLevel level, const uint64_t* anBits, size_t nWords, uint16_t* pOut);

// The entry points of each instruction set's copy of the body; sse2, avx2
// and avx512 are built on x86-64 only.
namespace word {
size_t ClassifyWords(bool bUtf8, const unsigned char* p, size_t nWords, BlockMasks* masks);
size_t ListBitPositions(const uint64_t* anBits, size_t nWords, uint16_t* pOut);
}  // namespace word
namespace sse2 {
size_t ClassifyWords(bool bUtf8, const unsigned char* p, size_t nWords, BlockMasks* masks);
size_t ListBitPositions(const uint64_t* anBits, size_t nWords, uint16_t* pOut);
}  // namespace sse2
namespace avx2 {
size_t ClassifyWords(bool bUtf8, const unsigned char* p, size_t nWords, BlockMasks* masks);
size_t ListBitPositions(const uint64_t* anBits, size_t nWords, uint16_t* pOut);
}  // namespace avx2
namespace avx512 {
size_t ClassifyWords(bool bUtf8, const unsigned char* p, size_t nWords, BlockMasks* masks);
size_t ListBitPositions(const uint64_t* anBits, size_t nWords, uint16_t* pOut);
}  // namespace avx512

}  // namespace varnel

#endif
