// The span splitter against the library: the same sentences as
// VN_GetSentence's splitter on the corpora and on random texts, at every
// level of the scanner; the streaming form against the whole text at random
// block sizes with every option; one splitter a thread.
#include "SpanSplitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Abbreviations.h"
#include "BlockCuts.h"
#include "Reader.h"
#include "SplitTexts.h"

namespace varnel_host {
void PrintTo(const Span& span, std::ostream* os) {
    *os << "[" << span.nStart << "," << span.nEnd << ")";
}
}  // namespace varnel_host

namespace {

using varnel::SimdLevel;
using varnel_host::SentenceOptions;
using varnel_host::Span;
using varnel_host::SpanBuffer;
using varnel_host::SpanSplitter;
using Spans = std::vector<Span>;

std::vector<SimdLevel> LevelsThatRun() {
    std::vector<SimdLevel> levels;
    for (SimdLevel level : {SimdLevel::kScalar, SimdLevel::kWord, SimdLevel::kSse2,
                            SimdLevel::kAvx2, SimdLevel::kAvx512})
        if (level == SimdLevel::kScalar || varnel::SimdLevelRuns(level)) levels.push_back(level);
    return levels;
}

// The text in a buffer of exactly its size, without a terminator, so that the
// address sanitizer sees any read at or past its end.
std::unique_ptr<char[]> ExactCopy(const std::string& sText) {
    std::unique_ptr<char[]> p(new char[sText.size() ? sText.size() : 1]);
    std::copy(sText.begin(), sText.end(), p.get());
    return p;
}

Spans Split(const std::string& sText, int nEncode, const SentenceOptions& options = {},
            SimdLevel level = varnel::BestSimdLevel()) {
    std::unique_ptr<char[]> p = ExactCopy(sText);
    SpanSplitter splitter(nEncode, options);
    splitter.UseSimdLevel(level);
    SpanBuffer spans;
    splitter.Split(p.get(), sText.size(), spans);
    return Spans(spans.Data(), spans.Data() + spans.Size());
}

void ExpectLibrarySpansAtEveryLevel(const std::string& sText, int nEncode) {
    Spans expected = LibrarySpans(sText, nEncode);
    for (SimdLevel level : LevelsThatRun()) {
        SCOPED_TRACE(static_cast<int>(level));
        ASSERT_EQ(Split(sText, nEncode, {}, level), expected);
    }
}

TEST(SpanSplitterTest, GivesTheLibrarysSentencesOnTheCorpora) {
    for (const char* sName : {"en.txt", "zh-utf8.txt", "zh-gbk.txt"}) {
        std::string sSample = ReadSample(sName);
        ASSERT_FALSE(sSample.empty()) << sName;
        // Shifted against the scanner's windows; a NUL now and then.
        std::string sText;
        for (int k = 0; sText.size() < 100000; ++k)
            sText += std::string(k % 5, 'x') + sSample + (k % 7 == 3 ? std::string(1, '\0') : "");
        for (int nEncode : {kGbk, kUtf8}) {
            SCOPED_TRACE(std::string(sName) + (nEncode == kUtf8 ? " as utf8" : " as gbk"));
            ExpectLibrarySpansAtEveryLevel(sText, nEncode);
        }
    }
}

TEST(SpanSplitterTest, GivesTheLibrarysSentencesOnRandomTexts) {
    std::mt19937 rng(5150);
    for (int nRound = 0; nRound < 3000; ++nRound) {
        std::string sText = RandomText(rng);
        // NULs inside sentences, behind a '.', a lead byte and a GBK first byte.
        if (nRound % 3 == 0 && !sText.empty()) sText.insert(rng() % sText.size(), 1, '\0');
        int nEncode = nRound % 2 ? kUtf8 : kGbk;
        SCOPED_TRACE(testing::PrintToString(sText) + (nEncode == kUtf8 ? " utf8" : " gbk"));
        ExpectLibrarySpansAtEveryLevel(sText, nEncode);
        if (HasFatalFailure()) return;
    }
}

TEST(SpanSplitterTest, EndsATextAtEachNul) {
    const std::string kNul(1, '\0');
    struct Case {
        const char* sName;
        std::string sText;
        int nEncode;
        Spans expected;
    } const kCases[] = {
        {"a NUL ends a sentence", "ab" + kNul + " cd", kUtf8, {{0, 2}, {4, 6}}},
        {"a '.' before a NUL ends at the end of its text",
         "a b." + kNul + "c",
         kUtf8,
         {{0, 4}, {5, 6}}},
        {"a lead byte takes nothing past a NUL", "a\xE4" + kNul + "!", kUtf8, {{0, 2}, {3, 4}}},
        {"a GBK first byte alone before a NUL", "\xB0" + kNul + "?", kGbk, {{0, 1}, {2, 3}}},
        {"NULs and blanks only", kNul + " " + kNul + kNul + "\n", kGbk, {}},
        {"a NUL far behind the first sentence",
         "Hi! " + std::string(200000, 'w') + kNul + "x",
         kUtf8,
         {{0, 3}, {4, 200004}, {200005, 200006}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.sName);
        EXPECT_EQ(Split(c.sText, c.nEncode), c.expected);
        EXPECT_EQ(LibrarySpans(c.sText, c.nEncode), c.expected);
    }
}

TEST(SpanSplitterTest, AppliesTheOptionsToEachText) {
    SentenceOptions closers, reader;
    closers.bAttachClosers = true;
    reader.bReader = true;
    for (int nEncode : {kUtf8, kGbk}) {
        for (unsigned nSeed = 1; nSeed <= 3; ++nSeed) {
            std::string sText = TrickyText(nEncode, 20000, nSeed);
            for (const SentenceOptions& options : {closers, reader}) {
                SCOPED_TRACE(testing::Message() << "encode " << nEncode << " seed " << nSeed
                                                << " reader " << options.bReader);
                EXPECT_EQ(Split(sText, nEncode, options), LibrarySpans(sText, nEncode, options));
            }
        }
    }
}

struct StreamRun {
    Spans spans;
    size_t nMaxHeld = 0;  // the most bytes the caller held at once
    size_t nCalls = 0;
};

// Feeds sText to a splitter nRead bytes at a time (random sizes up to
// nMaxRead when nRead is 0), keeping what it leaves unused, as a host does.
StreamRun Stream(const std::string& sText, int nEncode, const SentenceOptions& options,
                 size_t nRead, size_t nMaxRead = 0) {
    SpanSplitter splitter(nEncode, options);
    SpanBuffer spans;
    std::mt19937 rng(static_cast<unsigned>(sText.size()));
    StreamRun run;
    std::string sHeld;
    for (size_t nPos = 0;;) {
        size_t nTake = nRead ? nRead : 1 + rng() % nMaxRead;
        nTake = std::min(nTake, sText.size() - nPos);
        sHeld.append(sText, nPos, nTake);
        nPos += nTake;
        bool bFinal = nPos == sText.size();
        run.nMaxHeld = std::max(run.nMaxHeld, sHeld.size());
        std::unique_ptr<char[]> p = ExactCopy(sHeld);
        uint64_t nBase = splitter.StreamOffset();
        EXPECT_EQ(nBase, nPos - sHeld.size());
        spans.Clear();
        size_t nUsed = splitter.Feed(p.get(), sHeld.size(), bFinal, spans);
        ++run.nCalls;
        for (size_t i = 0; i < spans.Size(); ++i) {
            const Span& span = spans.Data()[i];
            EXPECT_GE(span.nStart, nBase);
            EXPECT_LE(span.nEnd, nBase + nUsed) << "a span past the bytes used";
            run.spans.push_back(span);
        }
        sHeld.erase(0, nUsed);
        if (bFinal) {
            EXPECT_TRUE(sHeld.empty());
            EXPECT_EQ(splitter.StreamOffset(), 0u) << "a new stream starts at 0";
            return run;
        }
    }
}

TEST(SpanSplitterTest, StreamsAsTheWholeSplits) {
    SentenceOptions plain, closers, reader, wrapped;
    closers.bAttachClosers = true;
    reader.bReader = true;
    wrapped.bWrapped = true;
    for (int nEncode : {kUtf8, kGbk}) {
        for (const SentenceOptions& options : {plain, closers, reader, wrapped}) {
            for (unsigned nSeed = 1; nSeed <= 4; ++nSeed) {
                SCOPED_TRACE(testing::Message()
                             << "encode " << nEncode << ", closers " << options.bAttachClosers
                             << ", reader " << options.bReader << ", wrapped " << options.bWrapped
                             << ", seed " << nSeed);
                std::string sText = TrickyText(nEncode, 60000, nSeed);
                // Line feeds only now and then: most cuts fall between sentences.
                if (nSeed % 2)
                    for (size_t i = 0; i < sText.size(); ++i)
                        if (sText[i] == '\n' && i % 50) sText[i] = ' ';
                Spans whole = Split(sText, nEncode, options);
                EXPECT_EQ(Stream(sText, nEncode, options, 0, 700).spans, whole);
                EXPECT_EQ(Stream(sText, nEncode, options, 1).spans, whole);
            }
        }
    }
}

// Texts that the options join far more than the library does: runs of end
// marks, abbreviations, marks inside brackets that close, quotations that do
// not, hard-wrapped lines without a mark. With any option a caller holds
// little more than without: a run ends at the look-ahead, a joined sentence
// at the library's next end past kMaxJoinedSentence, and the options take
// the library's sentences a stretch at a time.
TEST(SpanSplitterTest, HoldsLittleMoreWithOptionsThanWithout) {
    const size_t kSize = 2 << 20, kRead = 64 << 10;
    struct Case {
        const char* sName;
        const char* sUnit;
    } const kCases[] = {
        {"?!", "?!"},
        {"!", "!"},
        {"spaced marks", "? "},
        {"titles", "Dr. "},
        {"marks in brackets",
         "\xEF\xBC\x88\xE7\x94\xB2\xE3\x80\x82\xEF\xBC\x89\xE4\xB9\x99"},  // （甲。）乙
        {"open quotations", "\xE2\x80\x9C\xE7\x94\xB2\xE3\x80\x82"},       // “甲。
        {"wrapped lines", "a line\n"},
    };
    SentenceOptions closers, reader, wrapped;
    closers.bAttachClosers = true;
    reader.bReader = true;
    wrapped.bWrapped = true;
    size_t nSlack = 2 * (varnel_host::kMaxJoinedSentence + varnel_host::ReaderLookAhead()) + kRead;
    for (const Case& c : kCases) {
        std::string sText;
        while (sText.size() < kSize) sText += c.sUnit;
        size_t nPlain = Stream(sText, kUtf8, SentenceOptions(), kRead).nMaxHeld;
        for (const SentenceOptions& options : {closers, reader, wrapped}) {
            SCOPED_TRACE(testing::Message() << c.sName << ", reader " << options.bReader
                                            << ", wrapped " << options.bWrapped);
            StreamRun run = Stream(sText, kUtf8, options, kRead);
            EXPECT_LE(run.nMaxHeld, nPlain + nSlack) << "plain " << nPlain;
            EXPECT_EQ(run.spans, Split(sText, kUtf8, options));
            size_t nLongest = 0;
            for (const Span& span : run.spans)
                nLongest = std::max(nLongest, span.nEnd - span.nStart);
            EXPECT_LE(nLongest, varnel_host::kMaxJoinedSentence + 64);
        }
    }
}

// A run of end marks ends at the look-ahead.
TEST(SpanSplitterTest, EndsARunOfMarksAtTheLookAhead) {
    SentenceOptions reader;
    reader.bReader = true;
    std::string sText;
    while (sText.size() < 3 * varnel_host::kPairLookAhead) sText += "?!";
    Spans expected;
    for (size_t nStart = 0; nStart < sText.size(); nStart += varnel_host::kPairLookAhead)
        expected.push_back({nStart, nStart + varnel_host::kPairLookAhead});
    EXPECT_EQ(Split(sText, kUtf8, reader), expected);
}

TEST(SpanSplitterTest, HoldsAboutTwiceTheLongestStretchThatCannotBeCut) {
    struct Case {
        const char* sName;
        std::string sText;
        size_t nMaxHeld;
    } const kCases[] = {
        // One line of short sentences: cut between sentences read by read.
        {"short sentences", std::string(), 4 << 10},
        // One sentence: held whole.
        {"one sentence", std::string(1 << 20, 'w'), (1 << 20) + (1 << 10)},
        // Blanks only: nothing to split, cut all the same.
        {"blanks", std::string(1 << 20, ' '), 4 << 10},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.sName);
        std::string sText = c.sText;
        if (sText.empty())
            while (sText.size() < (1 << 20)) sText += "Hi. \xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x81";
        StreamRun run = Stream(sText, kUtf8, SentenceOptions(), 1 << 10);
        EXPECT_LE(run.nMaxHeld, c.nMaxHeld);
        EXPECT_EQ(run.spans, Split(sText, kUtf8));
    }
}

// A stretch without a cut is split again only once it has doubled: a caller
// that reads on to Wanted() makes a few calls for a sentence of any length.
TEST(SpanSplitterTest, AsksAgainOnlyWhenTheStretchHasDoubled) {
    SpanSplitter splitter(kUtf8, SentenceOptions());
    SpanBuffer spans;
    std::string sText(150, 'w');
    EXPECT_EQ(splitter.Feed(sText.data(), 150, false, spans), 0u);
    EXPECT_EQ(splitter.Wanted(), 300u);
    sText += "! and more";
    EXPECT_EQ(splitter.Feed(sText.data(), sText.size(), false, spans), 0u)
        << "asked again too soon";
    EXPECT_EQ(spans.Size(), 0u);
    sText += std::string(150, 'w');
    EXPECT_EQ(splitter.Feed(sText.data(), sText.size(), false, spans), 151u);
    ASSERT_EQ(spans.Size(), 1u);
    EXPECT_EQ(spans.Data()[0], (Span{0, 151}));
    EXPECT_EQ(splitter.StreamOffset(), 151u);
}

TEST(SpanSplitterTest, ReadsNothingBehindTheText) {
    // '.', a GBK first byte and a cut-short UTF-8 character last, in buffers
    // of their exact size: the sanitizer build sees a read past them.
    for (const char* s : {"Hi there.", "\xB0", "a\xE4\xB8", "x \t"}) {
        for (int nEncode : {kUtf8, kGbk}) {
            SCOPED_TRACE(s);
            EXPECT_EQ(Split(s, nEncode), LibrarySpans(s, nEncode));
        }
    }
}

class SpanSplitterThreads : public testing::Test {};

// Every thread splits the same texts with a splitter of its own, at once.
TEST_F(SpanSplitterThreads, OneSplitterEachGivesTheSameSentences) {
    SentenceOptions reader;
    reader.bReader = true;
    std::string sText = TrickyText(kUtf8, 200000, 7);
    Spans plain = Split(sText, kUtf8), read = Split(sText, kUtf8, reader);
    std::vector<int> vSame(8, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < vSame.size(); ++t)
        threads.emplace_back([&, t] {
            const SentenceOptions& options = t % 2 ? reader : SentenceOptions();
            SpanSplitter splitter(kUtf8, options);
            SpanBuffer spans;
            bool bSame = true;
            for (int k = 0; k < 5; ++k) {
                spans.Clear();
                splitter.Split(sText.data(), sText.size(), spans);
                const Spans& expected = t % 2 ? read : plain;
                bSame = bSame && spans.Size() == expected.size() &&
                        std::equal(expected.begin(), expected.end(), spans.Data());
            }
            vSame[t] = bSame;
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(vSame, std::vector<int>(vSame.size(), 1));
}

}  // namespace
