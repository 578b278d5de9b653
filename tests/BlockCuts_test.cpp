// Where a stream may be cut without splitting it: after a NUL, and after a
// line feed that is certainly a character boundary.
#include "BlockCuts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using varnel_host::LastLineCut;
using varnel_host::LastParagraphCut;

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

// In wrapped text only a blank line ends what a line feed may cut.
TEST(BlockCuts, LastParagraphCutTakesLineFeedsThatEndABlankLine) {
    const CutCase kCases[] = {
        {"a single line feed", "ab\ncd", 1, 0, 0},
        {"a blank line", "ab\n\ncd\nef", 1, 0, 4},
        {"the last blank line", "a\n\nb\n\nc", 1, 0, 6},
        {"blanks, CR and an ideographic space", "a\n \t\r\xE3\x80\x80\nb", 1, 0, 9},
        {"in GBK", "a\n\xA1\xA1\nb", 0, 0, 5},
        {"a line of a character", "a\n\xE4\xB8\x80\nb", 1, 0, 0},
        {"no line feed in front", " \nb", 1, 0, 0},
        {"a lead byte takes the first line feed", "\xE4\n\nb", 1, 0, 0},
        {"a GBK first byte takes the first line feed", "\xB0\n\nb", 0, 0, 0},
        {"a NUL ends a text", std::string("a\nb\0c", 5), 1, 0, 4},
        {"only after nFrom, read before it", "a\n\nb", 1, 2, 3},
    };
    ExpectCuts(LastParagraphCut, kCases);
}

}  // namespace
