// The one-line form of a wrapped sentence, in UTF-8 and GBK.
#include "WrappedLines.h"

#include <gtest/gtest.h>

#include <string>

#include "ReaderFixtures.h"

namespace {

std::string Joined(const std::string& s, int nEncode) {
    std::string sOut(s.size(), '\0');
    sOut.resize(varnel_host::JoinWrappedLines(s.data(), s.size(), nEncode, &sOut[0]));
    // In place gives the same.
    std::string sInPlace = s;
    sInPlace.resize(
        varnel_host::JoinWrappedLines(sInPlace.data(), sInPlace.size(), nEncode, &sInPlace[0]));
    EXPECT_EQ(sInPlace, sOut);
    return sOut;
}

TEST(WrappedLines, JoinsTheLines) {
    struct Case {
        const char* sText;     // UTF-8
        const char* sLine;     // its line in UTF-8
        const char* sGbkLine;  // in GBK, where it differs: every two-byte character is CJK there
    } const kCases[] = {
        {"The quick\nbrown fox", "The quick brown fox", nullptr},
        {"The quick\r\nbrown\rfox", "The quick brown fox", nullptr},
        {"他说他今天\n不来了。", "他说他今天不来了。", nullptr},
        {"他说“好”\n“走”", "他说“好” “走”", "他说“好”“走”"},  // ” “ lie below U+2E80
        {"用 Python\n写的", "用 Python 写的", nullptr},
        {"写的\nPython 程序", "写的 Python 程序", nullptr},
        {"第一行。\r\n第二行\n", "第一行。第二行\n", nullptr},  // its own line break stays
        {"no break", "no break", nullptr},
        {"", "", nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.sText);
        EXPECT_EQ(Joined(c.sText, kUtf8), c.sLine);
        std::string sGbk, sGbkLine;
        ASSERT_TRUE(ToGbk(c.sText, sGbk) && ToGbk(c.sGbkLine ? c.sGbkLine : c.sLine, sGbkLine));
        EXPECT_EQ(Joined(sGbk, kGbk), sGbkLine);
    }
}

}  // namespace
