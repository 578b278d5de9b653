// The fast scan's window readers: one body (ScanKernel_body.h) compiled once
// per instruction set, each in its own namespace. The fast scan calls them
// through ReadWindow and ListBitPositions, which the platform's dispatch file
// defines.
#ifndef VARNEL_VARNEL_SCANKERNEL_H
#define VARNEL_VARNEL_SCANKERNEL_H

#include <cstddef>
#include <cstdint>

#include "ScanWords.h"
#include "Scanner.h"

namespace varnel {

// What a classifier finds in 64 bytes. Bit k stands for p[k].
struct BlockMasks {
    uint64_t nHigh;    // bytes of 0x80 and above
    uint64_t nMarks;   // '?', '!', CR, LF, and the first bytes of the encoding's full-width marks
    uint64_t nDots;    // '.' followed by a space
    uint64_t nBlanks;  // the blanks skipped in front of a sentence
};

// Reads the window of nWords words at p, at a level above kScalar that
// SimdLevelRuns: classifies its bytes and finds the ends behind its marks and
// the starts and ends of its sentences, for a sentence in progress at p that
// is all single-byte so far when bEnglish is true. The two bytes after the
// words must be readable, and p must start a character. For UTF-8 it stops
// before the first word whose lead and continuation bytes do not match up (a
// character that goes on past the last word is not looked at beyond it).
// Where the sentence in progress holds characters of two bytes or more, the
// dots are left in window.anDots to the '.' rule.
void ReadWindow(SimdLevel level, bool bUtf8, bool bEnglish, const unsigned char* p, size_t nWords,
                WindowWords& window);

// Writes 64 w + k for every bit k set in anBits[w], w from 0 to nWords - 1,
// in order, to pOut, at a level above kScalar that SimdLevelRuns; returns
// how many. Up to ScanBlock::kListSlack entries behind them may be written
// too.
size_t ListBitPositions(SimdLevel level, const uint64_t* anBits, size_t nWords, uint16_t* pOut);

// The entry points of each instruction set's copy of the body; sse2, avx2
// and avx512 are built on x86-64 only.
namespace word {
void ReadWindow(bool bUtf8, bool bEnglish, const unsigned char* p, size_t nWords,
                WindowWords& window);
size_t ListBitPositions(const uint64_t* anBits, size_t nWords, uint16_t* pOut);
}  // namespace word
namespace sse2 {
void ReadWindow(bool bUtf8, bool bEnglish, const unsigned char* p, size_t nWords,
                WindowWords& window);
size_t ListBitPositions(const uint64_t* anBits, size_t nWords, uint16_t* pOut);
}  // namespace sse2
namespace avx2 {
void ReadWindow(bool bUtf8, bool bEnglish, const unsigned char* p, size_t nWords,
                WindowWords& window);
size_t ListBitPositions(const uint64_t* anBits, size_t nWords, uint16_t* pOut);
}  // namespace avx2
namespace avx512 {
void ReadWindow(bool bUtf8, bool bEnglish, const unsigned char* p, size_t nWords,
                WindowWords& window);
size_t ListBitPositions(const uint64_t* anBits, size_t nWords, uint16_t* pOut);
}  // namespace avx512

}  // namespace varnel

#endif
