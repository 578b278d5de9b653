// The span splitter's C interface: what it gives, each status it returns, and
// splitters on many threads at once.
#include "VarnelSpans.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Commands.h"
#include "SplitTexts.h"

namespace {

using Pairs = std::vector<std::pair<uint64_t, uint64_t>>;

// Copies the C array into pairs so that gtest can compare and print them. With nCount zero the
// array is never read.
Pairs ToPairs(const VNS_Span* spans, size_t nCount) {
    Pairs pairs;
    for (size_t i = 0; i < nCount; ++i) pairs.emplace_back(spans[i].start, spans[i].end);
    return pairs;
}

Pairs ToPairs(const std::vector<varnel_host::Span>& vSpans) {
    Pairs pairs;
    for (const varnel_host::Span& span : vSpans) pairs.emplace_back(span.nStart, span.nEnd);
    return pairs;
}

// The options and a splitter made from them, freed at the end of the scope.
struct Splitter {
    // A failed creation is only recorded. The pointer is then left null, as RefusesBadArguments
    // shows, and the destructor passes null to the free functions, which accept it.
    explicit Splitter(int nEncode = VNS_UTF8, unsigned nFlags = 0) {
        EXPECT_EQ(VNS_OptionsNew(nEncode, nFlags, &pOptions), VNS_OK);
        EXPECT_EQ(VNS_SplitterNew(pOptions, &pSplitter), VNS_OK);
    }
    ~Splitter() {
        VNS_SplitterFree(pSplitter);
        VNS_OptionsFree(pOptions);
    }
    // The caller never frees the spans array; it is copied into Pairs at once.
    Pairs Split(const std::string& sText) {
        const VNS_Span* spans = nullptr;
        size_t nCount = 0;
        EXPECT_EQ(VNS_Split(pSplitter, sText.data(), sText.size(), &spans, &nCount), VNS_OK);
        return ToPairs(spans, nCount);
    }
    VNS_Options* pOptions = nullptr;
    VNS_Splitter* pSplitter = nullptr;
};

struct Streamed {
    Pairs spans;
    size_t nMaxHeld = 0;  // the most bytes the caller held at once
};

// sText fed nRead bytes at a time, keeping what each call leaves unused.
Streamed Stream(VNS_Splitter* pSplitter, const std::string& sText, size_t nRead) {
    Streamed run;
    std::string sHeld;
    // sHeld is always the bytes the last Feed left unused, followed by the fresh read.
    for (size_t nPos = 0; nPos < sText.size();) {
        size_t nTake = std::min(nRead, sText.size() - nPos);
        sHeld.append(sText, nPos, nTake);
        nPos += nTake;
        run.nMaxHeld = std::max(run.nMaxHeld, sHeld.size());
        // The stream offset is where sHeld's first byte lies in the whole text. For example, with
        // 333-byte reads where the first Feed used 300 bytes, the second round has nPos 666 and
        // holds 366 bytes, so the offset is 300.
        EXPECT_EQ(VNS_StreamOffset(pSplitter), nPos - sHeld.size());
        const VNS_Span* spans;
        size_t nCount, nUsed;
        // The fourth argument is nonzero only for the piece that reaches the end of sText.
        EXPECT_EQ(VNS_Feed(pSplitter, sHeld.data(), sHeld.size(), nPos == sText.size(), &spans,
                           &nCount, &nUsed),
                  VNS_OK);
        Pairs got = ToPairs(spans, nCount);
        run.spans.insert(run.spans.end(), got.begin(), got.end());
        // Only the nUsed bytes that were turned into spans are dropped; the rest is held for the
        // next round.
        sHeld.erase(0, nUsed);
    }
    return run;
}

TEST(VarnelSpansTest, SplitsAsTheLibraryDoes) {
    // A NUL byte joins the GBK sample to an ASCII tail, so the splitter must treat an embedded NUL
    // as the library's spans do.
    std::string sText = ReadSample("zh-gbk.txt") + std::string(1, '\0') + "One. Two? Three";
    Splitter gbk(VNS_GBK);
    EXPECT_EQ(gbk.Split(sText), ToPairs(LibrarySpans(sText, kGbk)));
    std::string sUtf8 = ReadSample("zh-utf8.txt");
    Splitter utf8(VNS_UTF8, VNS_READER);
    varnel_host::SentenceOptions reader;
    reader.bReader = true;
    EXPECT_EQ(utf8.Split(sUtf8), ToPairs(LibrarySpans(sUtf8, kUtf8, reader)));
    // No options: UTF-8 and the plain rules.
    VNS_Splitter* pDefault = nullptr;
    ASSERT_EQ(VNS_SplitterNew(nullptr, &pDefault), VNS_OK);
    const VNS_Span* spans;
    size_t nCount;
    ASSERT_EQ(VNS_Split(pDefault, "Hi. Bye", 7, &spans, &nCount), VNS_OK);
    // The space between "Hi." and "Bye" falls in neither span.
    EXPECT_EQ(ToPairs(spans, nCount), (Pairs{{0, 3}, {4, 7}}));
    // Null text with length zero is accepted and gives no spans, unlike null text with length one
    // in RefusesBadArguments.
    ASSERT_EQ(VNS_Split(pDefault, nullptr, 0, &spans, &nCount), VNS_OK);
    EXPECT_EQ(nCount, 0u);
    VNS_SplitterFree(pDefault);
}

// A stream fed in pieces, keeping what each call leaves unused.
TEST(VarnelSpansTest, StreamsAsTheWholeSplits) {
    std::string sText = TrickyText(kUtf8, 30000, 3);
    Splitter splitter(VNS_UTF8, VNS_ATTACH_CLOSERS);
    // Feeding 333 bytes at a time must give the same spans as one Split of the whole text.
    EXPECT_EQ(Stream(splitter.pSplitter, sText, 333).spans, splitter.Split(sText));
    // Once the last piece has been fed, the offset is back at 0.
    EXPECT_EQ(VNS_StreamOffset(splitter.pSplitter), 0u);

    // Reset forgets a stream in progress.
    const VNS_Span* spans;
    size_t nCount, nUsed;
    // With the last-piece flag at 0, "cd" may still grow, so only "ab\n" (3 bytes) is used and the
    // offset moves to 3.
    ASSERT_EQ(VNS_Feed(splitter.pSplitter, "ab\ncd", 5, 0, &spans, &nCount, &nUsed), VNS_OK);
    EXPECT_EQ(nUsed, 3u);
    EXPECT_EQ(VNS_StreamOffset(splitter.pSplitter), 3u);
    VNS_Reset(splitter.pSplitter);
    EXPECT_EQ(VNS_StreamOffset(splitter.pSplitter), 0u);
}

// 40 MB of "?!" would hold 40 MB in the reader mode if its run were one
// sentence; it ends at the look-ahead, and what the caller holds stays near
// what it holds without options.
TEST(VarnelSpansTest, HoldsLittleMoreInTheReaderModeThanWithout) {
    std::string sText;
    while (sText.size() < (4 << 20)) sText += "?!";
    Splitter plain, reader(VNS_UTF8, VNS_READER), wrapped(VNS_UTF8, VNS_WRAPPED);
    // The plain splitter's peak of held bytes, with 1 MiB reads, is the baseline.
    size_t nPlain = Stream(plain.pSplitter, sText, 1 << 20).nMaxHeld;
    for (Splitter* pSplitter : {&reader, &wrapped}) {
        Streamed run = Stream(pSplitter->pSplitter, sText, 1 << 20);
        // Each mode may hold at most 64 KiB more than the baseline, and its streamed spans must
        // still equal one whole Split.
        EXPECT_LE(run.nMaxHeld, nPlain + (64 << 10));
        EXPECT_EQ(run.spans, pSplitter->Split(sText));
    }
}

TEST(VarnelSpansTest, ReadsWrappedText) {
    const std::string kText = "The quick\nbrown fox. It\nran.\n\nNext\nline";
    Splitter reader(VNS_UTF8, VNS_READER), wrapped(VNS_UTF8, VNS_WRAPPED);
    // In the reader mode each line feed ends a span and is kept in it: {0, 10} is "The quick\n"
    // and {24, 29} is "ran.\n". The blank line's feed at 29 falls in no span.
    EXPECT_EQ(reader.Split(kText),
              (Pairs{{0, 10}, {10, 20}, {21, 24}, {24, 29}, {30, 35}, {35, 39}}));
    // In the wrapped mode a single line feed joins the lines, so {0, 20} runs from "The" to
    // "fox.". Only the end mark and the blank line cut, which gives {21, 28} and {30, 39}.
    EXPECT_EQ(wrapped.Split(kText), (Pairs{{0, 20}, {21, 28}, {30, 39}}));
    // Streamed in small blocks, the same.
    EXPECT_EQ(Stream(wrapped.pSplitter, kText, 3).spans, wrapped.Split(kText));
    // Cut only after a blank line.
    EXPECT_EQ(VNS_LastCut(wrapped.pOptions, kText.data(), 0, kText.size()), 30u);
    // The reader mode cuts at 35, after the last line feed at 34. The wrapped mode only goes back
    // to 30, after the blank line, because its single line feeds may be joined.
    EXPECT_EQ(VNS_LastCut(reader.pOptions, kText.data(), 0, kText.size()), 35u);
}

TEST(VarnelSpansTest, CutsAfterALineFeedOrANulAndWithoutOptionsAfterEndMarks) {
    VNS_Options *pGbk, *pReader;
    ASSERT_EQ(VNS_OptionsNew(VNS_GBK, 0, &pGbk), VNS_OK);
    ASSERT_EQ(VNS_OptionsNew(VNS_UTF8, VNS_READER, &pReader), VNS_OK);
    // The last line feed is at 5, so the cut is 6.
    EXPECT_EQ(VNS_LastCut(nullptr, "ab\ncd\nef", 0, 8), 6u);
    EXPECT_EQ(VNS_LastCut(nullptr, "ab\ncd\nef", 6, 8), 0u);  // only cuts after from
    EXPECT_EQ(VNS_LastCut(nullptr, "\xE4\n", 0, 2), 0u);      // the lead byte takes the line feed
    EXPECT_EQ(VNS_LastCut(pGbk, "x\xB0\n", 0, 3), 0u);        // so does a GBK first byte
    // The NUL at 1 counts like a line feed, which gives a cut at 2.
    EXPECT_EQ(VNS_LastCut(pGbk, "a\0b", 0, 3), 2u);
    EXPECT_EQ(VNS_LastCut(pGbk, nullptr, 0, 0), 0u);
    // With no flag set an end mark is a cut; an option may join across it.
    EXPECT_EQ(VNS_LastCut(nullptr, "a\nWhy? \"No\"", 0, 11), 6u);
    // With no options the cut is 6, right after the "?" at 5. The reader mode falls back to 2,
    // after the line feed.
    EXPECT_EQ(VNS_LastCut(pReader, "a\nWhy? \"No\"", 0, 11), 2u);
    VNS_OptionsFree(pGbk);
    VNS_OptionsFree(pReader);
}

TEST(VarnelSpansTest, TakesAbbreviationsForTheReaderMode) {
    Splitter splitter(VNS_UTF8, VNS_READER);
    const std::string kText = "See Zq. Smith here. Then go.";
    // Before any abbreviation is added, "Zq." ends the sentence {0, 7}.
    EXPECT_EQ(splitter.Split(kText), (Pairs{{0, 7}, {8, 19}, {20, 28}}));
    ASSERT_EQ(VNS_OptionsAddAbbreviation(splitter.pOptions, "Zq.", 3, VNS_ABBREVIATION_TITLE),
              VNS_OK);
    // A splitter takes the list when it is made.
    EXPECT_EQ(splitter.Split(kText), (Pairs{{0, 7}, {8, 19}, {20, 28}}));
    VNS_Splitter* pNew;
    ASSERT_EQ(VNS_SplitterNew(splitter.pOptions, &pNew), VNS_OK);
    const VNS_Span* spans;
    size_t nCount;
    ASSERT_EQ(VNS_Split(pNew, kText.data(), kText.size(), &spans, &nCount), VNS_OK);
    // A splitter made after the addition reads "Zq." as a title, so "See Zq. Smith here." becomes
    // the single span {0, 19}.
    EXPECT_EQ(ToPairs(spans, nCount), (Pairs{{0, 19}, {20, 28}}));
    // The options may change and be freed while the splitter lives on.
    ASSERT_EQ(VNS_OptionsAddAbbreviation(splitter.pOptions, "Yq", 2, VNS_ABBREVIATION_TITLE),
              VNS_OK);
    // The splitter keeps what it took when it was made. Neither "Yq", added later, nor freeing the
    // options changes its spans.
    VNS_OptionsFree(splitter.pOptions);
    splitter.pOptions = nullptr;
    ASSERT_EQ(VNS_Split(pNew, kText.data(), kText.size(), &spans, &nCount), VNS_OK);
    EXPECT_EQ(ToPairs(spans, nCount), (Pairs{{0, 19}, {20, 28}}));
    VNS_SplitterFree(pNew);
}

TEST(VarnelSpansTest, LoadsAFileOfAbbreviationsOrSaysWhatIsWrong) {
    TempDir dir;
    std::string sGood = dir.path() + "/good.txt", sBad = dir.path() + "/bad.txt";
    // The "# mine" line is taken without error, so only "Zq" is loaded from the good file.
    std::ofstream(sGood) << "# mine\nZq\n";
    std::ofstream(sBad) << "Zq\nnot a word\n";
    VNS_Options* pOptions;
    ASSERT_EQ(VNS_OptionsNew(VNS_UTF8, VNS_READER, &pOptions), VNS_OK);
    char sMessage[200] = "untouched";
    EXPECT_EQ(VNS_OptionsLoadAbbreviations(pOptions, sBad.c_str(), sMessage, sizeof sMessage),
              VNS_ERROR_FILE);
    // The message begins with the path and ":2:", the line "not a word", which holds spaces.
    EXPECT_EQ(std::string(sMessage).rfind(sBad + ":2:", 0), 0u) << sMessage;
    char sShort[8];
    EXPECT_EQ(VNS_OptionsLoadAbbreviations(pOptions, sBad.c_str(), sShort, sizeof sShort),
              VNS_ERROR_FILE);
    // The 8-byte buffer gets the first 7 characters of the message and a NUL.
    EXPECT_EQ(std::string(sShort), sBad.substr(0, 7)) << "cut short and ended";
    // A file that does not exist fails even with no message buffer given.
    EXPECT_EQ(VNS_OptionsLoadAbbreviations(pOptions, (sGood + "x").c_str(), nullptr, 0),
              VNS_ERROR_FILE);
    ASSERT_EQ(VNS_OptionsLoadAbbreviations(pOptions, sGood.c_str(), nullptr, 0), VNS_OK);
    VNS_Splitter* pSplitter;
    ASSERT_EQ(VNS_SplitterNew(pOptions, &pSplitter), VNS_OK);
    const VNS_Span* spans;
    size_t nCount;
    ASSERT_EQ(VNS_Split(pSplitter, "See Zq. Smith.", 14, &spans, &nCount), VNS_OK);
    EXPECT_EQ(nCount, 1u) << "Zq. now leads on";
    VNS_SplitterFree(pSplitter);
    VNS_OptionsFree(pOptions);
}

TEST(VarnelSpansTest, RefusesBadArguments) {
    VNS_Options* pOptions = nullptr;
    EXPECT_EQ(VNS_OptionsNew(VNS_UTF8, 0, nullptr), VNS_ERROR_ARGUMENT);
    EXPECT_EQ(VNS_OptionsNew(2, 0, &pOptions), VNS_ERROR_ARGUMENT);
    // An unknown flag bit is refused, just as the encoding 2 is on the line before.
    EXPECT_EQ(VNS_OptionsNew(VNS_UTF8, 1u << 7, &pOptions), VNS_ERROR_ARGUMENT);
    // The failed calls leave the output pointer as it was, still null.
    EXPECT_EQ(pOptions, nullptr);
    ASSERT_EQ(VNS_OptionsNew(VNS_GBK, VNS_READER, &pOptions), VNS_OK);
    // Abbreviations are refused with kind 0, with a space inside the text, and with null text or
    // null options.
    EXPECT_EQ(VNS_OptionsAddAbbreviation(pOptions, "Zq", 2, 0), VNS_ERROR_ARGUMENT);
    EXPECT_EQ(VNS_OptionsAddAbbreviation(pOptions, "Z q", 3, VNS_ABBREVIATION_TITLE),
              VNS_ERROR_ARGUMENT);
    EXPECT_EQ(VNS_OptionsAddAbbreviation(pOptions, nullptr, 0, VNS_ABBREVIATION_TITLE),
              VNS_ERROR_ARGUMENT);
    EXPECT_EQ(VNS_OptionsAddAbbreviation(nullptr, "Zq", 2, VNS_ABBREVIATION_TITLE),
              VNS_ERROR_ARGUMENT);
    EXPECT_EQ(VNS_OptionsLoadAbbreviations(pOptions, nullptr, nullptr, 0), VNS_ERROR_ARGUMENT);
    EXPECT_EQ(VNS_SplitterNew(pOptions, nullptr), VNS_ERROR_ARGUMENT);
    VNS_Splitter* pSplitter;
    ASSERT_EQ(VNS_SplitterNew(pOptions, &pSplitter), VNS_OK);
    const VNS_Span* spans = nullptr;
    // 7 marks each output so the checks below can show that refused calls leave every output
    // untouched.
    size_t nCount = 7, nUsed = 7;
    EXPECT_EQ(VNS_Split(pSplitter, nullptr, 1, &spans, &nCount), VNS_ERROR_ARGUMENT);
    EXPECT_EQ(VNS_Split(nullptr, "a", 1, &spans, &nCount), VNS_ERROR_ARGUMENT);
    EXPECT_EQ(VNS_Split(pSplitter, "a", 1, nullptr, &nCount), VNS_ERROR_ARGUMENT);
    EXPECT_EQ(VNS_Feed(pSplitter, "a", 1, 1, &spans, &nCount, nullptr), VNS_ERROR_ARGUMENT);
    EXPECT_EQ(VNS_Feed(pSplitter, nullptr, 2, 1, &spans, &nCount, &nUsed), VNS_ERROR_ARGUMENT);
    EXPECT_EQ(spans, nullptr);
    EXPECT_EQ(nCount, 7u);
    EXPECT_EQ(nUsed, 7u);
    // Null handles are accepted: the offset reads 0 and reset and the two frees do nothing.
    EXPECT_EQ(VNS_StreamOffset(nullptr), 0u);
    VNS_Reset(nullptr);
    VNS_SplitterFree(nullptr);
    VNS_OptionsFree(nullptr);
    VNS_SplitterFree(pSplitter);
    VNS_OptionsFree(pOptions);
    EXPECT_STREQ(VNS_StatusText(VNS_ERROR_ARGUMENT), "bad argument");
    EXPECT_STREQ(VNS_StatusText(static_cast<VNS_Status>(99)), "unknown status");
}

// A text of a sentence every byte wants 16 bytes of spans a byte: in a child
// whose address space is capped, the splitter runs out and says so.
TEST(VarnelSpansTest, SaysWhenMemoryRunsOut) {
    if (*VARNEL_SANITIZE) GTEST_SKIP() << "a sanitizer's shadow memory does not fit the cap";
    // The address-space cap is set only in the child, so the test process keeps its own limits.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The text is built before the cap is set. 64 MiB of '!' is a sentence a byte, so spans at
        // 16 bytes each would need 1 GiB, twice the 512 MiB cap.
        std::string sText(64 << 20, '!');
        struct rlimit limit = {size_t(512) << 20, size_t(512) << 20};
        setrlimit(RLIMIT_AS, &limit);
        VNS_Splitter* pSplitter;
        if (VNS_SplitterNew(nullptr, &pSplitter) != VNS_OK) _exit(2);
        const VNS_Span* spans = nullptr;
        size_t nCount = 0;
        VNS_Status status = VNS_Split(pSplitter, sText.data(), sText.size(), &spans, &nCount);
        // The exit code is 0 only when Split reports VNS_ERROR_MEMORY and leaves spans null.
        // `_exit` ends the child without running the test framework's exit handlers.
        _exit(status == VNS_ERROR_MEMORY && spans == nullptr ? 0 : 1);
    }
    int nStatus = 0;
    ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
    // The check passes only if the child exited normally with code 0, so a crash also fails the
    // test.
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << nStatus;
}

class VarnelSpansThreads : public testing::Test {};

TEST_F(VarnelSpansThreads, SplittersOnManyThreadsNeedNoLock) {
    std::string sText = TrickyText(kGbk, 100000, 11);
    VNS_Options* pOptions;
    // One options object is shared by every thread, and each thread makes its own splitter from
    // it.
    ASSERT_EQ(VNS_OptionsNew(VNS_GBK, VNS_READER, &pOptions), VNS_OK);
    Pairs expected;
    {
        VNS_Splitter* pSplitter;
        ASSERT_EQ(VNS_SplitterNew(pOptions, &pSplitter), VNS_OK);
        const VNS_Span* spans;
        size_t nCount;
        ASSERT_EQ(VNS_Split(pSplitter, sText.data(), sText.size(), &spans, &nCount), VNS_OK);
        // The spans of one splitter on the main thread are what every thread must reproduce.
        expected = ToPairs(spans, nCount);
        VNS_SplitterFree(pSplitter);
    }
    // This is a `vector<int>` rather than `vector<bool>` so that each thread writes its own
    // element, with no shared bits.
    std::vector<int> vSame(8, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < vSame.size(); ++t)
        threads.emplace_back([&, t] {
            VNS_Splitter* pSplitter;
            // If creation fails the thread's entry stays 0, which fails the final check.
            if (VNS_SplitterNew(pOptions, &pSplitter) != VNS_OK) return;
            bool bSame = true;
            // Four splits on the same splitter check that reusing it keeps giving the same spans.
            for (int k = 0; k < 4; ++k) {
                const VNS_Span* spans;
                size_t nCount;
                bSame =
                    bSame &&
                    VNS_Split(pSplitter, sText.data(), sText.size(), &spans, &nCount) == VNS_OK &&
                    ToPairs(spans, nCount) == expected;
            }
            VNS_SplitterFree(pSplitter);
            vSame[t] = bSame;
        });
    for (std::thread& thread : threads) thread.join();
    // The options are freed only after every thread has been joined, because the threads make
    // their splitters from them.
    VNS_OptionsFree(pOptions);
    EXPECT_EQ(vSame, std::vector<int>(vSame.size(), 1));
}

}  // namespace
