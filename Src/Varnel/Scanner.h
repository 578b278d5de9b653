// The sentence-end scanner that the splitter calls: the plain scan, byte by
// byte, which is the reference; and the fast scan, which classifies a window
// of up to 2 KB at a time with the widest instructions the processor has,
// lists its sentences, and gives byte for byte the plain scan's results. The
// scanner knows nothing of the splitter.
#ifndef VARNEL_VARNEL_SCANNER_H
#define VARNEL_VARNEL_SCANNER_H

#include <cstddef>
#include <cstdint>

namespace varnel {

// Returned when the text holds no end mark.
constexpr size_t kNoSentenceEnd = static_cast<size_t>(-1);

// The plain scan: the length of the first sentence of sText[0..nSize)
// including its end mark, or kNoSentenceEnd. The text ends at nSize: no byte
// at or past sText[nSize] is read, so none need be a terminator, but no NUL
// may come before it. sText must not start with whitespace the caller wants
// skipped. nEncode is VN_ENCODE_UTF8 or GBK.
size_t ScanSentenceEnd(const char* sText, size_t nSize, int nEncode);

// The same scan resumed at sText[nPos], a character boundary, with bEnglish
// true when every character since the sentence began is one byte long. Returns
// the length from sText to the first sentence end; or, once nPos reaches
// nStop or the end of the text, kNoSentenceEnd with nPos left on a character
// boundary (past nStop when a character straddles it) and bEnglish updated.
size_t ResumeSentenceScan(const char* sText, size_t nSize, int nEncode, size_t& nPos,
                          bool& bEnglish, size_t nStop);

// How the fast scan classifies bytes: kScalar runs the plain scan; kWord
// reads 8 bytes at a time in a 64-bit register, is built and tested on every
// processor and chosen on none (it is slower than the plain scan on Chinese
// text); kSse2, kAvx2 and kAvx512 exist on x86-64 only.
enum class SimdLevel { kScalar, kWord, kSse2, kAvx2, kAvx512 };

// The level the splitter uses on this processor: the fastest that this build
// has and the processor runs.
SimdLevel BestSimdLevel();

// True when this build has the level and the processor runs it.
bool SimdLevelRuns(SimdLevel level);

// A window is read as words of 64 bytes, one bit per byte, up to 2 KB: large
// enough that what a window costs whatever its sentences is spread thin.
constexpr size_t kScanWord = 64;
constexpr size_t kScanWindowWords = 32;

// The last window scanned, with its sentences listed ahead of the calls that
// hand them out: each sentence that starts in the window (behind the blanks
// in front of it) and ends there, with the '.' rule already applied, since
// the window's sentences follow one another from the sentence that was in
// progress where the window begins. A call that takes the next one only
// counts on, whatever the text holds.
struct ScanBlock {
    // Every end lies in the window's words or within a mark that the
    // window's end cuts through, read whole; every sentence holds a byte.
    // The list is written up to kListSlack entries ahead of its last.
    static constexpr size_t kListSlack = 32;
    static constexpr size_t kMaxListed = (kScanWindowWords + 1) * kScanWord + 1 + kListSlack;

    SimdLevel level = SimdLevel::kScalar;
    const char* pBase = nullptr;  // a character boundary
    size_t nLen = 0;              // bytes covered; 0 when nothing is kept
    bool bEnglishAtEnd = true;    // every character since the last end is one byte long
    // Sentence k of the list, 0 < k < nListed, is [pBase + anStarts[k],
    // pBase + anEnds[k]); anEnds[0] ends the sentence in progress where the
    // window begins. nNext is the next one to hand out.
    uint32_t nNext = 0;
    uint32_t nListed = 0;
    uint16_t anStarts[kMaxListed];
    uint16_t anEnds[kMaxListed];
};

// Makes the block keep nothing, as for a new text.
inline void ForgetWindow(ScanBlock& block) {
    block.nLen = 0;
    block.nNext = block.nListed = 0;
}

// The next sentence listed in the kept window: false when none is left, and
// the caller goes on with ScanSentenceEndBeyond.
inline bool NextListedSentence(ScanBlock& block, const char*& pStart, const char*& pEnd) {
    uint32_t k = block.nNext;
    if (k >= block.nListed) return false;
    block.nNext = k + 1;
    pStart = block.pBase + block.anStarts[k];
    pEnd = block.pBase + block.anEnds[k];
    return true;
}

// ScanSentenceEnd's result for sText[0..nSize), found at block.level, once
// NextListedSentence has nothing left: sText, on a character boundary, starts
// the sentence after the last one that the block gave (listed, or returned
// by this function), with the blanks in front of it skipped; or the block
// keeps nothing (ForgetWindow, or a new block). The bytes the kept window
// covers must be unchanged since it was read. Afterwards the block lists the
// sentences that follow the one found, as far as its new window reaches. No
// byte at or past sText[nSize] is read.
size_t ScanSentenceEndBeyond(const char* sText, size_t nSize, int nEncode, ScanBlock& block);

}  // namespace varnel

#endif
