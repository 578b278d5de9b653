// The encodings that the hosts accept, and their judgements on a file's bytes.
#include "Encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Utf8Check.h"

namespace {

using varnel_host::Encoding;

TEST(Encoding, NamesFoldCaseAndSeparators) {
    struct Case {
        const char* sName;
        int nEncode;
    } cases[] = {
        {"utf-8", 1},    {"UTF-8", 1},   {"utf8", 1},    {"Utf_8", 1},    {"u8", 1},
        {"cp65001", 1},  {"gbk", 0},     {"GBK", 0},     {"cp936", 0},    {"CP936", 0},
        {"936", 0},      {"ms936", 0},   {"gb18030", 0}, {"GB-18030", 0}, {"", -1},
        {"latin-1", -1}, {"gb2312", -1}, {"utf-16", -1}, {"gbk2", -1},    {"auto", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sName);
        EXPECT_EQ(varnel_host::EncodeFromName(c.sName), c.nEncode);
    }
    EXPECT_EQ(varnel_host::EncodeFromName(nullptr), -1);
    Encoding encoding = Encoding::kUtf8;
    EXPECT_FALSE(varnel_host::EncodingFromName("auto", false, encoding));
    ASSERT_TRUE(varnel_host::EncodingFromName("Auto", true, encoding));
    EXPECT_EQ(encoding, Encoding::kAuto);
    ASSERT_TRUE(varnel_host::EncodingFromName("gb18030_2000", false, encoding));
    EXPECT_STREQ(varnel_host::CodecName(encoding), "gb18030");
    EXPECT_EQ(varnel_host::SplitSwitch(encoding), 0);
}

TEST(Encoding, CanonicalNames) {
    EXPECT_STREQ(varnel_host::EncodingName(1), "utf-8");
    EXPECT_STREQ(varnel_host::EncodingName(0), "gbk");
    EXPECT_STREQ(varnel_host::EncodingName(7), "gbk");  // any value other than 1 is GBK
}

// Where Python's UTF-8 decoder finds the first bad sequence.
TEST(Encoding, FindsUtf8ThatIsNotWellFormedAsPythonDoes) {
    struct Case {
        const char* sName;
        std::string sBytes;
        size_t nFinal, nGoingOn;  // with bFinal, and without
    } const kCases[] = {
        {"ASCII", "plain text, long enough for words", 33, 33},
        {"Chinese", "\xE4\xBD\xA0\xE5\xA5\xBD", 6, 6},
        {"four bytes", "a\xF0\x9F\x98\x80", 5, 5},
        {"a bad continuation", "a\xE4\xB8x", 1, 1},
        {"an overlong two", "ab\xC0\x80", 2, 2},
        {"an overlong three", "\xE0\x80\x80", 0, 0},
        {"a surrogate", "\xED\xA0\x80", 0, 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"five bytes", "\xF8\x88\x80\x80\x80", 0, 0},
        {"a stray continuation", "abcdefgh\x80", 8, 8},
        {"cut short", "abc\xE4\xB8", 3, 5},
        {"GBK", "\xC4\xE3\xBA\xC3", 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.sName);
        EXPECT_EQ(varnel_host::FirstBadUtf8(c.sBytes.data(), c.sBytes.size(), true), c.nFinal);
        EXPECT_EQ(varnel_host::FirstBadUtf8(c.sBytes.data(), c.sBytes.size(), false), c.nGoingOn);
    }
}

// Where the first sequence starts that is not well formed, found by decoding
// each sequence's code point and checking it against the ranges of Unicode;
// a sequence cut short by the end counts as well formed, unless bFinal, when
// some ending would make it so.
size_t ReferenceFirstBad(const std::vector<char>& vBytes, bool bFinal) {
    const size_t n = vBytes.size();
    for (size_t i = 0; i < n;) {
        unsigned c = static_cast<unsigned char>(vBytes[i]);
        size_t nLen;
        uint32_t nPoint, nMin;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            nLen = 2, nPoint = c & 0x1F, nMin = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            nLen = 3, nPoint = c & 0x0F, nMin = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            nLen = 4, nPoint = c & 0x07, nMin = 0x10000;
        } else {
            return i;
        }
        size_t k = 1;
        for (; k < nLen && i + k < n; ++k) {
            unsigned b = static_cast<unsigned char>(vBytes[i + k]);
            if ((b & 0xC0) != 0x80) return i;
            nPoint = nPoint << 6 | (b & 0x3F);
        }
        // The code points the bytes so far can still become.
        unsigned nLeft = 6 * static_cast<unsigned>(nLen - k);
        uint32_t nLow = nPoint << nLeft, nHigh = nLow | ((uint32_t(1) << nLeft) - 1);
        if (nLow < nMin) nLow = nMin;
        if (nHigh > 0x10FFFF) nHigh = 0x10FFFF;
        bool bSurrogatesOnly = nLow >= 0xD800 && nHigh <= 0xDFFF;
        if (nLow > nHigh || bSurrogatesOnly) return i;
        if (k < nLen) return bFinal ? i : n;
        i += nLen;
    }
    return n;
}

// The check that goes 64 bytes at a time against the reference, with the
// sequences at every distance from the vectors' bounds, after runs of ASCII
// as long as a round or more, and cut at every length.
TEST(Encoding, FindsBadUtf8AsTheReferenceDoesAtEveryPlace) {
    static const char* const kPieces[] = {
        "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEE\x80\x80", "\xEF\xBF\xBF",
        "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF", "\xE4\xBD\xA0",  // 你
        // Not well formed: overlong, surrogate, too large, five bytes, stray
        // bytes, a lead without its continuation.
        "\xC0\x80", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF",
        "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xF8\x88\x80\x80\x80", "\xFF", "\x80", "\xBF",
        "\xE4", "\xE4\xBD", "\xF0\x9F", "\xC3"};
    std::mt19937 rng(4321);
    std::uniform_int_distribution<size_t> pickPiece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> ascii(0, 90), percent(0, 99);
    size_t nWellFormed[3] = {};  // not checked by vectors, checked to the end, stopped early
    for (int nText = 0; nText < 2000; ++nText) {
        std::string sText;
        // Mostly well formed, so that the first error lies anywhere.
        int nBadShare = percent(rng) / 10;
        while (sText.size() < 250) {
            size_t nPiece = pickPiece(rng);
            if (nPiece >= 9 && percent(rng) >= nBadShare) continue;
            sText += std::string(static_cast<size_t>(ascii(rng)), 'a') + kPieces[nPiece];
        }
        for (size_t n = 0; n <= sText.size(); ++n) {
            std::vector<char> vBytes(sText.begin(), sText.begin() + static_cast<long>(n));
            for (bool bFinal : {true, false}) {
                ASSERT_EQ(varnel_host::FirstBadUtf8(vBytes.data(), n, bFinal),
                          ReferenceFirstBad(vBytes, bFinal))
                    << "text " << nText << " cut at " << n << (bFinal ? " final" : "");
            }
            // The vector check, where there is one, leaves little of
            // well-formed text to the byte-by-byte check.
            using varnel_host::kUtf8Unchecked;
            if (n < kUtf8Unchecked || ReferenceFirstBad(vBytes, true) < n) continue;
            size_t nChecked = varnel_host::Utf8CheckedPrefix(vBytes.data(), n);
            ++nWellFormed[nChecked == 0 ? 0 : nChecked + kUtf8Unchecked > n ? 1 : 2];
        }
    }
    EXPECT_EQ(nWellFormed[2], 0);
    EXPECT_TRUE(nWellFormed[0] == 0 || nWellFormed[1] == 0) << "checked sometimes, sometimes not";
}

TEST(Encoding, DetectsFromTheFirstBytes) {
    const std::string kNi = "\xE4\xBD\xA0";  // 你 in UTF-8
    std::string sUtf8;
    while (sUtf8.size() < varnel_host::kDetectBytes + 100) sUtf8 += kNi;
    EXPECT_EQ(varnel_host::DetectEncoding(sUtf8.data(), sUtf8.size()), Encoding::kUtf8);
    // A character cut by the bound is well formed; one cut by the file's end is not.
    std::string sCut = sUtf8.substr(0, varnel_host::kDetectBytes + 1);
    ASSERT_NE(varnel_host::kDetectBytes % 3, 0u);
    EXPECT_EQ(varnel_host::DetectEncoding(sCut.data(), sCut.size()), Encoding::kUtf8);
    EXPECT_EQ(varnel_host::DetectEncoding("ab\xE4\xBD", 4), Encoding::kGbk);
    // GBK after the bound is not looked at.
    std::string sLate = sUtf8 + "\xC4\xE3";
    EXPECT_EQ(varnel_host::DetectEncoding(sLate.data(), sLate.size()), Encoding::kUtf8);
    EXPECT_EQ(varnel_host::DetectEncoding("\xC4\xE3\xBA\xC3", 4), Encoding::kGbk);
    EXPECT_EQ(varnel_host::DetectEncoding("", 0), Encoding::kUtf8);
}

TEST(Encoding, FindsAByteOrderMark) {
    EXPECT_EQ(varnel_host::Utf8BomLength("\xEF\xBB\xBFHi", 5), 3u);
    EXPECT_EQ(varnel_host::Utf8BomLength("\xEF\xBB", 2), 0u);
    EXPECT_EQ(varnel_host::Utf8BomLength("Hi\xEF\xBB\xBF", 5), 0u);
}

TEST(Encoding, TellsTheStartOfAByteOrderMarkFromOtherBytes) {
    struct Case {
        const char* p;
        size_t n;
        bool bMay;
    } const kCases[] = {
        {"", 0, true},   {"\xEF", 1, true},  {"\xEF\xBB", 2, true},      {"\xEF\x41", 2, false},
        {"H", 1, false}, {"\xBB", 1, false}, {"\xEF\xBB\xBF", 3, false},  // whole: Utf8BomLength's
                                                                          // business
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.p, c.n)));
        EXPECT_EQ(varnel_host::MayStartUtf8Bom(c.p, c.n), c.bMay);
    }
}

}  // namespace
