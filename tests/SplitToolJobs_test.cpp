// varnel-split cutting its input into blocks and jobs: whatever the number of
// worker threads and the block size, the output is that of splitting every
// text whole. The suite's name ends in "Threads", so that ThreadSanitizer
// runs it on a build of the tool made with it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "Commands.h"
#include "SplitOutput.h"

namespace {

// A few MB of the samples, with pieces that make a line feed no character
// boundary (a GBK first byte, a UTF-8 lead byte before it), NULs, CR LF, and
// lines far longer than a small block.
std::string MixedText(int nEncode, size_t nSize) {
    const std::string sDir = std::string(VARNEL_SOURCE_DIR) + "/samples/";
    const std::string asSamples[] = {
        ReadWholeFile(sDir + "en.txt"),
        ReadWholeFile(sDir + (nEncode == 1 ? "zh-utf8.txt" : "zh-gbk.txt"))};
    static const char* const kTraps[] = {
        "\xB0\n",
        "x\xB0\xB0\n",
        "\xB0\xB0\xB0\n?",
        "\xE4\n",
        "\xE4"
        "a\n",
        "\xF0\x9F\n",
        "\xF8"
        "abc\n",
        "\xFC"
        "abcd\n",
        "\xC3\n.",
        "\xE3\x80\x82\n",
        "\xA1\xA3\n",
        "\r\n",
        "\n\n",
        ". \n",
        "end.\n",
        "?",
        // Closers and what the reader mode joins, in UTF-8 (bytes of no
        // meaning in a GBK text, where the samples bring the same marks).
        "\xE4\xBD\xA0\xE5\xA5\xBD\xE3\x80\x82\xE2\x80\x9D\xEF\xBC\x89",  // 你好。”）
        "\xE4\xBB\x80\xE4\xB9\x88\xEF\xBC\x9F\xEF\xBC\x81",              // 什么？！
        "\xE3\x80\x8A\xE5\xBF\xAB\xEF\xBC\x81\xE5\xA4\xA9\xE3\x80\x8B",  // 《快！天》
        "\"Yes!\" he said. ",
        "Dr. J. Smith met us at 5 p.m. on Jan. 3. ",
        "(one. two) ",
    };
    std::mt19937 rng(nEncode == 1 ? 1209 : 9021);
    std::uniform_int_distribution<int> pick(0, 99);
    std::string sText;
    while (sText.size() < nSize) {
        int n = pick(rng);
        if (n < 50) {
            sText += asSamples[n % 2];
        } else if (n < 90) {
            sText += kTraps[n % std::size(kTraps)];
        } else if (n < 93) {
            sText += '\0';
        } else {
            // A long line: the sample with its line feeds turned to blanks.
            std::string sLine = asSamples[n % 2] + asSamples[n % 2] + asSamples[n % 2];
            for (char& c : sLine)
                if (c == '\n') c = ' ';
            sText += sLine;
        }
    }
    return sText;
}

// Hard-wrapped paragraphs, apart by blank lines (empty, of blanks, of
// U+3000): their blanks and commas end lines (LF, CRLF or CR, one kind a
// paragraph). Most are of the samples; some, without an end mark, make one
// sentence far longer than a block, up to the longest the reader mode joins.
std::string WrappedText(int nEncode, size_t nSize) {
    const bool bUtf8 = nEncode == 1;
    const std::string sComma = bUtf8 ? "\xEF\xBC\x8C" : "\xA3\xAC";  // ，
    const std::string asSamples[] = {ReadSample("en.txt"),
                                     ReadSample(bUtf8 ? "zh-utf8.txt" : "zh-gbk.txt")};
    const std::string asWords[] = {"word ", bUtf8 ? "\xE5\xAD\x97" : "\xD7\xD6", sComma};  // 字
    const char* const kBreaks[] = {"\n", "\r\n", "\r"};
    const std::string asBlankLines[] = {"", " \t", bUtf8 ? "\xE3\x80\x80" : "\xA1\xA1"};  // 　
    std::mt19937 rng(bUtf8 ? 1447 : 7441);
    std::uniform_int_distribution<int> pick(0, 99);
    std::string sText;
    while (sText.size() < nSize) {
        std::string sParagraph;
        if (pick(rng) < 90) {
            for (int i = pick(rng) % 3; i >= 0; --i) sParagraph += asSamples[pick(rng) % 2];
        } else {
            for (int i = 1000 + 100 * pick(rng); i > 0; --i) sParagraph += asWords[pick(rng) % 3];
        }
        const std::string sBreak = kBreaks[pick(rng) % 3];
        std::string sWrapped;
        for (size_t i = 0; i < sParagraph.size(); ++i) {
            bool bComma = sParagraph.compare(i, sComma.size(), sComma) == 0;
            bool bBlank = sParagraph[i] == ' ' || sParagraph[i] == '\n';
            if (bComma) i += sComma.size() - 1;
            if (!bBlank) sWrapped += bComma ? sComma : std::string(1, sParagraph[i]);
            if (bComma || bBlank) sWrapped += pick(rng) < 30 ? sBreak : bBlank ? " " : "";
        }
        sText += sWrapped + sBreak + asBlankLines[pick(rng) % 3] + sBreak;
    }
    return sText;
}

class SplitToolThreads : public testing::Test {
  protected:
    void SetUp() override {
        m_sDir = m_tempDir.path();
        ASSERT_FALSE(m_sDir.empty());
    }

    // The output of varnel-split with sArgs on sInput given as a file; its
    // standard error goes to Err().
    std::string Split(const std::string& sArgs, const std::string& sInput) {
        std::string sIn = m_sDir + "/in", sOut = m_sDir + "/out";
        std::ofstream(sIn, std::ios::binary) << sInput;
        std::string sCommand = std::string("'") + VARNEL_SPLIT_PATH + "' --no-progress " + sArgs +
                               " '" + sIn + "' >'" + sOut + "' 2>'" + m_sDir + "/err'";
        int nRaw = system(sCommand.c_str());
        EXPECT_TRUE(WIFEXITED(nRaw) && WEXITSTATUS(nRaw) == 0) << sCommand << "\n" << Err();
        return ReadWholeFile(sOut);
    }
    std::string Err() const { return ReadWholeFile(m_sDir + "/err"); }

    TempDir m_tempDir;
    std::string m_sDir;
};

TEST_F(SplitToolThreads, OneAndTwoJobsPrintWhatSplittingWholeTextsPrints) {
    for (int nEncode : {1, 0}) {
        SCOPED_TRACE(nEncode == 1 ? "utf8" : "gbk");
        std::string sInput = MixedText(nEncode, 3 << 20);
        std::string sEncoding = nEncode == 1 ? "-e utf8" : "-e gbk";
        std::string sExpected = ExpectedOutput(sInput, nEncode);
        std::string sOne = Split(sEncoding + " -j 1 -b 1K", sInput);
        std::string sTwo = Split(sEncoding + " -j 2 -b 1K", sInput);
        ASSERT_EQ(sOne.size(), sExpected.size());
        EXPECT_TRUE(sOne == sExpected) << "-j 1 differs from splitting whole texts";
        EXPECT_TRUE(sTwo == sOne) << "-j 2 differs from -j 1";
        EXPECT_TRUE(Split(sEncoding + " -j 3 -b 64K", sInput) == sOne) << "-j 3 -b 64K";
        EXPECT_TRUE(Split(sEncoding + " -j 2", sInput) == sOne) << "-j 2, default block";
    }
}

// A block boundary never separates what the options would keep together: a
// closer from its mark, a quotation, an abbreviation from what follows.
TEST_F(SplitToolThreads, SentenceOptionsGiveTheSameOutputForEveryBlockAndJob) {
    varnel_host::SentenceOptions closers, reader, wrapped;
    closers.bAttachClosers = true;
    reader.bReader = true;
    wrapped.bWrapped = true;
    const struct {
        const char* sFlag;
        const varnel_host::SentenceOptions& options;
    } kModes[] = {{"--attach-closers", closers}, {"--reader", reader}, {"--wrapped", wrapped}};
    for (int nEncode : {1, 0}) {
        std::string sInput = MixedText(nEncode, 1 << 20);
        std::string sEncoding = nEncode == 1 ? "-e utf8 " : "-e gbk ";
        std::string sPlain = ExpectedOutput(sInput, nEncode);
        for (const auto& mode : kModes) {
            SCOPED_TRACE(sEncoding + mode.sFlag);
            std::string sExpected = ExpectedOutput(sInput, nEncode, mode.options);
            EXPECT_NE(sExpected, sPlain) << "the text holds nothing the option changes";
            std::string sArgs = sEncoding + mode.sFlag;
            EXPECT_TRUE(Split(sArgs + " -j 1 -b 1K", sInput) == sExpected) << "-j 1 -b 1K";
            EXPECT_TRUE(Split(sArgs + " -j 2 -b 1K", sInput) == sExpected) << "-j 2 -b 1K";
            EXPECT_TRUE(Split(sArgs + " -j 2 -b 64K", sInput) == sExpected) << "-j 2 -b 64K";
        }
    }
}

// Wrapped text is cut into blocks at blank lines only; a paragraph longer
// than a block, printed on one line in pieces, is the same for every block
// size and job count, and so are its offsets.
TEST_F(SplitToolThreads, WrappedTextGivesTheSameOutputForEveryBlockAndJob) {
    varnel_host::SentenceOptions wrapped;
    wrapped.bWrapped = true;
    for (int nEncode : {1, 0}) {
        std::string sInput = WrappedText(nEncode, 1 << 20);
        std::string sArgs = nEncode == 1 ? "--wrapped -e utf8 " : "--wrapped -e gbk ";
        std::string sExpected = ExpectedOutput(sInput, nEncode, wrapped);
        std::string sOffsets = ExpectedOutput(sInput, nEncode, wrapped, true);
        for (const char* sBlocks : {"-j 1", "-j 1 -b 1K", "-j 2 -b 1K", "-j 3 -b 4K"}) {
            SCOPED_TRACE(sArgs + sBlocks);
            EXPECT_TRUE(Split(sArgs + sBlocks, sInput) == sExpected);
            EXPECT_TRUE(Split(sArgs + "--offsets " + sBlocks, sInput) == sOffsets);
        }
    }
}

// The offsets count from each file's start, whichever job split the part.
TEST_F(SplitToolThreads, OffsetsAreTheSameForEveryBlockAndJob) {
    varnel_host::SentenceOptions reader;
    reader.bReader = true;
    std::string sInput = MixedText(1, 1 << 20);
    std::string sPlain = ExpectedOutput(sInput, 1, {}, true);
    std::string sReader = ExpectedOutput(sInput, 1, reader, true);
    for (const char* sArgs : {"-j 1 -b 1K", "-j 2 -b 1K", "-j 3 -b 4K"}) {
        SCOPED_TRACE(sArgs);
        EXPECT_TRUE(Split(std::string("--offsets ") + sArgs, sInput) == sPlain);
        EXPECT_TRUE(Split(std::string("--offsets --reader ") + sArgs, sInput) == sReader);
    }
}

// The first byte that is not well-formed UTF-8 is found wherever the blocks
// and jobs cut the file: in a line of its own, or in a stretch without a cut.
TEST_F(SplitToolThreads, TellsTheFirstBadByteWhereverTheBlocksEnd) {
    std::string sGood;
    while (sGood.size() < (600 << 10)) sGood += "Fine. \xE5\xA5\xBD\xE3\x80\x82\n";  // 好。
    std::string sLine(300 << 10, 'w');
    for (size_t i = 0; i < sLine.size(); i += 20) sLine[i] = ' ';
    const struct {
        const char* sName;
        std::string sInput;
        size_t nBad;
    } kCases[] = {
        {"a bad byte after many lines", sGood + "ab\xC0\x80\n" + sGood, sGood.size() + 2},
        {"a lead byte cut short by a line feed", sGood + "x\xE4\xBD\n", sGood.size() + 1},
        {"in a stretch longer than a block", sGood + sLine + "\xFF" + sLine + ".\n" + sGood,
         sGood.size() + sLine.size()},
    };
    for (const auto& c : kCases) {
        for (const char* sArgs : {"-j 1", "-j 2 -b 4K", "-j 3 -b 1K"}) {
            SCOPED_TRACE(std::string(c.sName) + " " + sArgs);
            std::string sOut = Split(sArgs, c.sInput);
            EXPECT_TRUE(sOut == ExpectedOutput(c.sInput, 1));
            std::string sWarning = "is not well-formed UTF-8 (the first bad byte is at offset " +
                                   std::to_string(c.nBad) + ")";
            std::string sErr = Err();
            EXPECT_NE(sErr.find(sWarning), std::string::npos) << sErr;
            EXPECT_EQ(std::count(sErr.begin(), sErr.end(), '\n'), 1) << sErr;
        }
    }
}

TEST_F(SplitToolThreads, ReadsStandardInputInBlocks) {
    std::string sInput = MixedText(1, 1 << 20);
    std::string sIn = m_sDir + "/in", sOut = m_sDir + "/out";
    std::ofstream(sIn, std::ios::binary) << sInput;
    // Through a pipe the size is unknown and reads come in pieces.
    std::string sCommand =
        "cat '" + sIn + "' | '" + VARNEL_SPLIT_PATH + "' -j 2 -b 4K >'" + sOut + "' 2>/dev/null";
    ASSERT_EQ(system(sCommand.c_str()), 0);
    EXPECT_TRUE(ReadWholeFile(sOut) == ExpectedOutput(sInput, 1));
}

class SplitToolJobsTest : public testing::Test {
  protected:
    TempDir m_tempDir;
    const std::string& m_sDir = m_tempDir.path();
};

TEST_F(SplitToolJobsTest, RejectsBadJobCountsAndBlockSizes) {
    struct {
        const char* sArgs;
        const char* sMessage;
    } const kCases[] = {
        {"-j 0", "number of jobs must be 1 to 64, not '0'"},
        {"--jobs=65", "not '65'"},
        {"-j two", "not 'two'"},
        {"-b 100", "block size must be 1K to 1G, not '100'"},
        {"--block-size 2X", "not '2X'"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.sArgs);
        std::string sCommand = std::string("'") + VARNEL_SPLIT_PATH + "' " + c.sArgs +
                               " </dev/null >/dev/null 2>'" + m_sDir + "/err'";
        int nRaw = system(sCommand.c_str());
        EXPECT_TRUE(WIFEXITED(nRaw) && WEXITSTATUS(nRaw) == 2);
        EXPECT_NE(ReadWholeFile(m_sDir + "/err").find(c.sMessage), std::string::npos);
    }
}

}  // namespace
