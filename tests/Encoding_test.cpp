// The encodings that the hosts accept, and their judgements on a file's bytes.
#include "Encoding.h"

#include <gtest/gtest.h>

#include <string>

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
