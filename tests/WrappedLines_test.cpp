// The one-line form of a wrapped sentence, in UTF-8 and GBK.
#include "WrappedLines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Punctuation.h"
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

// The one-line form character by character, as the header states it.
std::string ReferenceJoin(const std::string& s, int nEncode) {
    size_t nBody = s.size();
    while (nBody > 0 && varnel_host::IsLineEnd(s[nBody - 1])) --nBody;
    const char* pEnd = s.data() + nBody;
    auto isCjk = [&](size_t i) {
        size_t nLen = varnel_host::CharLength(&s[i], pEnd, nEncode);
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (nEncode != kUtf8) return nLen == 2;
        return nLen == 4 ||
               (nLen == 3 && (c > 0xE2 || (c == 0xE2 && (unsigned char)s[i + 1] >= 0xBA)));
    };
    std::string sOut;
    bool bCjkBefore = false;
    for (size_t i = 0; i < nBody;) {
        if (varnel_host::IsLineEnd(s[i])) {
            i += s[i] == '\r' && s[i + 1] == '\n' ? 2 : 1;
            if (!(bCjkBefore && isCjk(i))) sOut += ' ';
            continue;
        }
        size_t nLen = varnel_host::CharLength(&s[i], pEnd, nEncode);
        bCjkBefore = isCjk(i);
        sOut.append(s, i, nLen);
        i += nLen;
    }
    return sOut + s.substr(nBody);
}

// Random texts of the pieces that matter (line breaks, ASCII, CJK and other
// wide characters, lead bytes cut short) against the reference.
TEST(WrappedLines, JoinsAsTheReferenceDoes) {
    const char* const kPieces[] = {"\n",
                                   "\r",
                                   "\r\n",
                                   "a",
                                   " ",
                                   ".",
                                   "\xE4\xBD\xA0",  // 你
                                   "\xE2\x80\x9C",  // “ (below U+2E80)
                                   "\xE2\xBA\x80",  // ⺀ (U+2E80)
                                   "\xF0\x9F\x98\x80",
                                   "\xC3\xA9",
                                   "\xE4",
                                   "\xF0\x9F",
                                   "\xB0",
                                   "\xA1\xA3",
                                   "\x80"};
    std::mt19937 rng(2024);
    for (int nEncode : {kUtf8, kGbk}) {
        for (int nText = 0; nText < 20000; ++nText) {
            std::string s;
            for (int i = static_cast<int>(rng() % 12); i > 0; --i)
                s += kPieces[rng() % std::size(kPieces)];
            SCOPED_TRACE(testing::PrintToString(s) + (nEncode == kUtf8 ? " utf8" : " gbk"));
            ASSERT_EQ(Joined(s, nEncode), ReferenceJoin(s, nEncode));
        }
    }
}

}  // namespace
