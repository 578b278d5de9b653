#include "StopScan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "Punctuation.h"

namespace {

using varnel::SimdLevel;

// The levels of the scanner that this build has and the processor runs, and
// one beyond them that the stop search does not know.
std::vector<SimdLevel> Levels() {
    std::vector<SimdLevel> levels;
    for (SimdLevel level :
         {SimdLevel::kScalar, SimdLevel::kWord, SimdLevel::kSse2, SimdLevel::kAvx2})
        if (level == SimdLevel::kScalar || varnel::SimdLevelRuns(level)) levels.push_back(level);
    levels.push_back(static_cast<SimdLevel>(static_cast<int>(SimdLevel::kAvx2) + 1));
    return levels;
}

// The vector search against the one-byte-at-a-time reference, on random
// texts of the bytes that stop characters are made of, in buffers of their
// exact size so that a read past the end shows under the sanitizers.
TEST(StopScan, EqualsTheReference) {
    const unsigned char kBytes[] = {
        '.',  '"',  '(',  ')',  '[',  ']',  '{',  '}',  '\r', '\n', 'a',  ' ',  't',
        'u',  0x7B, 0x5B, 0x80, 0x81, 0x87, 0x88, 0x89, 0x8A, 0x94, 0x95, 0x96, 0x97,
        0x98, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0xA1, 0xA3, 0xA8, 0xA9, 0xAD, 0xAE, 0xB9,
        0xBB, 0xBC, 0xBD, 0xBF, 0xC0, 0xDB, 0xDD, 0xE2, 0xE3, 0xEF, 0xFB, 0xFD, 0xFE};
    std::mt19937 random(14);
    for (SimdLevel level : Levels()) {
        varnel_host::FindStopsWordsFunction find = varnel_host::StopScanAt(level);
        for (int nText = 0; nText < 200; ++nText) {
            size_t nSize = 1 + random() % 300;
            std::vector<char> text(nSize);
            for (char& c : text) c = static_cast<char>(kBytes[random() % sizeof kBytes]);
            for (int nEncode : {0, 1}) {
                for (size_t i = 0; i < nSize; i += 1 + random() % 7) {
                    uint64_t nAscii = 0, nExpectedAscii = 0, nStops = 0;
                    find(text.data(), i, nSize, nEncode, 1, &nStops, &nAscii);
                    uint64_t nExpected = varnel_host::FindStopsOneByOne(text.data(), i, 0, nSize,
                                                                        nEncode, nExpectedAscii);
                    ASSERT_EQ(nStops, nExpected)
                        << "level " << static_cast<int>(level) << " text " << nText << " at " << i;
                    ASSERT_EQ(nAscii, nExpectedAscii) << "text " << nText << " at " << i;
                }
            }
        }
    }
}

// Several blocks at once give what the reference gives for each, also the
// blocks that start at or past the end of the text, which hold no stop and
// read nothing (the buffers are of the texts' exact size).
TEST(StopScan, WordsEqualTheReference) {
    const char kUnit[] = "\xE2\x80\x9C(a.\xA1\xB0\n \xEF\xBC\x88]";  // “ （ and GBK “
    std::mt19937 random(16);
    for (size_t nSize : {1, 5, 63, 64, 65, 66, 67, 130, 255, 256, 257, 300}) {
        std::vector<char> text(nSize);
        for (char& c : text) c = kUnit[random() % (sizeof kUnit - 1)];
        for (int nEncode : {0, 1}) {
            for (size_t i = 0; i < nSize; i += 1 + random() % 5) {
                uint64_t anStops[4], anAscii[4];
                varnel_host::FindStopsWords(text.data(), i, nSize, nEncode, 4, anStops, anAscii);
                for (size_t w = 0; w < 4; ++w) {
                    uint64_t nExpectedAscii = 0;
                    uint64_t nExpected = varnel_host::FindStopsOneByOne(
                        text.data(), i + 64 * w, 0, nSize, nEncode, nExpectedAscii);
                    ASSERT_EQ(anStops[w], nExpected) << nSize << " at " << i << " block " << w;
                    ASSERT_EQ(anAscii[w], nExpectedAscii) << nSize << " at " << i << " block " << w;
                }
            }
        }
    }
}

// Every character of the rows that wide stops are in, and every ASCII byte,
// side by side: the search at each level against the reference, so that each
// half of each byte that the look-up tables classify is tried.
TEST(StopScan, EveryCharacterOfTheStopRowsEqualsTheReference) {
    std::string sUtf8, sGbk;
    for (int c = 1; c < 0x80; ++c) sUtf8 += static_cast<char>(c);
    sGbk = sUtf8;
    for (int c : {0xE2, 0xE3, 0xEF}) {
        for (int c1 = 0x80; c1 < 0xC0; ++c1) {
            for (int c2 = 0x80; c2 < 0xC0; ++c2) {
                sUtf8 += static_cast<char>(c);
                sUtf8 += static_cast<char>(c1);
                sUtf8 += static_cast<char>(c2);
            }
        }
    }
    for (int c = 0x81; c < 0xFF; ++c) {
        for (int c1 = 0x40; c1 < 0xFF; ++c1) {
            sGbk += static_cast<char>(c);
            sGbk += static_cast<char>(c1);
        }
    }
    for (SimdLevel level : Levels()) {
        varnel_host::FindStopsWordsFunction find = varnel_host::StopScanAt(level);
        for (int nEncode : {0, 1}) {
            const std::string& s = nEncode == 1 ? sUtf8 : sGbk;
            std::vector<char> text(s.begin(), s.end());
            size_t nSize = text.size(), nFound = 0;
            for (size_t i = 0; i < nSize; i += 4 * 64) {
                uint64_t anStops[4], anAscii[4];
                find(text.data(), i, nSize, nEncode, 4, anStops, anAscii);
                for (size_t w = 0; w < 4; ++w) {
                    uint64_t nAscii = 0;
                    uint64_t nExpected = varnel_host::FindStopsOneByOne(text.data(), i + 64 * w, 0,
                                                                        nSize, nEncode, nAscii);
                    ASSERT_EQ(anStops[w], nExpected)
                        << "level " << static_cast<int>(level) << " encode " << nEncode << " at "
                        << i + 64 * w;
                    nFound += static_cast<size_t>(__builtin_popcountll(nExpected));
                }
            }
            EXPECT_GT(nFound, 30u);
        }
    }
}

// Every character of the punctuation table that the reader mode must stop at
// is a stop: each pair mark, each closer but the apostrophe (read only behind
// an end mark), each end mark that the library does not cut at.
TEST(StopScan, EveryPairAndCloserOfTheTableIsAStop) {
    size_t nCount;
    const varnel_host::PunctuationEntry* pTable = varnel_host::PunctuationTable(nCount);
    size_t nChecked = 0;
    for (size_t k = 0; k < nCount; ++k) {
        const varnel_host::PunctuationEntry& entry = pTable[k];
        bool bStop = entry.nPair != 0 || (entry.nFlags & varnel_host::CharTables::kReaderOnly) ||
                     ((entry.nFlags & varnel_host::CharTables::kCloser) && entry.sUtf8[0] != '\'');
        if (!bStop) continue;
        for (int nEncode : {0, 1}) {
            const char* s = nEncode == 1 ? entry.sUtf8 : entry.sGbk;
            if (!s) continue;
            SCOPED_TRACE(s);
            EXPECT_TRUE(varnel_host::IsStopAt(s, 0, strlen(s), nEncode));
            ++nChecked;
        }
    }
    EXPECT_GT(nChecked, 60u);
}

// Every stop character of the reference, and none of its neighbours.
TEST(StopScan, Characters) {
    struct Case {
        const char* s;
        int nEncode;
        bool bStop;
    };
    const Case kCases[] = {
        {"\xE2\x80\x9C", 1, true},   // “
        {"\xE2\x80\x99", 1, true},   // ’
        {"\xE2\x80\x9A", 1, false},  // ‚
        {"\xE3\x80\x8A", 1, true},   // 《
        {"\xE3\x80\x82", 1, false},  // 。
        {"\xEF\xBC\x88", 1, true},   // （
        {"\xEF\xBC\x8C", 1, false},  // ，
        {"\xEF\xBC\xBD", 1, true},   // ］
        {"\xA1\xB0", 0, true},       // “
        {"\xA1\xA3", 0, false},      // 。
        {"\xA3\xA8", 0, true},       // （
        {"\xA3\xAC", 0, false},      // ，
        {"\xA3\xDB", 0, true},       // ［
        {"\xE2\x80\xB9", 1, true},   // ‹, found with “ ” by the halves of its bytes
        {"\xEF\xBD\x92", 1, false},  // ｒ
        {".", 0, true},
        {"?", 1, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.s);
        size_t n = strlen(c.s);
        EXPECT_EQ(varnel_host::IsStopAt(c.s, 0, n, c.nEncode), c.bStop);
    }
}

}  // namespace
