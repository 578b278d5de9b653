// The fast scan's rules on words of 64 bytes, one bit a byte: where the marks
// put their ends, the pairs of GBK, the starts and ends of sentences. Used
// where each instruction set reads a window (ScanKernel_body.h) and where the
// fast scan finishes it (FastScan.cpp); header only, with no state.
#ifndef VARNEL_VARNEL_SCANWORDS_H
#define VARNEL_VARNEL_SCANWORDS_H

#include <cstddef>
#include <cstdint>

#include "Scanner.h"

namespace varnel {

// A mark that the window's end cuts through is read whole; its end lies past
// the window's last word, in one word more.
constexpr size_t kCutWords = kScanWindowWords + 1;

inline uint64_t BitsBelow(size_t n) { return n >= 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1; }

// What a window's reading leaves, word by word, for the fast scan to finish.
struct WindowWords {
    uint64_t anCuts[kCutWords];              // the ends behind its marks
    uint64_t anEnds[kCutWords];              // the ends of its sentences
    uint64_t anStarts[kCutWords];            // the starts of its sentences
    uint64_t anDots[kScanWindowWords];       // '.' before a blank, left to the '.' rule
    uint64_t anMultiByte[kScanWindowWords];  // bytes of characters longer than one byte
    uint64_t anBlanks[kScanWindowWords];     // the blanks skipped in front of a sentence
    size_t nWords;     // the words read: for UTF-8, those before the first not well-formed
    size_t nLen;       // the bytes covered, a character boundary
    bool bDotsLeft;    // anDots holds some
    bool bSingleByte;  // every word was read in a sentence that is all single-byte so far
};

// GBK: the bytes that are the second byte of a pair; nCarry is 1 when the
// first byte is one. A run of high bytes starts on a character boundary and
// pairs up from its start, so a byte is a second byte exactly when an odd
// number of high bytes of the run stands right before it. Runs that start on
// odd bits are carried through by one addition, which flips the parity that
// the alternating pattern gives them.
inline uint64_t SecondBytes(uint64_t nHigh, uint64_t nCarry) {
    const uint64_t kEvenBits = 0x5555555555555555ULL;
    uint64_t nRuns = nHigh & ~nCarry;
    uint64_t nFollowsHigh = (nRuns << 1) | nCarry;
    uint64_t nOddStarts = nRuns & ~kEvenBits & ~nFollowsHigh;
    uint64_t nEvenRuns = nOddStarts + nRuns;  // runs that started on odd bits are cleared
    return (kEvenBits ^ (nEvenRuns << 1)) & nFollowsHigh;
}

// GBK: 1 when the last byte of a word of high bytes nHigh is a first byte,
// whose pair goes on into the next word; nCarry is the same for the word
// before. That is so when the run of high bytes that it ends started on an
// odd bit, and when the run fills the word, when it was so for the word
// before. Found from the last byte below 0x80 alone, so that the carry from
// word to word waits on no more than a choice (the byte a run of odd length
// swallows counts as the run's end as well: a new run starts behind it).
inline uint64_t FirstByteAtEnd(uint64_t nHigh, uint64_t nCarry) {
    uint64_t nLow = ~nHigh;
    uint64_t nOddStart =
        nLow ? (kScanWord - static_cast<size_t>(__builtin_clzll(nLow))) & 1 : nCarry;
    return nOddStart & (nHigh >> 63);
}

// UTF-8: the bytes of the last character of well-formed text ending at pEnd
// that lie before pEnd, when that character goes on past it; else 0.
inline size_t StraddlingBytes(const unsigned char* pEnd) {
    if (pEnd[-1] >= 0xC0) return 1;
    if (pEnd[-2] >= 0xE0) return 2;
    if (pEnd[-3] >= 0xF0) return 3;
    return 0;
}

// The sentence ends behind a word's marks (nEnds, their first bytes): one
// byte behind a single-byte mark, nWideLength behind a full-width one. nCarry
// brings the ends that the word before put into this one, and takes this
// word's ends that fall into the next.
template <unsigned nWideLength>
inline uint64_t CutsBehindMarks(uint64_t nEnds, uint64_t nMultiByte, uint64_t& nCarry) {
    uint64_t nNarrow = nEnds & ~nMultiByte, nWide = nEnds & nMultiByte;
    uint64_t nCuts = (nNarrow << 1) | (nWide << nWideLength) | nCarry;
    nCarry = (nNarrow >> 63) | (nWide >> (kScanWord - nWideLength));
    return nCuts;
}

// After an end, the blanks are skipped: the next sentence starts at the first
// byte that is no blank, and an end among the skipped blanks (behind a CR or
// LF) ends no sentence. So the bytes reached from an end through blanks alone
// are found for 64 at a time by one addition, which carries each end that
// falls on a blank through the run of blanks to the byte after it. The ends
// of sentences then are the ends not reached from an earlier end, the starts
// the bytes reached that are no blank; they alternate, the first end closing
// the sentence in progress where the window begins. nReached: the word's
// first byte is reached through the blanks before it, and then the next
// word's. The word behind the window holds no blanks that were read (0): a
// start reached there starts no listed sentence, since no end follows it.
inline void AddSentencesOfWord(size_t w, uint64_t nBlanks, uint64_t& nReached,
                               WindowWords& window) {
    uint64_t nCuts = window.anCuts[w], nSeeds = nCuts | nReached;
    uint64_t nCarried = nBlanks + (nSeeds & nBlanks);
    uint64_t nAll = nSeeds | (nCarried ^ nBlanks);
    window.anEnds[w] = nCuts & ~(((nAll & nBlanks) << 1) | nReached);
    window.anStarts[w] = nAll & ~nBlanks;
    nReached = nCarried < nBlanks;
}

}  // namespace varnel

#endif
