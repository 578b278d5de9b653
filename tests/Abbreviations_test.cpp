/*
 * Checks the abbreviation lists that sentence splitting consults. Lookups in the built-in list are
 * compared with fixed cases and with the data file it is compiled from. Loaded files are checked
 * for what they add: comment and blank lines skipped, blanks and CR trimmed, a final dot dropped,
 * a kind after a tab. Bad files must leave the list unchanged and report the path and line, with a
 * long line cut short. A last case runs the reader mode with and without a loaded list, in both
 * encodings.
 */
#include "Abbreviations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Commands.h"
#include "OptionCases.h"

using varnel_host::Abbreviations;

namespace {

// Find takes a pointer and a length, so this helper passes the string's size rather than relying
// on a terminating NUL.
Abbreviations::Kind Find(const Abbreviations& abbreviations, const std::string& sWord) {
    return abbreviations.Find(sWord.data(), sWord.size());
}

TEST(Abbreviations, BuiltIn) {
    struct Case {
        const char* sWord;  // without its final '.'
        Abbreviations::Kind kind;
    };
    // A word is looked up without its final dot, so "Dr." with the dot is expected to miss, as are
    // the empty word and the over-long one.
    const Case kCases[] = {
        {"Dr", Abbreviations::kTitle},
        {"Mrs", Abbreviations::kTitle},
        {"e.g", Abbreviations::kTitle},
        {"approx", Abbreviations::kTitle},
        {"Approx", Abbreviations::kTitle},  // listed small, found capitalised
        {"etc", Abbreviations::kMayEnd},
        {"Etc", Abbreviations::kMayEnd},
        {"Inc", Abbreviations::kMayEnd},
        {"inc", Abbreviations::kNone},  // listed capitalised only
        {"No", Abbreviations::kMayEnd},
        {"no", Abbreviations::kNone},
        {"Jan", Abbreviations::kMayEnd},
        {"May", Abbreviations::kNone},
        {"DR", Abbreviations::kNone},
        {"the", Abbreviations::kNone},
        {"", Abbreviations::kNone},
        {"Dr.", Abbreviations::kNone},
        {"Abcdefghijklmnopqrstuvwxyzabcdefgh", Abbreviations::kNone},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.sWord);
        EXPECT_EQ(Find(Abbreviations::BuiltIn(), c.sWord), c.kind);
    }
}

class AbbreviationFile : public testing::Test {
  protected:
    // Binary mode writes "\r\n" untouched, so the loader itself must strip the CR; each call
    // overwrites the same path.
    std::string Write(const std::string& sContent) {
        std::string sPath = dir_.path() + "/abbreviations.txt";
        std::ofstream(sPath, std::ios::binary) << sContent;
        return sPath;
    }
    TempDir dir_;
};

TEST_F(AbbreviationFile, AddsItsWords) {
    Abbreviations abbreviations;
    std::string sError;
    // The "# units" line and the blank line add nothing, "Eq." loses its dot, "  Ph.D.  \r" is
    // trimmed, and lowercase "abbr" is found capitalised.
    ASSERT_TRUE(
        abbreviations.Load(Write("# units\n\nEq.\n  Ph.D.  \r\nabbr\nDr\n").c_str(), sError))
        << sError;
    EXPECT_EQ(Find(abbreviations, "Eq"), Abbreviations::kMayEnd);
    EXPECT_EQ(Find(abbreviations, "Ph.D"), Abbreviations::kMayEnd);
    EXPECT_EQ(Find(abbreviations, "Abbr"), Abbreviations::kMayEnd);
    EXPECT_EQ(Find(abbreviations, "Dr"), Abbreviations::kTitle);  // the built-in kind stays
    EXPECT_EQ(Find(abbreviations, "units"), Abbreviations::kNone);
    // Loading changes only this object, never the shared built-in list.
    EXPECT_EQ(Find(Abbreviations::BuiltIn(), "Eq"), Abbreviations::kNone);
}

// A bad file adds nothing and says where it is at fault.
TEST_F(AbbreviationFile, Errors) {
    struct Case {
        const char* sContent;
        const char* sError;  // after the file's name
    };
    // Each expected message is matched as a prefix after the path; a tab is shown escaped as \x09,
    // and a kind word other than title or may-end, or two kinds, makes the line invalid.
    const Case kCases[] = {
        {"Zz\nnot one\n", ":2: \"not one\" is no abbreviation"},
        {"Zz\n\na..b\n", ":3: \"a..b\" is no abbreviation"},
        {".x", ":1: \".x\" is no abbreviation"},
        {"Zz\nx1.", ":2: \"x1.\" is no abbreviation"},
        {"Zz\n.\n", ":2: \".\" is no abbreviation"},
        {"Zz\nAbcdefghijklmnopqrstuvwxyzabcdef\n",
         ":2: \"Abcdefghijklmnopqrstuvwxyzabcdef\" is no"},
        {"Zz\n<NUL>\n", ":2: a NUL byte"},
        {"Zz\nYy\tnone\n", ":2: \"Yy\\x09none\" is no abbreviation"},
        {"Zz\nYy\ttitle\tmay-end\n", ":2: \"Yy\\x09title\\x09may-end\" is no"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.sError);
        std::string sContent = c.sContent;
        // A C string literal would stop at an embedded NUL, so a placeholder is swapped for the
        // real byte here.
        if (size_t nAt = sContent.find("<NUL>"); nAt != std::string::npos)
            sContent.replace(nAt, 5, 1, '\0');
        std::string sPath = Write(sContent), sError;
        Abbreviations abbreviations;
        EXPECT_FALSE(abbreviations.Load(sPath.c_str(), sError));
        EXPECT_EQ(sError.rfind(sPath + c.sError, 0), 0u) << sError;
        // "Zz" on the first line is valid, yet a failed load must leave it out: a bad file adds
        // nothing at all.
        EXPECT_EQ(Find(abbreviations, "Zz"), Abbreviations::kNone);
    }
    Abbreviations abbreviations;
    std::string sError;
    // A missing path and a directory both fail with the path followed by the system's error text.
    EXPECT_FALSE(abbreviations.Load((dir_.path() + "/missing").c_str(), sError));
    EXPECT_EQ(sError, dir_.path() + "/missing: No such file or directory");
    EXPECT_FALSE(abbreviations.Load(dir_.path().c_str(), sError));
    EXPECT_EQ(sError, dir_.path() + ": Is a directory");
}

TEST_F(AbbreviationFile, TakesAKindAfterATab) {
    Abbreviations abbreviations;
    std::string sError;
    // Blanks around the tab are trimmed ("  Wq. \t title " gives kTitle), and a '#' line is
    // skipped even when it holds a tab and a kind.
    ASSERT_TRUE(abbreviations.Load(
        Write("Zq\ttitle\nYq.\tmay-end\r\nXq\n  Wq. \t title \n# Vq\ttitle\n").c_str(), sError))
        << sError;
    EXPECT_EQ(Find(abbreviations, "Zq"), Abbreviations::kTitle);
    EXPECT_EQ(Find(abbreviations, "Yq"), Abbreviations::kMayEnd);
    EXPECT_EQ(Find(abbreviations, "Xq"), Abbreviations::kMayEnd);  // a word alone
    EXPECT_EQ(Find(abbreviations, "Wq"), Abbreviations::kTitle);
    EXPECT_EQ(Find(abbreviations, "Vq"), Abbreviations::kNone);
}

// A bad line is shown cut short, its control bytes escaped: a line of any
// length makes a message of a few lines.
TEST_F(AbbreviationFile, ShowsABadLineCutShort) {
    // 200 << 10 is 204800 bytes of 'w', far longer than the shown part.
    std::string sLine = "bad\x1B[2J\x01" + std::string(200 << 10, 'w');
    std::string sPath = Write("Zz\n" + sLine + "\n"), sError;
    Abbreviations abbreviations;
    EXPECT_FALSE(abbreviations.Load(sPath.c_str(), sError));
    // The shown part is the line's first 60 bytes, each control byte counting once before it is
    // escaped, then "...".
    std::string sShown = "bad\\x1B[2J\\x01" + std::string(60 - 8, 'w') + "...";  // 8 bytes, then 52
    EXPECT_EQ(sError.rfind(sPath + ":2: \"" + sShown + "\" is no abbreviation", 0), 0u) << sError;
    EXPECT_LT(sError.size(), sPath.size() + 300);
    EXPECT_EQ(sError.find('\x1B'), std::string::npos);
}

// The built-in list, compiled in from its data file, holds every word of it.
TEST(Abbreviations, BuiltInListIsTheDataFile) {
    // Every non-comment line of the data file is a word, a tab and a kind; any kind but "title" is
    // taken as may-end.
    std::ifstream in(std::string(VARNEL_SOURCE_DIR) + "/Src/Host/data/abbreviations.txt");
    size_t nWords = 0;
    for (std::string sLine; std::getline(in, sLine);) {
        if (sLine.empty() || sLine[0] == '#') continue;
        size_t nTab = sLine.find('\t');
        ASSERT_NE(nTab, std::string::npos) << sLine;
        Abbreviations::Kind kind =
            sLine.substr(nTab + 1) == "title" ? Abbreviations::kTitle : Abbreviations::kMayEnd;
        EXPECT_EQ(Find(Abbreviations::BuiltIn(), sLine.substr(0, nTab)), kind) << sLine;
        ++nWords;
    }
    // If the file failed to open, the loop reads no words and this count check fails.
    EXPECT_GT(nWords, 70u);
}

// The reader mode takes the words of a file beside its own.
TEST_F(AbbreviationFile, ReaderUsesThem) {
    Abbreviations abbreviations;
    std::string sError;
    ASSERT_TRUE(abbreviations.Load(Write("Eq\n").c_str(), sError)) << sError;
    SentenceOptions options = Reader();
    const std::string sText = "See Eq. Seven here. He said so.";
    for (int nEncode : {kUtf8, kGbk}) {
        // The fresh Reader() carries no loaded list, so on both passes "Eq." still ends a sentence
        // here.
        EXPECT_EQ(Apply(sText, nEncode, Reader()),
                  (Sentences{"See Eq.", "Seven here.", "He said so."}));
        options.pAbbreviations = &abbreviations;
        // With the list attached, "Eq." is a may-end abbreviation and the capital after it does
        // not start a new sentence.
        EXPECT_EQ(Apply(sText, nEncode, options),
                  (Sentences{"See Eq. Seven here.", "He said so."}));
    }
}

}  // namespace
