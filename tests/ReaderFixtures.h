// The reader mode's cases of tests/data/reader-cases.txt: each in UTF-8 as
// written, and derived in GBK where GBK has every character of the case.
#ifndef VARNEL_TESTS_READERFIXTURES_H
#define VARNEL_TESTS_READERFIXTURES_H

#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <string>
#include <vector>

#include "OptionCases.h"

struct FixtureCase {
    std::string sName;  // with " utf8" or " gbk"
    int nEncode;
    // Set when the case's header ends in " [wrapped]"; that suffix is then cut from sName.
    bool bWrapped;
    std::string sText;
    Sentences expected;
};

// s in GBK; false when GBK lacks one of its characters.
inline bool ToGbk(const std::string& s, std::string& sGbk) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    // GBK never takes more bytes for a character than UTF-8 does, so twice the input plus one is
    // ample room.
    sGbk.assign(s.size() * 2 + 1, '\0');
    char* pIn = const_cast<char*>(s.data());
    char* pOut = &sGbk[0];
    size_t nIn = s.size(), nOut = sGbk.size();
    bool bOk = iconv(cd, &pIn, &nIn, &pOut, &nOut) != static_cast<size_t>(-1);
    iconv_close(cd);
    // nOut is the room left unused, so this keeps just the bytes written; on failure sGbk holds
    // what was converted before the failing character.
    sGbk.resize(sGbk.size() - nOut);
    return bOk;
}

// The line with \n, \r, \t and \\ read as what they stand for.
inline std::string Unescaped(const std::string& sLine) {
    std::string s;
    for (size_t i = 0; i < sLine.size(); ++i) {
        // A backslash at the very end of the line is kept as itself.
        if (sLine[i] != '\\' || i + 1 == sLine.size()) {
            s += sLine[i];
            continue;
        }
        char c = sLine[++i];
        s += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return s;
}

inline std::vector<FixtureCase> ReaderFixtures() {
    std::ifstream in(std::string(VARNEL_SOURCE_DIR) + "/tests/data/reader-cases.txt");
    std::vector<FixtureCase> vCases;
    FixtureCase c;
    bool bText = false;
    // Pushes the finished case in UTF-8 and, when its text and every expected sentence convert, a
    // GBK copy; an empty name means no header has been read yet.
    auto add = [&] {
        if (c.sName.empty()) return;
        FixtureCase gbk = c;
        bool bGbk = ToGbk(c.sText, gbk.sText);
        for (std::string& s : gbk.expected) bGbk = bGbk && ToGbk(std::string(s), s);
        c.sName += " utf8";
        vCases.push_back(c);
        if (!bGbk) return;
        gbk.sName += " gbk";
        gbk.nEncode = kGbk;
        vCases.push_back(gbk);
    };
    for (std::string sLine; std::getline(in, sLine);) {
        if (sLine.empty() || sLine[0] == '#') continue;
        // A line "= name" opens a case and the next plain line is its text; a "| " line is always
        // an expected sentence, even right after the header.
        if (sLine.rfind("= ", 0) == 0) {
            add();
            const std::string kWrapped = " [wrapped]";
            c = {sLine.substr(2), kUtf8, false, "", {}};
            if (c.sName.size() > kWrapped.size() &&
                c.sName.compare(c.sName.size() - kWrapped.size(), kWrapped.size(), kWrapped) == 0) {
                c.sName.resize(c.sName.size() - kWrapped.size());
                c.bWrapped = true;
            }
            bText = true;
        } else if (sLine.rfind("| ", 0) == 0) {
            c.expected.push_back(Unescaped(sLine.substr(2)));
        } else if (bText) {
            c.sText = Unescaped(sLine);
            bText = false;
        } else {
            ADD_FAILURE() << "a line out of place in reader-cases.txt: " << sLine;
        }
    }
    // The last case has no header after it to flush it.
    add();
    // A missing or unreadable file yields no cases, which this catches.
    EXPECT_GT(vCases.size(), 100u) << "reader-cases.txt read";
    return vCases;
}

inline SentenceOptions ReaderFor(const FixtureCase& c) {
    // Only bWrapped comes from the case; everything else is the reader mode's default.
    SentenceOptions options = Reader();
    options.bWrapped = c.bWrapped;
    return options;
}

#endif
