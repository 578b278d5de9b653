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

using varnel_host::FirstLineCut;
using varnel_host::FirstParagraphCut;
using varnel_host::LastLineCut;
using varnel_host::LastMarkCut;
using varnel_host::LastParagraphCut;
using varnel_host::LineFeedContext;
using varnel_host::ParagraphContext;

// A cut search's expected result on a text from nFrom.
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

// Texts of the bytes that decide cuts: line feeds, NULs, a UTF-8 lead of
// each length, a GBK first byte, ASCII.
std::string RandomCutText(std::mt19937& random, size_t nSize) {
    static const char kBytes[] = {'a', '\n', '\0', '\xC4', '\xE4', '\xF0', '\xFC', '\x80', '@'};
    std::string sText;
    for (size_t i = 0; i < nSize; ++i) sText += kBytes[random() % sizeof kBytes];
    return sText;
}

// Texts of the bytes that decide paragraph cuts: line feeds, blanks, CR, the
// ideographic spaces (E3 80 80 in UTF-8, A1 A1 in GBK) whole and in pieces,
// lead bytes, ASCII, and now and then a NUL.
std::string RandomParagraphText(std::mt19937& random, size_t nSize) {
    static const char* const kPieces[] = {"a",        "\n",   " ",    "\r",   "\xE3\x80\x80",
                                          "\xA1\xA1", "\xA1", "\x80", "\xE4", "\xC4"};
    std::string sText;
    while (sText.size() < nSize) sText += kPieces[random() % (sizeof kPieces / sizeof *kPieces)];
    if (!sText.empty() && random() % 4 == 0) sText[random() % sText.size()] = '\0';
    return sText;
}

TEST(BlockCuts, LineCutsAreTakenOnlyAfterLineFeedsThatAreCharacters) {
    // The first and the last cut that a search from nFrom finds.
    struct Case {
        const char* sName;
        std::string sText;
        int nEncode;
        size_t nFrom;
        size_t nFirst;
        size_t nLast;
    } const kCases[] = {
        {"two line feeds", "ab\ncd\nef", 1, 0, 3, 6},
        {"from nFrom on", "ab\ncd\nef", 1, 3, 6, 6},
        {"a line feed at nFrom", "ab\ncd\nef", 1, 2, 3, 6},
        {"none", "abc", 1, 0, 0, 0},
        {"a UTF-8 lead byte takes the last", "a\n\xE4\n", 1, 0, 2, 2},
        {"a UTF-8 lead byte takes the first", "\xE4\nb\nc", 1, 0, 4, 4},
        {"a lead byte whose character ends before it",
         "\xE4"
         "ab\nc",
         1, 0, 4, 4},
        {"a six-byte lead five back",
         "\xFC"
         "abcd\nx",
         1, 0, 0, 0},
        {"a NUL ends a text", std::string("ab\0cd", 5), 1, 0, 3, 3},
        {"a lead byte before a NUL takes nothing after it", std::string("\xE4\0\nx", 4), 1, 0, 2,
         3},
        {"a line feed after the NUL", std::string("a\0b\nc", 5), 1, 0, 2, 4},
        {"only after nFrom", "a\nb\nc", 1, 4, 0, 0},
        {"after nFrom", "a\nb\nc", 1, 3, 4, 4},
        // GBK: a run of high bytes of odd length takes the line feed. 你 is C4 E3.
        {"a GBK first byte takes the last", "a\n\xB0\n", 0, 0, 2, 2},
        {"a GBK first byte takes the first", "\xC4\xE3\xC4\n\n", 0, 0, 5, 5},
        {"a whole GBK character before it", "\xB0\xB0\nx", 0, 0, 3, 3},
        {"a run of three", "x\xB0\xB0\xB0\n\n", 0, 0, 6, 6},
        // The run is counted from the text's start, also before nFrom.
        {"a run that begins before nFrom", "\xB0\xB0\xB0\n", 0, 3, 0, 0},
        {"a run that stops at a NUL", std::string("\xB0\0\xB0\xB0\n", 5), 0, 0, 2, 5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.sName);
        const char* p = c.sText.data();
        EXPECT_EQ(FirstLineCut(p, c.nFrom, c.sText.size(), c.nEncode), c.nFirst);
        EXPECT_EQ(LastLineCut(p, c.nFrom, c.sText.size(), c.nEncode), c.nLast);
    }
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

// Whatever lies before the bytes that LineFeedContext names, a line feed
// right after them is judged alike with or without it.
TEST(BlockCuts, LineFeedContextHoldsWhatDecides) {
    std::mt19937 random(11);
    for (int nText = 0; nText < 5000; ++nText) {
        std::string sBefore = RandomCutText(random, random() % 12);
        std::string sText = RandomCutText(random, random() % 12);
        for (int nEncode : {0, 1}) {
            size_t nContext = LineFeedContext(sText.data(), sText.size(), nEncode);
            ASSERT_LE(nContext, sText.size());
            if (nContext == 0) continue;
            std::string sWhole = sBefore + sText + "\n";
            std::string sKept = sText.substr(nContext) + "\n";
            SCOPED_TRACE(testing::PrintToString(sWhole) + " keeps " +
                         testing::PrintToString(sKept));
            bool bWhole =
                LastLineCut(sWhole.data(), sWhole.size() - 1, sWhole.size(), nEncode) != 0;
            bool bKept = LastLineCut(sKept.data(), sKept.size() - 1, sKept.size(), nEncode) != 0;
            EXPECT_EQ(bWhole, bKept);
        }
    }
    // The UTF-8 context is five bytes; GBK's is the run of high bytes.
    EXPECT_EQ(LineFeedContext("abcdefgh", 8, 1), 3u);
    EXPECT_EQ(LineFeedContext("abc", 3, 1), 0u);
    EXPECT_EQ(LineFeedContext("ab\xC4\xE3\xC4", 5, 0), 2u);
    EXPECT_EQ(LineFeedContext("\xC4\xE3\xC4", 3, 0), 0u);
    EXPECT_EQ(LineFeedContext("abc", 3, 0), 3u);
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

// The first cut from any position is a cut that the search backwards finds
// too, with none between: line cuts, and paragraph cuts in wrapped text.
TEST(BlockCuts, FirstCutsAgreeWithLastCuts) {
    using Cut = size_t (*)(const char*, size_t, size_t, int);
    using MakeText = std::string (*)(std::mt19937&, size_t);
    const struct {
        const char* sName;
        Cut first;
        Cut last;
        MakeText make;
    } kSearches[] = {
        {"line", FirstLineCut, LastLineCut, RandomCutText},
        {"paragraph", FirstParagraphCut, LastParagraphCut, RandomParagraphText},
    };
    std::mt19937 random(7);
    for (const auto& search : kSearches) {
        for (int nText = 0; nText < 2000; ++nText) {
            std::string sText = search.make(random, 1 + random() % 24);
            const char* p = sText.data();
            size_t n = sText.size();
            for (int nEncode : {0, 1}) {
                for (size_t nFrom = 0; nFrom < n; ++nFrom) {
                    SCOPED_TRACE(std::string(search.sName) + " " + testing::PrintToString(sText) +
                                 " from " + std::to_string(nFrom));
                    size_t nCut = search.first(p, nFrom, n, nEncode);
                    if (nCut == 0) {
                        EXPECT_EQ(search.last(p, nFrom, n, nEncode), 0u);
                        continue;
                    }
                    EXPECT_EQ(search.last(p, nFrom, nCut, nEncode), nCut);
                    EXPECT_EQ(search.last(p, nFrom, nCut - 1, nEncode), 0u);
                }
            }
        }
    }
}

// Whatever lies before the bytes that ParagraphContext names, every paragraph
// cut at or after the end of the bytes given is found alike with or without it.
TEST(BlockCuts, ParagraphContextHoldsWhatDecides) {
    std::mt19937 random(17);
    for (int nText = 0; nText < 5000; ++nText) {
        std::string sBefore = RandomParagraphText(random, random() % 12);
        std::string sText = RandomParagraphText(random, random() % 12);
        std::string sAfter = RandomParagraphText(random, 1 + random() % 8) + "\n";
        for (int nEncode : {0, 1}) {
            size_t nContext = ParagraphContext(sText.data(), sText.size(), nEncode);
            ASSERT_LE(nContext, sText.size());
            if (nContext == 0) continue;
            std::string sWhole = sBefore + sText + sAfter;
            std::string sKept = sText.substr(nContext) + sAfter;
            SCOPED_TRACE(testing::PrintToString(sWhole) + " keeps " +
                         testing::PrintToString(sKept));
            size_t nWholeFrom = sBefore.size() + sText.size(), nKeptFrom = sText.size() - nContext;
            size_t nWhole = FirstParagraphCut(sWhole.data(), nWholeFrom, sWhole.size(), nEncode);
            size_t nKept = FirstParagraphCut(sKept.data(), nKeptFrom, sKept.size(), nEncode);
            EXPECT_EQ(nWhole == 0 ? 0 : nWhole - nWholeFrom, nKept == 0 ? 0 : nKept - nKeptFrom);
        }
    }
    // A line of blanks keeps the line feed in front of it and its context.
    EXPECT_EQ(ParagraphContext("abcdefgh\n \xE3\x80\x80", 13, 1), 3u);
    EXPECT_EQ(ParagraphContext("abcdefgh \r", 10, 1), 5u);
    EXPECT_EQ(ParagraphContext("  \xA1\xA1", 4, 0), 0u);
    EXPECT_EQ(ParagraphContext("ab\xC4\xE3\n\xA1\xA1", 7, 0), 2u);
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
