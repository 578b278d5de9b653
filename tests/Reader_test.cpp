// The reader mode, rule by rule and where the rules meet, in GBK and UTF-8.
#include "Reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Abbreviations.h"
#include "OptionCases.h"
#include "ReaderCases.h"
#include "ReaderFixtures.h"

namespace {

TEST(Reader, Cases) {
    for (const FixtureCase& c : ReaderFixtures()) {
        SCOPED_TRACE(c.sName);
        EXPECT_EQ(Apply(c.sText, c.nEncode, ReaderFor(c)), c.expected);
    }
    for (const OptionCase& c : kGbkReaderCases) {
        SCOPED_TRACE(c.sName);
        EXPECT_EQ(Apply(c.sText, c.nEncode, Reader()), Expected(c));
    }
}

// The closers option adds nothing to the reader mode, which builds on it.
TEST(Reader, WithClosersIsTheReaderMode) {
    for (const FixtureCase& c : ReaderFixtures()) {
        SCOPED_TRACE(c.sName);
        SentenceOptions both = ReaderFor(c);
        both.bAttachClosers = true;
        EXPECT_EQ(Apply(c.sText, c.nEncode, both), c.expected);
    }
}

// The stop search at each level of the scanner that runs here, and at one it
// does not know, gives the same sentences.
TEST(Reader, SameAtEveryLevel) {
    std::vector<varnel::SimdLevel> levels = {varnel::SimdLevel::kScalar, varnel::SimdLevel::kWord};
    for (varnel::SimdLevel level : {varnel::SimdLevel::kSse2, varnel::SimdLevel::kAvx2})
        if (varnel::SimdLevelRuns(level)) levels.push_back(level);
    levels.push_back(
        static_cast<varnel::SimdLevel>(static_cast<int>(varnel::SimdLevel::kAvx2) + 1));
    for (const FixtureCase& c : ReaderFixtures()) {
        std::string sText;
        for (int i = 0; i < 8; ++i) sText += c.sText + (i % 2 ? "\n\n" : " ");
        std::vector<Span> vLibrary = LibrarySpans(sText, c.nEncode), vBest = vLibrary;
        varnel_host::ApplySentenceOptions(sText.data(), sText.size(), c.nEncode, ReaderFor(c),
                                          vBest);
        for (varnel::SimdLevel level : levels) {
            SCOPED_TRACE(c.sName + " at level " + std::to_string(static_cast<int>(level)));
            std::vector<Span> vSpans = vLibrary;
            varnel_host::ApplySentenceOptions(sText.data(), sText.size(), c.nEncode, ReaderFor(c),
                                              vSpans, level);
            EXPECT_EQ(Texts(sText, vSpans), Texts(sText, vBest));
        }
    }
}

// A quotation goes on past an end mark when its closer lies within
// kPairLookAhead bytes of the mark, and not one byte further.
TEST(Reader, PairLookAheadBound) {
    struct Encoding {
        int nEncode;
        const char* sOpen;   // “短。
        const char* sWide;   // 字
        const char* sClose;  // 。”完。
    };
    const Encoding kEncodings[] = {
        {kUtf8, "\xE2\x80\x9C\xE7\x9F\xAD\xE3\x80\x82", "\xE5\xAD\x97",
         "\xE3\x80\x82\xE2\x80\x9D\xE5\xAE\x8C\xE3\x80\x82"},
        {kGbk, "\xA1\xB0\xB6\xCC\xA1\xA3", "\xD7\xD6", "\xA1\xA3\xA1\xB1\xCD\xEA\xA1\xA3"},
    };
    for (const Encoding& e : kEncodings) {
        size_t nWide = strlen(e.sWide);
        // The characters that fit between the first mark and the closer.
        size_t nFit = (varnel_host::kPairLookAhead - 2 * nWide) / nWide;
        for (size_t nChars : {nFit, nFit + 1}) {
            SCOPED_TRACE(std::to_string(nChars) + " characters, encode " +
                         std::to_string(e.nEncode));
            std::string sFiller;
            for (size_t i = 0; i < nChars; ++i) sFiller += e.sWide;
            std::string sText = e.sOpen + sFiller + e.sClose;
            std::string sQuote = sText.substr(0, sText.size() - 2 * nWide);
            std::string sOpen = e.sOpen, sRest = sFiller + std::string(e.sClose, 2 * nWide);
            Sentences expected = nChars == nFit ? Sentences{sQuote, e.sClose + 2 * nWide}
                                                : Sentences{sOpen, sRest, e.sClose + 2 * nWide};
            EXPECT_EQ(Apply(sText, e.nEncode, Reader()), expected);
        }
    }
}

// The look-ahead for the closer of “ runs past the stops the scan has found
// (256 bytes from the text's start), and the scan then comes back for the
// marks in between: the 《》 inside the quotation and the ” that closes it
// must be read as the look-ahead read them.
TEST(Reader, LookAheadPastTheFoundStops) {
    struct Encoding {
        int nEncode;
        size_t nFiller;
        const char* sWide;   // 字
        const char* sFirst;  // 。
        const char* sQuote;  // “甲。乙《丙。丁》戊。”
        const char* sLast;   // 己。
    };
    const Encoding kEncodings[] = {
        {kUtf8, 80, "\xE5\xAD\x97", "\xE3\x80\x82",
         "\xE2\x80\x9C\xE7\x94\xB2\xE3\x80\x82\xE4\xB9\x99\xE3\x80\x8A\xE4\xB8\x99\xE3\x80\x82"
         "\xE4\xB8\x81\xE3\x80\x8B\xE6\x88\x8A\xE3\x80\x82\xE2\x80\x9D",
         "\xE5\xB7\xB1\xE3\x80\x82"},
        {kGbk, 122, "\xD7\xD6", "\xA1\xA3",
         "\xA1\xB0\xBC\xD7\xA1\xA3\xD2\xD2\xA1\xB6\xB1\xFB\xA1\xA3\xB6\xA1\xA1\xB7\xCE\xEC\xA1\xA3"
         "\xA1\xB1",
         "\xBC\xBA\xA1\xA3"},
    };
    for (const Encoding& e : kEncodings) {
        SCOPED_TRACE("encode " + std::to_string(e.nEncode));
        std::string sFirst;
        for (size_t i = 0; i < e.nFiller; ++i) sFirst += e.sWide;
        sFirst += e.sFirst;
        // The quotation's first end mark is in front of byte 256, its closer
        // behind it.
        ASSERT_LT(sFirst.size() + 3 * strlen(e.sFirst), 256u);
        ASSERT_GT(sFirst.size() + strlen(e.sQuote), 256u);
        Sentences expected = {sFirst, e.sQuote, e.sLast};
        EXPECT_EQ(Apply(sFirst + e.sQuote + e.sLast, e.nEncode, Reader()), expected);
    }
}

// The stops are found some blocks of 64 bytes at a time, from wherever the
// pass stands: what it gives must not depend on where the blocks fall. A
// line of its own in front ends a sentence and shifts them; the rest of the
// text, on random texts of the characters the mode judges, gives what it
// gives alone.
TEST(Reader, SameWhereverTheBlocksFall) {
    struct Encoding {
        int nEncode;
        std::vector<std::string> vsUnits;
    };
    const Encoding kEncodings[] = {
        {kUtf8, {"\xE2\x80\x9C", "\xE2\x80\x9D", "\xE3\x80\x8A", "\xE3\x80\x8B",  // “ ” 《 》
                 "\xE3\x80\x82", "\xEF\xBC\x81", "\xE5\xAD\x97", "\xE5\xAD\x97",  // 。 ！ 字 字
                 ". ",           "! ",           "? ",           "\"",           "(",     ")",  " ",
                 "\n",           "Dr. ",         "a ",           "The ",         "U.S. ", "1. "}},
        {kGbk, {"\xA1\xB0", "\xA1\xB1", "\xA1\xB6", "\xA1\xB7",  // “ ” 《 》
                "\xA1\xA3", "\xA3\xA1", "\xD7\xD6", "\xD7\xD6",  // 。 ！ 字 字
                ". ",       "! ",       "? ",       "\"",       "(",     ")",  " ",
                "\n",       "Dr. ",     "a ",       "The ",     "U.S. ", "1. "}},
    };
    std::mt19937 random(16);
    for (const Encoding& e : kEncodings) {
        for (int nText = 0; nText < 40; ++nText) {
            std::string sText;
            while (sText.size() < 1200) sText += e.vsUnits[random() % e.vsUnits.size()];
            Sentences alone = Apply(sText, e.nEncode, Reader());
            for (size_t nShift = 1; nShift < 70; nShift += 1 + random() % 9) {
                SCOPED_TRACE("text " + std::to_string(nText) + ", shifted by " +
                             std::to_string(nShift) + ", encode " + std::to_string(e.nEncode));
                std::string sLine = std::string(nShift, 'x') + "\n";
                Sentences shifted = Apply(sLine + sText, e.nEncode, Reader());
                ASSERT_FALSE(shifted.empty());
                EXPECT_EQ(shifted.front(), sLine);
                EXPECT_EQ(Sentences(shifted.begin() + 1, shifted.end()), alone);
            }
        }
    }
}

// The reader mode of the text, with its shortcuts of the rules or walking
// every mark through the rules in full.
Sentences ReadWith(const std::string& sText, int nEncode, bool bWrapped, bool bShortcuts) {
    std::vector<Span> vLibrary = LibrarySpans(sText, nEncode), vSpans;
    std::vector<char> text(sText.begin(), sText.end());
    std::unique_ptr<varnel_host::OptionsPass> pPass =
        varnel_host::MakeReaderPass(nEncode, varnel_host::Abbreviations::BuiltIn(), bWrapped,
                                    varnel::BestSimdLevel(), bShortcuts);
    {
        varnel_host::SpanVectorSink out(vSpans);
        pPass->Start(text.data(), 0, out, 0);
        pPass->Add(vLibrary.data(), vLibrary.size(), text.size());
        pPass->Finish(text.size());
    }
    return Texts(sText, vSpans);
}

// The shortcuts (a sentence of the library taken as it stands, a mark with
// nothing behind it that a rule reads) give what the rules give in full: on
// the cases, and on random texts of the characters that the rules judge and
// of their neighbours, in both encodings, wrapped or not.
TEST(Reader, ShortcutsGiveWhatTheRulesGive) {
    for (const FixtureCase& c : ReaderFixtures()) {
        SCOPED_TRACE(c.sName);
        EXPECT_EQ(ReadWith(c.sText, c.nEncode, c.bWrapped, true),
                  ReadWith(c.sText, c.nEncode, c.bWrapped, false));
    }
    struct Encoding {
        int nEncode;
        std::vector<std::string> vsUnits;
    };
    const Encoding kEncodings[] = {
        {kUtf8,
         {"\xE2\x80\x9C",
          "\xE2\x80\x9D",
          "\xE3\x80\x8C",
          "\xE3\x80\x8D",  // “ ” 「 」
          "\xEF\xBC\x88",
          "\xEF\xBC\x89",
          "\xE3\x80\x82",
          "\xEF\xBC\x81",  // （ ） 。 ！
          "\xEF\xBC\x9F",
          "\xEF\xBD\xA1",
          "\xE2\x80\xBC",
          "\xE3\x80\x80",  // ？ ｡ ‼ 　
          "\xE5\xAD\x97",
          "\xE5\xAD\x97",
          "\xE2\x80\xB9",
          "\xEF\xBC\x9A",  // 字 字 ‹ ：
          ". ",
          ".",
          "! ",
          "? ",
          "?!",
          "...",
          "\"",
          "'",
          "(",
          ")",
          "[3]",
          " ",
          "\n",
          "\n\n",
          "\r\n",
          "Dr. ",
          "e.g. ",
          "J. ",
          "Then ",
          "a ",
          "3.14",
          "1. ",
          "b) ",
          "- ",
          "word"}},
        {kGbk,
         {"\xA1\xB0", "\xA1\xB1", "\xA1\xB8", "\xA1\xB9",  // “ ” 「 」
          "\xA3\xA8", "\xA3\xA9", "\xA1\xA3", "\xA3\xA1",  // （ ） 。 ！
          "\xA3\xBF", "\xA9\x74", "\xA1\xA1", "\xD7\xD6",  // ？ ﹖ 　 字
          "\xD7\xD6", "\x81\x5D", "\xB0\x2E", "\xA3\xBA",  // 字, a second byte ']', '.', ：
          ". ",       ".",        "! ",       "? ",       "?!",   "...",  "\"",   "'",     "(",
          ")",        "[3]",      " ",        "\n",       "\n\n", "\r\n", "Dr. ", "e.g. ", "J. ",
          "Then ",    "a ",       "3.14",     "1. ",      "b) ",  "- ",   "word"}},
    };
    std::mt19937 random(23);
    for (const Encoding& e : kEncodings) {
        for (int nText = 0; nText < 300; ++nText) {
            std::string sText;
            while (sText.size() < 400) sText += e.vsUnits[random() % e.vsUnits.size()];
            for (bool bWrapped : {false, true}) {
                SCOPED_TRACE("text " + std::to_string(nText) + ", encode " +
                             std::to_string(e.nEncode) + ", wrapped " + std::to_string(bWrapped));
                ASSERT_EQ(ReadWith(sText, e.nEncode, bWrapped, true),
                          ReadWith(sText, e.nEncode, bWrapped, false));
            }
        }
    }
}

}  // namespace
