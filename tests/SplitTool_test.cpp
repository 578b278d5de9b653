// varnel-split run as a user runs it.
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Commands.h"

namespace {

struct Result {
    int nStatus;
    std::string sOut, sErr;
};

std::string GbkToUtf8(const std::string& sGbk) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    std::string sOut(sGbk.size() * 2 + 16, '\0');
    char* pIn = const_cast<char*>(sGbk.data());
    char* pOut = &sOut[0];
    size_t nIn = sGbk.size(), nOut = sOut.size();
    size_t nDone = iconv(cd, &pIn, &nIn, &pOut, &nOut);
    iconv_close(cd);
    EXPECT_NE(nDone, static_cast<size_t>(-1)) << "the GBK output must convert";
    sOut.resize(sOut.size() - nOut);
    return sOut;
}

// The bytes of a literal that holds NULs, without its own terminator.
template <size_t N>
std::string Bytes(const char (&s)[N]) {
    return std::string(s, N - 1);
}

class SplitToolTest : public testing::Test {
  protected:
    std::string WriteInput(const std::string& sName, const std::string& sText) {
        std::string sPath = m_sDir + "/" + sName;
        std::ofstream(sPath, std::ios::binary) << sText;
        return sPath;
    }

    // Runs varnel-split with sArgs (a shell fragment) and the given standard input.
    Result Run(const std::string& sArgs, const std::string& sInput = "",
               const std::string& sOutTo = "") {
        std::string sIn = WriteInput("stdin", sInput);
        std::string sOut = sOutTo.empty() ? m_sDir + "/stdout" : sOutTo;
        std::string sCommand = std::string("'") + VARNEL_SPLIT_PATH + "' " + sArgs + " <'" + sIn +
                               "' >'" + sOut + "' 2>'" + m_sDir + "/stderr'";
        int nRaw = system(sCommand.c_str());
        Result r{WIFEXITED(nRaw) ? WEXITSTATUS(nRaw) : -1, "", ReadWholeFile(m_sDir + "/stderr")};
        if (sOutTo.empty()) r.sOut = ReadWholeFile(sOut);
        return r;
    }

    struct OutputCase {
        std::string sArgs;
        std::string sInput;
        std::string sOut;
    };

    // Each case run on its standard input: status 0 and exactly its output.
    void ExpectOutputs(const std::vector<OutputCase>& vCases) {
        for (const OutputCase& c : vCases) {
            SCOPED_TRACE(c.sArgs);
            Result r = Run(c.sArgs, c.sInput);
            EXPECT_EQ(r.nStatus, 0) << r.sErr;
            EXPECT_EQ(r.sOut, c.sOut);
        }
    }

    TempDir m_dir;
    const std::string& m_sDir = m_dir.path();
};

const std::string kSamples = std::string(VARNEL_SOURCE_DIR) + "/samples/";

TEST_F(SplitToolTest, GbkAndUtf8SamplesGiveTheSameSentences) {
    Result utf8 = Run("'" + kSamples + "zh-utf8.txt'");
    Result gbk = Run("-e gbk '" + kSamples + "zh-gbk.txt'");
    ASSERT_EQ(utf8.nStatus, 0) << utf8.sErr;
    ASSERT_EQ(gbk.nStatus, 0) << gbk.sErr;
    EXPECT_EQ(GbkToUtf8(gbk.sOut), utf8.sOut);
    // The output opens with 清晨六点半，城市还没有完全醒来。 on a line of its own.
    EXPECT_EQ(utf8.sOut.rfind(
                  "\xE6\xB8\x85\xE6\x99\xA8\xE5\x85\xAD\xE7\x82\xB9\xE5\x8D\x8A\xEF\xBC\x8C\xE5\x9F"
                  "\x8E\xE5\xB8\x82\xE8\xBF\x98\xE6\xB2\xA1\xE6\x9C\x89\xE5\xAE\x8C\xE5\x85\xA8\xE9"
                  "\x86\x92\xE6\x9D\xA5\xE3\x80\x82\n",
                  0),
              0u);
}

TEST_F(SplitToolTest, EnglishSampleKeepsNumbersAndCutsAbbreviations) {
    Result r = Run("'" + kSamples + "en.txt'");
    ASSERT_EQ(r.nStatus, 0) << r.sErr;
    EXPECT_EQ(r.sOut.rfind("The morning train was late again.\n", 0), 0u);
    EXPECT_NE(r.sOut.find("for 2.50 a cup"), std::string::npos);
    EXPECT_NE(r.sOut.find("\nDr.\nEllis, who had"), std::string::npos);
    EXPECT_NE(r.sOut.find("\nProbably not.\n"), std::string::npos);
}

TEST_F(SplitToolTest, PrintsOneSentencePerLine) {
    struct {
        const char* sName;
        std::string sInput;
        std::string sExpected;
    } const kCases[] = {
        {"line breaks are not doubled", "One\r\nTwo\nThree", "One\nTwo\nThree\n"},
        {"a NUL starts a new text", std::string("A. B\0C. D", 9), "A.\nB\nC.\nD\n"},
        {"empty input", "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.sName);
        Result r = Run("", c.sInput);
        EXPECT_EQ(r.nStatus, 0);
        EXPECT_EQ(r.sOut, c.sExpected);
        Result viaFile = Run("'" + WriteInput("in.txt", c.sInput) + "'");
        EXPECT_EQ(viaFile.sOut, c.sExpected);
    }
}

TEST_F(SplitToolTest, ReportsBadUseAndGoesOnAfterUnreadableFiles) {
    Result help = Run("--help");
    EXPECT_EQ(help.nStatus, 0);
    EXPECT_EQ(help.sOut.rfind("Usage: varnel-split", 0), 0u);

    // A bad option is named on one line, with a pointer to the help.
    const struct {
        const char* sArgs;
        const char* sProblem;
    } kBadUses[] = {
        {"--frobnicate", "unknown option '--frobnicate'"},
        {"-j", "option '-j' needs a value"},
        {"--jobs=", "option '--jobs' needs a value"},
        {"--encoding", "option '--encoding' needs a value"},
        {"-b 3", "the block size must be 1K to 1G, not '3'"},
    };
    for (const auto& c : kBadUses) {
        SCOPED_TRACE(c.sArgs);
        Result bad = Run(c.sArgs);
        EXPECT_EQ(bad.nStatus, 2);
        EXPECT_EQ(bad.sErr, std::string("varnel-split: ") + c.sProblem +
                                "\nTry 'varnel-split --help' for more information.\n");
        EXPECT_EQ(bad.sOut, "");
    }
    Result badEncoding = Run("-e latin1");
    EXPECT_EQ(badEncoding.nStatus, 2);
    EXPECT_EQ(badEncoding.sErr.rfind("varnel-split: unknown encoding 'latin1' (use utf-8, gbk, "
                                     "gb18030 or auto",
                                     0),
              0u)
        << badEncoding.sErr;

    std::string sGood = WriteInput("good.txt", "Fine. Done.");
    Result missing = Run("'" + m_sDir + "/missing.txt' '" + sGood + "' '" + m_sDir + "'");
    EXPECT_EQ(missing.nStatus, 1);
    EXPECT_EQ(missing.sOut, "Fine.\nDone.\n");
    EXPECT_NE(missing.sErr.find("missing.txt"), std::string::npos) << missing.sErr;
    EXPECT_NE(missing.sErr.find("cannot read '" + m_sDir + "'"), std::string::npos) << missing.sErr;
}

TEST_F(SplitToolTest, NullEndsEachSentenceAndKeepsItsLineBreaks) {
    ExpectOutputs({
        {"-z", "One\r\nTwo\nThree", Bytes("One\r\0Two\n\0Three\0")},
        {"--null", std::string("A. B\0C", 6), Bytes("A.\0B\0C\0")},
        {"-z -j 2 -b 1K", "x\n", Bytes("x\n\0")},
    });
}

TEST_F(SplitToolTest, TakesEncodingNamesInAnyCase) {
    // 你好。再见 in GBK, and the same in UTF-8.
    const std::string sGbk = "\xC4\xE3\xBA\xC3\xA1\xA3\xD4\xD9\xBC\xFB";
    const std::string sUtf8 = "\xE4\xBD\xA0\xE5\xA5\xBD\xE3\x80\x82\xE5\x86\x8D\xE8\xA7\x81";
    struct {
        const char* sArgs;
        const std::string& sInput;
    } const kCases[] = {
        {"-e GBK", sGbk},   {"-e cp936", sGbk}, {"--encoding=MS936", sGbk},
        {"-e UTF8", sUtf8}, {"-eutf-8", sUtf8}, {"-e U8", sUtf8},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.sArgs);
        Result r = Run(c.sArgs, c.sInput);
        EXPECT_EQ(r.nStatus, 0) << r.sErr;
        size_t nCut = c.sInput == sGbk ? 6 : 9;
        EXPECT_EQ(r.sOut, c.sInput.substr(0, nCut) + "\n" + c.sInput.substr(nCut) + "\n");
    }
}

TEST_F(SplitToolTest, PrintsTheOneVersion) {
    std::string sVersion = ReadWholeFile(std::string(VARNEL_SOURCE_DIR) + "/VERSION");
    sVersion = sVersion.substr(0, sVersion.find_first_of("\r\n"));
    ASSERT_FALSE(sVersion.empty());
    Result r = Run("--version");
    EXPECT_EQ(r.nStatus, 0);
    EXPECT_EQ(r.sOut, "varnel-split " + sVersion + "\n");
}

TEST_F(SplitToolTest, TakesTheSentenceOptions) {
    std::string sList = WriteInput("abbreviations.txt", "# names\nZq\n");
    ExpectOutputs({
        {"", "\xE4\xBD\xA0\xE5\xA5\xBD\xE3\x80\x82\xE2\x80\x9D\xE5\x86\x8D",  // 你好。”再
         "\xE4\xBD\xA0\xE5\xA5\xBD\xE3\x80\x82\n\xE2\x80\x9D\xE5\x86\x8D\n"},
        {"--attach-closers", "\xE4\xBD\xA0\xE5\xA5\xBD\xE3\x80\x82\xE2\x80\x9D\xE5\x86\x8D",
         "\xE4\xBD\xA0\xE5\xA5\xBD\xE3\x80\x82\xE2\x80\x9D\n\xE5\x86\x8D\n"},
        {"--reader", "I met Dr. Zq. Smith today. Bye", "I met Dr. Zq.\nSmith today.\nBye\n"},
        {"--abbreviations '" + sList + "'", "I met Dr. Zq. Smith today. Bye",
         "I met Dr. Zq. Smith today.\nBye\n"},
        {"--reader -j 2 -b 1K", "Wait?! \"Yes.\" Go", "Wait?!\n\"Yes.\"\nGo\n"},
    });
    Result missing = Run("--abbreviations '" + m_sDir + "/none.txt'");
    EXPECT_EQ(missing.nStatus, 2);
    EXPECT_NE(missing.sErr.find("none.txt"), std::string::npos) << missing.sErr;
    Result bad = Run("--abbreviations '" + WriteInput("bad.txt", "Dr\nx y\n") + "'");
    EXPECT_EQ(bad.nStatus, 2);
    EXPECT_NE(bad.sErr.find("bad.txt:2:"), std::string::npos) << bad.sErr;
}

// Hard-wrapped text: a single line break inside a paragraph is a blank and a
// blank line ends the sentence; a line prints a sentence's inner line breaks
// as one space, none between two CJK characters, while -z keeps the bytes and
// --offsets counts them.
TEST_F(SplitToolTest, ReadsWrappedText) {
    // 他说他今天\n不来了。用 Python\r\n写的\n\n第二段\n内容
    const std::string sUtf8 =
        "\xE4\xBB\x96\xE8\xAF\xB4\xE4\xBB\x96\xE4\xBB\x8A\xE5\xA4\xA9\n\xE4\xB8\x8D\xE6\x9D\xA5"
        "\xE4\xBA\x86\xE3\x80\x82\xE7\x94\xA8 Python\r\n\xE5\x86\x99\xE7\x9A\x84\n\n\xE7\xAC\xAC"
        "\xE4\xBA\x8C\xE6\xAE\xB5\n\xE5\x86\x85\xE5\xAE\xB9";
    const std::string sGbk =
        "\xCB\xFB\xCB\xB5\xCB\xFB\xBD\xF1\xCC\xEC\n\xB2\xBB\xC0\xB4\xC1\xCB\xA1\xA3\xD3\xC3 Python"
        "\r\n\xD0\xB4\xB5\xC4\n\n\xB5\xDA\xB6\xFE\xB6\xCE\n\xC4\xDA\xC8\xDD";
    // 他说他今天不来了。\n用 Python 写的\n第二段内容\n
    const std::string sUtf8Lines =
        "\xE4\xBB\x96\xE8\xAF\xB4\xE4\xBB\x96\xE4\xBB\x8A\xE5\xA4\xA9\xE4\xB8\x8D\xE6\x9D\xA5"
        "\xE4\xBA\x86\xE3\x80\x82\n\xE7\x94\xA8 Python \xE5\x86\x99\xE7\x9A\x84\n\xE7\xAC\xAC"
        "\xE4\xBA\x8C\xE6\xAE\xB5\xE5\x86\x85\xE5\xAE\xB9\n";
    const std::string sGbkLines =
        "\xCB\xFB\xCB\xB5\xCB\xFB\xBD\xF1\xCC\xEC\xB2\xBB\xC0\xB4\xC1\xCB\xA1\xA3\n\xD3\xC3 Python "
        "\xD0\xB4\xB5\xC4\n\xB5\xDA\xB6\xFE\xB6\xCE\xC4\xDA\xC8\xDD\n";
    ExpectOutputs({
        {"--wrapped", "The quick\r\nbrown fox. It\nran.\n \nNext\rline\n",
         "The quick brown fox.\nIt ran.\nNext line\n"},
        {"--wrapped", sUtf8, sUtf8Lines},
        {"--wrapped -e gbk", sGbk, sGbkLines},
        {"--wrapped -e gbk -j 2 -b 1K", sGbk, sGbkLines},
        {"--wrapped -z", "a\r\nb.\n\nc\nd", Bytes("a\r\nb.\0c\nd\0")},
        {"--wrapped --offsets", "The quick\nfox.\n\nNext", "0\t14\tThe quick fox.\n16\t20\tNext\n"},
        {"--reader", "The quick\nfox.", "The quick\nfox.\n"},
    });
}

// Only the real cause is told, once, whoever found it: the help, the
// version, the main thread, a worker's full output buffer.
TEST_F(SplitToolTest, FailsWhenTheOutputCannotBeWritten) {
    std::string sBig;
    while (sBig.size() < (10 << 20)) sBig += "Some. Text. \xE5\xA5\xBD\xE3\x80\x82\n";  // 好。
    std::string sBigFile = WriteInput("big.txt", sBig);
    for (const char* sArgs : {"", "--help", "--version", "-j 2", "-j 2 -b 4K", "-j 1 -b 4K"}) {
        SCOPED_TRACE(sArgs);
        bool bAnswer = *sArgs == '-' && sArgs[1] == '-';
        Result r =
            Run(std::string(sArgs) + (bAnswer ? "" : " '" + sBigFile + "'"), "", "/dev/full");
        EXPECT_EQ(r.nStatus, 1);
        EXPECT_EQ(r.sErr, "varnel-split: cannot write the output: No space left on device\n");
    }
}

TEST_F(SplitToolTest, DropsAByteOrderMarkInUtf8AndCountsIt) {
    const std::string kBom = "\xEF\xBB\xBF";
    std::string sTwo = WriteInput("two.txt", kBom + "Two. Three.");
    ExpectOutputs({
        // Before the mark was a wide character: the '.' ended nothing.
        {"", kBom + "Hello world. This is a test.\n", "Hello world.\nThis is a test.\n"},
        {"-e auto", kBom + "Hello world. This is a test.\n", "Hello world.\nThis is a test.\n"},
        {"--offsets", kBom + "Hi. Bye\n", "3\t6\tHi.\n7\t11\tBye\n"},
        {"-z --offsets", kBom + "Hi. Bye",
         std::string("3\t6\tHi.\0"
                     "7\t10\tBye\0",
                     17)},
        // At the start of each input, and only there.
        {"- '" + sTwo + "'", kBom + "One.", "One.\nTwo.\nThree.\n"},
        {"", "A. " + kBom + "B.", "A.\n" + kBom + "B.\n"},
        // A part of a mark is no mark; in GBK the bytes are text (and
        // BF 48 a character, so that the '.' ends nothing).
        {"", "\xEF\xBB", "\xEF\xBB\n"},
        {"-e gbk", kBom + "Hi. Bye", kBom + "Hi. Bye\n"},
    });
}

TEST_F(SplitToolTest, PrintsOffsetsBeforeEachSentence) {
    ExpectOutputs({
        // The end counts the sentence's own line break, which the line drops.
        {"--offsets", "One.\r\n  Two? Three\n", "0\t5\tOne.\n8\t12\tTwo?\n13\t19\tThree\n"},
        {"--offsets", std::string("A. B\0C", 6), "0\t2\tA.\n3\t4\tB\n5\t6\tC\n"},
        {"--offsets -z", "One.\nTwo",
         std::string("0\t5\tOne.\n\0"
                     "5\t8\tTwo\0",
                     18)},
        // 你好。再见 in GBK.
        {"--offsets -e gbk", "\xC4\xE3\xBA\xC3\xA1\xA3\xD4\xD9\xBC\xFB",
         "0\t6\t\xC4\xE3\xBA\xC3\xA1\xA3\n6\t10\t\xD4\xD9\xBC\xFB\n"},
    });
    // Each file counts from its own start.
    std::string sFirst = WriteInput("first.txt", "Aa. Bb."),
                sSecond = WriteInput("second.txt", "Cc.");
    Result two = Run("--offsets '" + sFirst + "' '" + sSecond + "'");
    EXPECT_EQ(two.sOut, "0\t3\tAa.\n4\t7\tBb.\n0\t3\tCc.\n");
}

// One warning a file that is not well-formed UTF-8, naming the file and
// the offset of its first bad byte; the output and the status stay as they
// were.
TEST_F(SplitToolTest, WarnsOfInputThatIsNotUtf8) {
    std::string sGbk = ReadWholeFile(kSamples + "zh-gbk.txt");
    std::string sBad = WriteInput("bad.txt", "Fine. \xE4\xBD\xA0\xC0\xAF. More. \xFF");
    std::string sGood = WriteInput("good.txt", "Fine.");
    Result r =
        Run("'" + kSamples + "zh-gbk.txt' '" + sGood + "' '" + sBad + "' - '" + sBad + "'", sGbk);
    EXPECT_EQ(r.nStatus, 0);
    EXPECT_EQ(r.sErr,
              "varnel-split: warning: '" + kSamples +
                  "zh-gbk.txt' is not well-formed UTF-8 (the first bad byte is at offset 0); if "
                  "it is GBK, use -e gbk\n"
                  "varnel-split: warning: '" +
                  sBad +
                  "' is not well-formed UTF-8 (the first bad byte is at offset 9); if it is GBK, "
                  "use -e gbk\n"
                  "varnel-split: warning: standard input is not well-formed UTF-8 (the first bad "
                  "byte is at offset 0); if it is GBK, use -e gbk\n"
                  "varnel-split: warning: '" +
                  sBad +
                  "' is not well-formed UTF-8 (the first bad byte is at offset 9); if it is GBK, "
                  "use -e gbk\n");
    Result plain = Run(
        "'" + kSamples + "zh-gbk.txt' '" + sGood + "' '" + sBad + "' - '" + sBad + "' 2>/dev/null",
        sGbk);
    EXPECT_TRUE(r.sOut == plain.sOut);
    EXPECT_EQ(Run("-e gbk '" + kSamples + "zh-gbk.txt'").sErr, "");
    EXPECT_EQ(Run("'" + kSamples + "zh-utf8.txt'").sErr, "");
}

// -e auto takes UTF-8 when an input's first 64 KiB are well-formed UTF-8, a
// character cut at that bound included, whatever the block size and jobs.
TEST_F(SplitToolTest, AutoJudgesEachInputByItsFirst64KiB) {
    Result gbk = Run("-e gbk '" + kSamples + "zh-gbk.txt'");
    Result utf8 = Run("'" + kSamples + "zh-utf8.txt'");
    Result en = Run("'" + kSamples + "en.txt'");
    // 你好。 in GBK, and in UTF-8 so that its character crosses the bound.
    const std::string kGbk = "\xC4\xE3\xBA\xC3\xA1\xA3";
    std::string sUtf8Head(65534, 'a');
    sUtf8Head += "\xE4\xBD\xA0\xE5\xA5\xBD\xE3\x80\x82";
    std::string sLateGbk = WriteInput("late.txt", sUtf8Head + kGbk);
    for (const char* sJobs : {"", "-j 2 -b 1K", "-b 4K"}) {
        SCOPED_TRACE(sJobs);
        std::string sArgs = std::string("-e auto ") + sJobs + " ";
        Result both = Run(sArgs + "'" + kSamples + "zh-gbk.txt' '" + kSamples + "zh-utf8.txt' '" +
                          kSamples + "en.txt'");
        EXPECT_EQ(both.nStatus, 0);
        EXPECT_TRUE(both.sOut == gbk.sOut + utf8.sOut + en.sOut);
        EXPECT_EQ(both.sErr, "");
        // UTF-8 as far as the bound: the GBK after it is told of.
        Result late = Run(sArgs + "'" + sLateGbk + "'");
        EXPECT_TRUE(late.sOut == sUtf8Head + "\n" + kGbk + "\n");
        EXPECT_NE(late.sErr.find("(the first bad byte is at offset 65543)"), std::string::npos)
            << late.sErr;
        // From standard input too.
        EXPECT_TRUE(Run(sArgs, ReadWholeFile(kSamples + "zh-gbk.txt")).sOut == gbk.sOut);
    }
}

// GB18030 is split as GBK: a four-byte sequence (first and third bytes 81 to
// FE, second and fourth 30 to 39) pairs up as two characters, so that it
// never looks like an end mark nor takes one in.
TEST_F(SplitToolTest, SplitsGb18030AsGbk) {
    const std::string kMarks[] = {"\xA1\xA3", "\xA3\xA1", "\xA3\xBF", "?"};  // 。！？ and '?'
    std::string sInput;
    for (unsigned char c1 : {0x81, 0xA1, 0xA3, 0xFE}) {
        for (unsigned char c3 : {0x81, 0xA1, 0xA3, 0xBF}) {
            for (const std::string& sMark : kMarks) {
                // 𠀀 is 95 32 82 36; the sequences here need not be assigned.
                std::string sFour = {static_cast<char>(c1), '\x39', static_cast<char>(c3), '\x30'};
                sInput += sFour + sMark + sFour;
            }
        }
    }
    Result r = Run("-e gb18030", sInput);
    EXPECT_EQ(r.nStatus, 0) << r.sErr;
    // Every mark ends a sentence; what follows it starts the next.
    size_t nLines = static_cast<size_t>(std::count(r.sOut.begin(), r.sOut.end(), '\n'));
    EXPECT_EQ(nLines, 4u * 4u * 4u + 1u);
    std::string sJoined;
    for (char c : r.sOut)
        if (c != '\n') sJoined += c;
    EXPECT_EQ(sJoined, sInput);
    EXPECT_EQ(r.sOut, Run("-e GB18030 -j 2 -b 1K", sInput).sOut);
}

}  // namespace
