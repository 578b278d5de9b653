// The reader mode's search for the characters it stops at, 32 or 16 bytes at a
// time on x86-64 (AVX2, or SSE2 which every such processor has), byte by byte
// elsewhere, chosen by the scanner's instruction-set level.
#ifndef VARNEL_HOST_STOPSCAN_H
#define VARNEL_HOST_STOPSCAN_H

#include <cstddef>
#include <cstdint>

#include "Scanner.h"

namespace varnel_host {

// Where a character that the reader mode stops at may start among the 64
// positions p[i..i+64) below nLimit (at most the end of the text): bit k for
// p[i + k]. The characters are '.', '"', the ASCII brackets ( ) [ ] { },
// every wide pair mark of the punctuation table and the end marks that the
// library does not cut at (｡ ﹖ ﹗ ‼ ⁇ ⁈ ⁉), found by their bytes whether or
// not they start a character there; a few rare others are found too (〒〓,
// and those of StopNibbles.h): the caller judges. Line ends are none: each
// ends one of the library's sentences, where the reader mode looks anyway.
// nAscii gets bit k where p[i + k] is below 0x80, for GBK's character
// boundaries.
uint64_t FindStops(const char* p, size_t i, size_t nLimit, int nEncode, uint64_t& nAscii);

// FindStops for the nWords blocks of 64 positions from p[i] on: pStops[w]
// and pAscii[w] as FindStops gives them for p[i + 64 * w..).
using FindStopsWordsFunction = void (*)(const char* p, size_t i, size_t nLimit, int nEncode,
                                        size_t nWords, uint64_t* pStops, uint64_t* pAscii);

// The search at an instruction-set level of the scanner: the widest that this
// build has at or below it and the processor runs. A level that this file
// does not name (one added to the scanner later) counts as the widest it
// knows.
FindStopsWordsFunction StopScanAt(varnel::SimdLevel level);

// The search at the best level (varnel::BestSimdLevel).
void FindStopsWords(const char* p, size_t i, size_t nLimit, int nEncode, size_t nWords,
                    uint64_t* pStops, uint64_t* pAscii);

// Whether p[i] may start such a character, read one byte at a time.
bool IsStopAt(const char* p, size_t i, size_t nLimit, int nEncode);

// The bits of FindStops for the positions from k on, one byte at a time;
// adds the positions' nAscii bits.
uint64_t FindStopsOneByOne(const char* p, size_t i, size_t k, size_t nLimit, int nEncode,
                           uint64_t& nAscii);

// FindStopsWords one byte at a time: the portable level.
void FindStopsWordsOneByOne(const char* p, size_t i, size_t nLimit, int nEncode, size_t nWords,
                            uint64_t* pStops, uint64_t* pAscii);

// Which of 64 bytes of GBK start a character, read from a character boundary
// before them: bit k for the k-th byte, nAscii as FindStops gives it. A byte
// of 0x80 and above starts a character of two bytes, whatever the next byte
// is. bSecond: the first byte is the second of a character that the bytes
// before began; set for the next 64 bytes on return.
inline uint64_t GbkCharacterStarts(uint64_t nAscii, bool& bSecond) {
    constexpr uint64_t kEven = 0x5555555555555555;  // bits 0, 2, 4 and on
    uint64_t nCarried = bSecond ? 1 : 0;
    uint64_t nHigh = ~nAscii & ~nCarried;
    // Runs of high bytes that follow a boundary: the bytes at even offsets
    // from a run's start begin characters, the others end them. Adding a
    // run's start to it clears the run: so are told apart the runs that
    // start at even positions.
    uint64_t nRunStarts = nHigh & ~(nHigh << 1);
    uint64_t nEvenRuns = nHigh & ~(nHigh + (nRunStarts & kEven));
    uint64_t nSeconds = (nEvenRuns & ~kEven) | ((nHigh ^ nEvenRuns) & kEven);
    // A run that ends on a first byte takes the byte after it.
    uint64_t nFirstEnds = nHigh & ~(nHigh >> 1) & ~nSeconds;
    bSecond = nFirstEnds >> 63;
    return ~(nSeconds | nCarried | nFirstEnds << 1);
}

}  // namespace varnel_host

#endif
