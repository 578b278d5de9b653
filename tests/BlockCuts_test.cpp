// Where a stream may be cut without splitting it: after a NUL, and after a
// line feed that is certainly a character boundary; with no option set, after
// the other end marks but '.' too.
#include "BlockCuts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "SplitTexts.h"

namespace {

using varnel_host::LastLineCut;
using varnel_host::LastMarkCut;

struct CutCase {
    const char* sName;
    std::string sText;
    int nEncode;
    size_t nFrom;
    size_t nExpected;
};

template <size_t N>
void ExpectCuts(size_t (*cut)(const char*, size_t, size_t, int), const CutCase (&cases)[N]) {
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.sName);
        EXPECT_EQ(cut(c.sText.data(), c.nFrom, c.sText.size(), c.nEncode), c.nExpected);
    }
}

TEST(BlockCuts, LastLineCutTakesOnlyLineFeedsThatAreCharacters) {
    const CutCase kCases[] = {
        {"the last line feed", "ab\ncd\nef", 1, 0, 6},
        {"none", "abc", 1, 0, 0},
        {"a UTF-8 lead byte takes it", "a\n\xE4\n", 1, 0, 2},
        {"a lead byte whose character ends before it",
         "\xE4"
         "ab\nc",
         1, 0, 4},
        {"a six-byte lead five back",
         "\xFC"
         "abcd\nx",
         1, 0, 0},
        {"a NUL ends a text", std::string("ab\0cd", 5), 1, 0, 3},
        {"a lead byte before a NUL takes nothing after it", std::string("\xE4\0\nx", 4), 1, 0, 3},
        {"a line feed after the NUL", std::string("a\0b\nc", 5), 1, 0, 4},
        {"only after nFrom", "a\nb\nc", 1, 4, 0},
        {"after nFrom", "a\nb\nc", 1, 3, 4},
        // GBK: a run of high bytes of odd length takes the line feed.
        {"a GBK first byte takes it", "a\n\xB0\n", 0, 0, 2},
        {"a whole GBK character before it", "\xB0\xB0\nx", 0, 0, 3},
        {"a run of three", "x\xB0\xB0\xB0\n\n", 0, 0, 6},
        // The run is counted from the text's start, also before nFrom.
        {"a run that begins before nFrom", "\xB0\xB0\xB0\n", 0, 3, 0},
        {"a run that stops at a NUL", std::string("\xB0\0\xB0\xB0\n", 5), 0, 0, 5},
    };
    ExpectCuts(LastLineCut, kCases);
}

// The search from the end goes eight bytes at a time: the line feed at every
// distance from the end and from nFrom.
TEST(BlockCuts, LastLineCutFindsALineFeedAnywhere) {
    for (size_t nSize = 1; nSize < 40; ++nSize) {
        for (size_t nAt = 0; nAt < nSize; ++nAt) {
            std::string sText(nSize, 'w');
            sText[nAt] = '\n';
            EXPECT_EQ(LastLineCut(sText.data(), 0, nSize, 1), nAt + 1) << nSize << " " << nAt;
            EXPECT_EQ(LastLineCut(sText.data(), nAt + 1, nSize, 1), 0u) << nSize << " " << nAt;
        }
    }
}

TEST(BlockCuts, LastMarkCutTakesEndMarksThatAreCharacters) {
    const CutCase kCases[] = {
        {"after '?'", "Why? Yes", 1, 0, 4},
        {"after '!' and CR", "Go!\rNow", 1, 0, 4},
        {"the last mark", "A? B! C", 1, 0, 5},
        {"never after '.'", "One. Two", 1, 0, 0},
        {"a line feed later than the mark", "A? b\nc", 1, 0, 5},
        {"a mark later than the line feed", "a\nb? c", 1, 0, 4},
        {"after \xE3\x80\x82", "\xE4\xBD\xA0\xE3\x80\x82\xE5\xA5\xBD", 1, 0, 6},  // 你。好
        {"a UTF-8 lead byte takes the '?'", "a\xE4?b", 1, 0, 0},
        {"a lead byte takes the mark's first byte", "\xF0\xE3\x80\x82x", 1, 0, 0},
        {"a NUL before the lead byte", std::string("\xE4\0?x", 4), 1, 0, 3},
        {"only after nFrom", "A? B", 1, 2, 0},
        // GBK: 。 is A1 A3; a run of high bytes pairs up from its start.
        {"after \xA1\xA3 in GBK", "\xC4\xE3\xA1\xA3\xBA\xC3", 0, 0, 4},  // 你。好
        {"A3 A3 across two marks is no mark", "x\xA1\xA3\xA3x", 0, 0, 3},
        {"a GBK first byte takes the '?'", "x\xB0?y", 0, 0, 0},
        {"an odd run before the mark's bytes", "x\xB0\xA1\xA3y", 0, 0, 0},
        {"a full-width '?' in GBK", "\xB0\xA1\xA3\xBFz", 0, 0, 4},
    };
    ExpectCuts(LastMarkCut, kCases);
}

// The parts of a text cut at LastMarkCut, each split on its own, give the
// sentences of the whole; and no cut is found where LastLineCut finds a later one.
TEST(BlockCuts, LastMarkCutSplitsAsTheWholeDoes) {
    std::mt19937 rng(2024);
    int nCuts = 0;
    for (int nText = 0; nText < 3000; ++nText) {
        std::string sText = RandomText(rng);
        for (int nEncode : {0, 1}) {
            size_t n = sText.size();
            size_t nCut = LastMarkCut(sText.data(), 0, n, nEncode);
            ASSERT_GE(nCut, LastLineCut(sText.data(), 0, n, nEncode));
            if (nCut == 0) continue;
            ++nCuts;
            std::vector<varnel_host::Span> vParts = LibrarySpans(sText.substr(0, nCut), nEncode);
            for (const varnel_host::Span& span : LibrarySpans(sText.substr(nCut), nEncode))
                vParts.push_back({span.nStart + nCut, span.nEnd + nCut});
            ASSERT_EQ(vParts, LibrarySpans(sText, nEncode)) << nEncode << " cut " << nCut;
        }
    }
    EXPECT_GT(nCuts, 3000);
}

}  // namespace
