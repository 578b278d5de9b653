// The fast scan's window readers: one body (ScanKernel_body.h) compiled once
// per instruction set, each in its own namespace. The fast scan calls them
// through the kernel that KernelFor, in the platform's dispatch file, picks.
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

// What each instruction set's copy of the body does.
struct ScanKernel {
    // Reads the window of nWords words at p: classifies its bytes and finds
    // the ends behind its marks and the starts and ends of its sentences, for
    // a sentence in progress at p that is all single-byte so far when
    // bEnglish is true. The two bytes after the words must be readable, and p
    // must start a character. For UTF-8 it stops before the first word whose
    // lead and continuation bytes do not match up (a character that goes on
    // past the last word is not looked at beyond it). Where the sentence in
    // progress holds characters of two bytes or more, the dots are left in
    // window.anDots to the '.' rule.
    void (*ReadWindow)(bool bUtf8, bool bEnglish, const unsigned char* p, size_t nWords,
                       WindowWords& window);
    // Writes 64 w + k for every bit k set in anBits[w], w from 0 to
    // nWords - 1, in order, to pOut; returns how many. Up to
    // ScanBlock::kListSlack entries behind them may be written too.
    size_t (*ListBitPositions)(const uint64_t* anBits, size_t nWords, uint16_t* pOut);
};

// The copy for a level above kScalar that SimdLevelRuns; the platform's
// dispatch file defines it.
const ScanKernel& KernelFor(SimdLevel level);

// Each instruction set's copy; sse2, avx2 and avx512 are built on x86-64 only.
namespace word {
extern const ScanKernel kKernel;
}
namespace sse2 {
extern const ScanKernel kKernel;
}
namespace avx2 {
extern const ScanKernel kKernel;
}
namespace avx512 {
extern const ScanKernel kKernel;
}

}  // namespace varnel

#endif
