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
// p[i + k]. The characters are '.', CR, LF, '"', the ASCII brackets ( ) [ ]
// { }, every wide pair mark of the punctuation table and the end marks that
// the library does not cut at (｡ ﹖ ﹗ ‼ ⁇ ⁈ ⁉), found by their bytes whether
// or not they start a character there; a few other characters are found too
// (〒〓‸‹‽ｑｫｭ): the caller judges. nAscii gets bit k where p[i + k] is below 0x80,
// for GBK's character boundaries.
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

}  // namespace varnel_host

#endif
