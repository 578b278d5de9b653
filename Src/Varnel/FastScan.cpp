// The fast scan: windows of up to 2 KB classified by the instruction
// set's classifier, their sentences listed once and handed out call by call.
//
// A window starts on a character boundary. In it, one bit per byte marks the
// first bytes of end marks, the '.'s that a blank follows, the blanks and the
// bytes of characters longer than one byte; from these follow the sentence
// ends, and from the ends and the blanks where each next sentence starts. GBK
// character boundaries come from the runs of bytes of 0x80 and above: a run
// pairs up from its start, and a run of odd length swallows the byte after
// it. UTF-8 boundaries come from the lead bytes; where lead and continuation
// bytes do not match up, the window stops and the plain scan takes over for
// the next 64 bytes.
#include <algorithm>

#include "ScanKernel.h"
#include "ScanRules.h"
#include "ScanWords.h"
#include "Scanner.h"
#include "Varnel.h"

namespace varnel {
namespace {

// A word is scanned only when the two bytes after it, which the classifier
// reads, lie inside the text. So no load reaches its end (a text needs no
// terminator), and the last bytes of the text, where a character may be cut
// short, are left to the plain scan.
size_t WordsThatFit(size_t nPos, size_t nSize) {
    if (nPos + kScanWord + 2 > nSize) return 0;
    size_t nWords = (nSize - nPos - 2) / kScanWord;
    return nWords < kScanWindowWords ? nWords : kScanWindowWords;
}

// One past the highest set bit of nBits, word w's, as a position in the
// window; nBefore when none is set.
inline size_t LastBitEnd(uint64_t nBits, size_t w, size_t nBefore) {
    return nBits ? w * kScanWord + kScanWord - static_cast<size_t>(__builtin_clzll(nBits))
                 : nBefore;
}

// One past the highest bit that bits(w) sets over words 0 to nWords - 1, or 0.
template <class Bits>
size_t LastBitEndIn(size_t nWords, Bits bits) {
    for (size_t w = nWords; w-- > 0;)
        if (uint64_t n = bits(w)) return LastBitEnd(n, w, 0);
    return 0;
}

// Whether the sentence at some byte is all single-byte, from one past its
// last end before it and one past the last byte of a wide character before
// it (0 for none); bEnglish tells it of the window's start.
inline bool AllSingleByte(size_t nCutEnd, size_t nWideEnd, bool bEnglish) {
    return nCutEnd ? nWideEnd < nCutEnd : bEnglish && nWideEnd == 0;
}

// Where the window, or the sentence in progress at its start, holds characters
// of two bytes or more, a '.' counts only when none stands between the
// sentence's start and it. The dots are taken in order, each seeing the ends
// before it, with the last end and the last byte of a wide character before
// each carried along, so that a dot costs the same however far back they lie.
void AddDotCuts(bool bEnglish, WindowWords& window) {
    size_t nCutsEnd = 0, nWideEnd = 0;  // one past the last of each before the word; 0 for none
    for (size_t w = 0; w < window.nWords; ++w) {
        for (uint64_t nLeft = window.anDots[w]; nLeft; nLeft &= nLeft - 1) {
            size_t nBit = static_cast<size_t>(__builtin_ctzll(nLeft));
            size_t nCut = LastBitEnd(window.anCuts[w] & BitsBelow(nBit + 1), w, nCutsEnd);
            size_t nWide = LastBitEnd(window.anMultiByte[w] & BitsBelow(nBit), w, nWideEnd);
            size_t nEnd = w * kScanWord + nBit + 1;
            if (AllSingleByte(nCut, nWide, bEnglish))
                window.anCuts[nEnd / kScanWord] |= uint64_t(1) << (nEnd % kScanWord);
        }
        nCutsEnd = LastBitEnd(window.anCuts[w], w, nCutsEnd);
        nWideEnd = LastBitEnd(window.anMultiByte[w], w, nWideEnd);
    }
}

// The sentences again, once the '.' rule has added ends.
void ListSentencesAgain(WindowWords& window) {
    uint64_t nReached = 0;
    for (size_t w = 0; w < window.nWords; ++w)
        AddSentencesOfWord(w, window.anBlanks[w], nReached, window);
    AddSentencesOfWord(window.nWords, 0, nReached, window);
}

// True when every character since the window's last sentence end, or since
// its start when it has none, is one byte long.
bool EnglishAtEnd(bool bEnglish, const WindowWords& window) {
    if (window.bSingleByte) return true;
    size_t nCutEnd = LastBitEndIn(window.nWords + 1, [&](size_t w) { return window.anCuts[w]; });
    size_t nWideEnd = LastBitEndIn(window.nWords, [&](size_t w) { return window.anMultiByte[w]; });
    return AllSingleByte(nCutEnd, nWideEnd, bEnglish);
}

// Lists the sentences whose ends and starts the window's words hold.
void ListSentences(const ScanKernel& kernel, const WindowWords& window, ScanBlock& block) {
    size_t nWords = window.nWords + 1;
    size_t nEnds = kernel.ListBitPositions(window.anEnds, nWords, block.anEnds);
    size_t nStarts = kernel.ListBitPositions(window.anStarts, nWords, block.anStarts + 1);
    // Sentence k runs from start k to end k; start k follows end k - 1.
    block.nListed = static_cast<uint32_t>(nEnds == 0 ? 0 : 1 + std::min(nStarts, nEnds - 1));
    block.nNext = 0;
}

// Scans the window at pBase for the sentence in progress there, which is all
// single-byte so far when bEnglish is true; false when the window's first
// word is not well-formed UTF-8.
bool FillWindow(const char* pBase, size_t nWords, int nEncode, bool bEnglish, ScanBlock& block) {
    const ScanKernel& kernel = KernelFor(block.level);
    WindowWords window;
    kernel.ReadWindow(nEncode == VN_ENCODE_UTF8, bEnglish,
                      reinterpret_cast<const unsigned char*>(pBase), nWords, window);
    block.pBase = pBase;
    if (window.nWords == 0) {
        ForgetWindow(block);
        return false;
    }
    block.nLen = window.nLen;
    if (window.bDotsLeft) {
        AddDotCuts(bEnglish, window);
        ListSentencesAgain(window);
    }
    block.bEnglishAtEnd = EnglishAtEnd(bEnglish, window);
    ListSentences(kernel, window, block);
    return true;
}

// Goes on past the kept window, filling new ones, up to the first end: the
// window that holds it lists the sentences behind it.
__attribute__((noinline)) size_t ScanOnward(const char* sText, size_t nSize, int nEncode,
                                            ScanBlock& block, size_t nPos, bool bEnglish) {
    for (;;) {
        size_t nWords = WordsThatFit(nPos, nSize);
        if (nWords == 0) return ResumeSentenceScan(sText, nSize, nEncode, nPos, bEnglish, nSize);
        if (!FillWindow(sText + nPos, nWords, nEncode, bEnglish, block)) {
            size_t nEnd =
                ResumeSentenceScan(sText, nSize, nEncode, nPos, bEnglish, nPos + kScanWord);
            if (nEnd != kNoSentenceEnd) return nEnd;
            continue;
        }
        if (block.nListed) {
            block.nNext = 1;
            return nPos + block.anEnds[0];
        }
        nPos += block.nLen;
        bEnglish = block.bEnglishAtEnd;
    }
}

}  // namespace

size_t ScanSentenceEndBeyond(const char* sText, size_t nSize, int nEncode, ScanBlock& block) {
    if (block.level == SimdLevel::kScalar) return ScanSentenceEnd(sText, nSize, nEncode);
    // Below pBase the offset wraps to beyond any window.
    size_t nOff = reinterpret_cast<uintptr_t>(sText) - reinterpret_cast<uintptr_t>(block.pBase);
    if (nOff >= block.nLen) return ScanOnward(sText, nSize, nEncode, block, 0, true);
    // The list is used up, so no end follows in the window.
    return ScanOnward(sText, nSize, nEncode, block, block.nLen - nOff, block.bEnglishAtEnd);
}

}  // namespace varnel
