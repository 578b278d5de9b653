// The shared library's outside surface, read from the built file.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Commands.h"

namespace {

// The symbols a shared object defines for others: name -> nm's type letter.
std::map<std::string, char> Exported(const char* sLibrary) {
    // `nm -D` lists the dynamic symbol table, and `--defined-only` drops the symbols the library
    // only takes from others. The path is put in single quotes for the shell.
    std::string sOut = CommandOutput(std::string("nm -D --defined-only '") + sLibrary + "'");
    EXPECT_FALSE(sOut.empty());
    std::map<std::string, char> exported;
    size_t nPos = 0;
    while (nPos < sOut.size()) {
        size_t nEnd = sOut.find('\n', nPos);
        std::string sLine = sOut.substr(nPos, nEnd - nPos);
        // When no line feed is left, the rest of the output is taken as the last line and the loop
        // ends.
        nPos = nEnd == std::string::npos ? sOut.size() : nEnd + 1;
        // The name follows the last space and nm's type letter sits just before that space, so
        // "0000000000001139 T VN_Init" gives VN_Init -> 'T'. A line with no space, or with too
        // little before the space to hold a letter, is skipped.
        size_t nName = sLine.rfind(' ');
        if (nName == std::string::npos || nName < 2) continue;
        exported[sLine.substr(nName + 1)] = sLine[nName - 1];
    }
    return exported;
}

TEST(SymbolsTest, ExportsExactlyTheInterface) {
    const std::map<std::string, char> kExpected = {
        {"VN_Init", 'T'},        {"VN_Exit", 'T'},
        {"VN_GetSentence", 'T'}, {"VN_GetLastErrorMsg", 'T'},
        {"g_pSentence", 'B'},
    };
    // Comparing the whole map fails on a missing symbol, on an extra one and on a wrong type
    // letter alike.
    EXPECT_EQ(Exported(VARNEL_LIBRARY_PATH), kExpected);
}

TEST(SymbolsTest, TheSpanLibraryExportsItsOwnFunctionsOnly) {
    const std::map<std::string, char> kExpected = {
        {"VNS_OptionsNew", 'T'},
        {"VNS_OptionsFree", 'T'},
        {"VNS_OptionsAddAbbreviation", 'T'},
        {"VNS_OptionsLoadAbbreviations", 'T'},
        {"VNS_SplitterNew", 'T'},
        {"VNS_SplitterFree", 'T'},
        {"VNS_Split", 'T'},
        {"VNS_Feed", 'T'},
        {"VNS_StreamOffset", 'T'},
        {"VNS_Reset", 'T'},
        {"VNS_LastCut", 'T'},
        {"VNS_StatusText", 'T'},
        {"VNS_Version", 'T'},
    };
    EXPECT_EQ(Exported(VARNEL_SPANS_LIBRARY_PATH), kExpected);
}

TEST(SymbolsTest, RecordsNoSoname) {
    std::string sOut = CommandOutput(std::string("readelf -d '") + VARNEL_LIBRARY_PATH + "'");
    // NEEDED is checked first so that empty or failed readelf output cannot pass the check that
    // SONAME is absent.
    ASSERT_NE(sOut.find("NEEDED"), std::string::npos) << sOut;
    EXPECT_EQ(sOut.find("SONAME"), std::string::npos) << sOut;
}

TEST(SymbolsTest, TheSpanLibraryRecordsItsInterfaceVersion) {
    std::string sOut = CommandOutput(std::string("readelf -d '") + VARNEL_SPANS_LIBRARY_PATH + "'");
    EXPECT_NE(sOut.find("Library soname: [libVarnelSpans.so.1]"), std::string::npos) << sOut;
}

}  // namespace
