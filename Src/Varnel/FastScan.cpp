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

inline uint64_t BitsBelow(size_t n) { return n >= 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1; }

// A mark that the window's end cuts through is read whole; its end lies past
// the window's last word.
constexpr size_t kCutWords = kScanWindowWords + 1;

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

// What the '.' rule needs of a word once its character boundaries are known.
struct WordCandidates {
    uint64_t nDots;       // '.' before a blank
    uint64_t nMultiByte;  // bytes of characters longer than one byte
};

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

// A window's bits while it is read: the ends behind its marks, and from them
// and the blanks the ends and starts of its sentences. Each has a word more
// than the window's words, for the ends that a mark at its end carries past
// it.
struct WindowBits {
    uint64_t anCuts[kCutWords];
    uint64_t anEnds[kCutWords];
    uint64_t anStarts[kCutWords];
};

// After an end, the blanks are skipped: the next sentence starts at the first
// byte that is no blank, and an end among the skipped blanks (behind a CR or
// LF) ends no sentence. So the bytes reached from an end through blanks alone
// are found for 64 at a time by one addition, which carries each end that
// falls on a blank through the run of blanks to the byte after it. The ends
// of sentences then are the ends not reached from an earlier end, the starts
// the bytes reached that are no blank; they alternate, the first end closing
// the sentence in progress where the window begins. nReached: the word's
// first byte is reached through the blanks before it, and then the next
// word's.
inline void AddSentencesOfWord(size_t w, uint64_t nBlanks, uint64_t& nReached, WindowBits& bits) {
    uint64_t nCuts = bits.anCuts[w], nSeeds = nCuts | nReached;
    uint64_t nCarried = nBlanks + (nSeeds & nBlanks);
    uint64_t nAll = nSeeds | (nCarried ^ nBlanks);
    bits.anEnds[w] = nCuts & ~(((nAll & nBlanks) << 1) | nReached);
    bits.anStarts[w] = nAll & ~nBlanks;
    nReached = nCarried < nBlanks;
}

// The window's words each have their ends, the encoding's cutsOf(w), and
// their sentences in one pass; nCarried, once they are done, holds the ends
// that the last one puts beyond it. The word behind the window holds no
// blanks that were read: a start reached there starts no listed sentence,
// since no end follows it.
template <class CutsOf>
void ListWords(const BlockMasks* masks, size_t nWords, CutsOf&& cutsOf, const uint64_t& nCarried,
               WindowBits& bits) {
    uint64_t nReached = 0;
    for (size_t w = 0; w < nWords; ++w) {
        bits.anCuts[w] = cutsOf(w);
        AddSentencesOfWord(w, masks[w].nBlanks, nReached, bits);
    }
    bits.anCuts[nWords] = nCarried;
    AddSentencesOfWord(nWords, 0, nReached, bits);
}

// The sentences again, once the '.' rule has added ends.
void ListSentencesAgain(const BlockMasks* masks, size_t nWords, WindowBits& bits) {
    uint64_t nReached = 0;
    for (size_t w = 0; w < nWords; ++w) AddSentencesOfWord(w, masks[w].nBlanks, nReached, bits);
    AddSentencesOfWord(nWords, 0, nReached, bits);
}

// A window without bytes of 0x80 and above in a sentence that is all
// single-byte so far, as English text mostly is: every mark and every '.'
// before a blank ends a sentence, one byte behind it.
void ListSingleByteWindow(const BlockMasks* masks, size_t nWords, WindowBits& bits) {
    uint64_t nCarry = 0;
    ListWords(
        masks, nWords,
        [&](size_t w) { return CutsBehindMarks<1>(masks[w].nMarks | masks[w].nDots, 0, nCarry); },
        nCarry, bits);
}

// The same window in a sentence that has characters of two bytes or more:
// the marks' ends are listed and the dots are left to the '.' rule.
size_t FinishSingleByteWindow(const BlockMasks* masks, size_t nWords, WordCandidates* words,
                              WindowBits& bits) {
    uint64_t nCarry = 0;
    ListWords(
        masks, nWords,
        [&](size_t w) {
            words[w] = {masks[w].nDots, 0};
            return CutsBehindMarks<1>(masks[w].nMarks, 0, nCarry);
        },
        nCarry, bits);
    return nWords * kScanWord;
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

// Returns the bytes covered: a first byte that ends the window pairs with the
// byte after it, and the next window starts at that first byte.
size_t FinishGbkWindow(const BlockMasks* masks, size_t nWords, WordCandidates* words,
                       WindowBits& bits) {
    uint64_t nCarry = 0, nCutCarry = 0;
    ListWords(
        masks, nWords,
        [&](size_t w) {
            uint64_t nHigh = masks[w].nHigh, nSecond = SecondBytes(nHigh, nCarry);
            words[w] = {masks[w].nDots & ~nSecond, nHigh};
            nCarry = FirstByteAtEnd(nHigh, nCarry);
            return CutsBehindMarks<sizeof kGbkMarks[0]>(masks[w].nMarks & ~nSecond, nHigh,
                                                        nCutCarry);
        },
        nCutCarry, bits);
    return nWords * kScanWord - static_cast<size_t>(nCarry);
}

// The bytes of the last character of well-formed text ending at pEnd that lie
// before pEnd, when that character goes on past it; else 0.
size_t StraddlingBytes(const unsigned char* pEnd) {
    if (pEnd[-1] >= 0xC0) return 1;
    if (pEnd[-2] >= 0xE0) return 2;
    if (pEnd[-3] >= 0xF0) return 3;
    return 0;
}

// The classifier has kept the words whose lead and continuation bytes match
// up, p's first nWords; returns the bytes covered. A character cut by the end
// of the window is left whole to the next one.
size_t FinishUtf8Window(const BlockMasks* masks, size_t nWords, const unsigned char* p,
                        WordCandidates* words, WindowBits& bits) {
    uint64_t nCarry = 0;
    ListWords(
        masks, nWords,
        [&](size_t w) {
            words[w] = {masks[w].nDots, masks[w].nHigh};
            return CutsBehindMarks<sizeof kUtf8Marks[0]>(masks[w].nMarks, masks[w].nHigh, nCarry);
        },
        nCarry, bits);
    return nWords * kScanWord - StraddlingBytes(p + nWords * kScanWord);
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
// sentence's start and it. The dots are taken in
// order, each seeing the ends before it, with the last end and the last byte
// of a wide character before each carried along, so that a dot costs the same
// however far back they lie.
void AddMixedDotCuts(const WordCandidates* words, size_t nKept, bool bEnglish, WindowBits& bits) {
    size_t nCutsEnd = 0, nWideEnd = 0;  // one past the last of each before the word; 0 for none
    for (size_t w = 0; w < nKept; ++w) {
        for (uint64_t nLeft = words[w].nDots; nLeft; nLeft &= nLeft - 1) {
            size_t nBit = static_cast<size_t>(__builtin_ctzll(nLeft));
            size_t nCut = LastBitEnd(bits.anCuts[w] & BitsBelow(nBit + 1), w, nCutsEnd);
            size_t nWide = LastBitEnd(words[w].nMultiByte & BitsBelow(nBit), w, nWideEnd);
            size_t nEnd = w * kScanWord + nBit + 1;
            if (AllSingleByte(nCut, nWide, bEnglish))
                bits.anCuts[nEnd / kScanWord] |= uint64_t(1) << (nEnd % kScanWord);
        }
        nCutsEnd = LastBitEnd(bits.anCuts[w], w, nCutsEnd);
        nWideEnd = LastBitEnd(words[w].nMultiByte, w, nWideEnd);
    }
}

bool AnyDots(const WordCandidates* words, size_t nWords) {
    uint64_t nDots = 0;
    for (size_t w = 0; w < nWords; ++w) nDots |= words[w].nDots;
    return nDots != 0;
}

// True when every character since the window's last sentence end, or since
// its start when it has none, is one byte long.
bool EnglishAtEnd(const WordCandidates* words, size_t nKept, bool bEnglish,
                  const WindowBits& bits) {
    size_t nCutEnd = LastBitEndIn(nKept + 1, [&](size_t w) { return bits.anCuts[w]; });
    size_t nWideEnd = LastBitEndIn(nKept, [&](size_t w) { return words[w].nMultiByte; });
    return AllSingleByte(nCutEnd, nWideEnd, bEnglish);
}

// Finds the ends and starts of the sentences in the window's nWords classified
// words at p, and whether the sentence in progress at its end is all
// single-byte.
void ListWindowBits(const BlockMasks* masks, size_t nWords, bool bUtf8, bool bEnglish,
                    const unsigned char* p, WindowBits& bits, ScanBlock& block) {
    size_t w = 0;
    while (w < nWords && masks[w].nHigh == 0) ++w;
    bool bHigh = w < nWords;
    if (!bHigh && bEnglish) {
        block.nLen = nWords * kScanWord;
        ListSingleByteWindow(masks, nWords, bits);
        block.bEnglishAtEnd = true;
        return;
    }
    WordCandidates words[kScanWindowWords];
    if (!bHigh)
        block.nLen = FinishSingleByteWindow(masks, nWords, words, bits);
    else if (bUtf8)
        block.nLen = FinishUtf8Window(masks, nWords, p, words, bits);
    else
        block.nLen = FinishGbkWindow(masks, nWords, words, bits);
    if (AnyDots(words, nWords)) {
        AddMixedDotCuts(words, nWords, bEnglish, bits);
        ListSentencesAgain(masks, nWords, bits);
    }
    block.bEnglishAtEnd = EnglishAtEnd(words, nWords, bEnglish, bits);
}

// Lists the sentences whose ends and starts the window's bits hold.
void ListSentences(const WindowBits& bits, size_t nWords, ScanBlock& block) {
    size_t nEnds = ListBitPositions(block.level, bits.anEnds, nWords + 1, block.anEnds);
    size_t nStarts = ListBitPositions(block.level, bits.anStarts, nWords + 1, block.anStarts + 1);
    // Sentence k runs from start k to end k; start k follows end k - 1.
    block.nListed = static_cast<uint32_t>(nEnds == 0 ? 0 : 1 + std::min(nStarts, nEnds - 1));
    block.nNext = 0;
}

// Scans the window at pBase for the sentence in progress there, which is all
// single-byte so far when bEnglish is true; false when the window's first
// word is not well-formed UTF-8.
bool FillWindow(const char* pBase, size_t nWords, int nEncode, bool bEnglish, ScanBlock& block) {
    BlockMasks masks[kScanWindowWords];
    WindowBits bits;
    bool bUtf8 = nEncode == VN_ENCODE_UTF8;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pBase);
    nWords = ClassifyWords(block.level, bUtf8, p, nWords, masks);
    block.pBase = pBase;
    if (nWords == 0) {
        ForgetWindow(block);
        return false;
    }
    ListWindowBits(masks, nWords, bUtf8, bEnglish, p, bits, block);
    ListSentences(bits, nWords, block);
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
