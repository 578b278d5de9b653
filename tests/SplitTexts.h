// Texts for the tests that hold a splitter to another: the sample corpora,
// random texts weighted towards the bytes that matter, texts that make
// cutting a stream hard; and the library's own sentences of a text as spans.
#ifndef VARNEL_TESTS_SPLITTEXTS_H
#define VARNEL_TESTS_SPLITTEXTS_H

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "SentenceOptions.h"
#include "Sentences.h"
#include "SplitCases.h"

inline std::string ReadSample(const char* sName) {
    std::ifstream in(std::string(VARNEL_SOURCE_DIR) + "/samples/" + sName, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Random texts weighted towards the bytes that matter: marks and their
// pieces, high bytes, CR/LF, '.', blanks, truncated sequences, with runs of
// plain letters or Chinese characters in between of varying length, so that
// sentences run over several blocks.
inline std::string RandomText(std::mt19937& rng) {
    static const char* const kPieces[] = {"\xA1\xA3",
                                          "\xA3\xA1",
                                          "\xA3\xBF",
                                          "\xA3\xA3",
                                          "\xA3",
                                          "\xA1",
                                          "\xBF",  // GBK marks, pieces
                                          "\xE3\x80\x82",
                                          "\xEF\xBC\x81",
                                          "\xEF\xBC\x9F",
                                          "\xE3\x80",
                                          "\xEF\xBC",  // UTF-8 marks, pieces
                                          "\xE3",
                                          "\xEF",
                                          "\x80",
                                          "\x82",
                                          "\xC3",
                                          "\xF0\x9F",
                                          "\xF8",
                                          "\xFC",
                                          "\xFF",
                                          ".",
                                          ". ",
                                          ".\t",
                                          "?",
                                          "!",
                                          "\r",
                                          "\n",
                                          "\r\n",
                                          " ",
                                          "\t",
                                          "a",
                                          "3",
                                          ";",
                                          "\xD6\xD0",      // 中 in GBK
                                          "\xE4\xB8\xAD",  // 中 in UTF-8
                                          "\xF0\x9F\x98\x80",
                                          "\xC3\xA9"};
    static const char* const kFillers[] = {"abcdefgh", "\xD6\xD0\xCE\xC4",  // 中文 in GBK
                                           "\xE4\xB8\xAD\xE6\x96\x87"};     // 中文 in UTF-8
    std::uniform_int_distribution<size_t> pickPiece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<size_t> pickFiller(0, std::size(kFillers) - 1);
    std::uniform_int_distribution<int> pieces(0, 40), fillerLen(0, 90), percent(0, 99),
        high(0x80, 0xFF);
    int nFillerShare = percent(rng);
    std::string sText;
    for (int k = pieces(rng); k > 0; --k) {
        int nDraw = percent(rng);
        if (nDraw < nFillerShare / 2) {
            std::string sFiller = kFillers[pickFiller(rng)];
            for (int n = fillerLen(rng); n > 0; n -= static_cast<int>(sFiller.size()))
                sText += sFiller;
        } else if (nDraw < nFillerShare / 2 + 10) {
            sText += static_cast<char>(high(rng));
        } else {
            sText += kPieces[pickPiece(rng)];
        }
    }
    return sText;
}

// Texts that make cutting a stream hard: line feeds that a character takes,
// marks right at the ends of reads, '.' before a blank or not, long lines,
// blank runs, NULs, closers and quotes for the options.
inline std::string TrickyText(int nEncode, size_t nSize, unsigned nSeed) {
    static const char* const kUtf8Pieces[] = {
        "Hi. ",
        "a.b",
        "\xE4\n",
        "\xE4"
        "a\n",
        "\xE3\x80\x82",
        "\xEF\xBC\x81",
        "?",
        "!",
        "\r\n",
        "\n",
        "x",
        "  ",
        "\xF8"
        "abc\n",
        ".",
        " ",
        "\xC3",
        "\t",
        "\xFC"
        "abcd\n",
        "\xE2\x80\x9D",  // ”
        "\xE2\x80\x9C",  // “
        "\"",
        "(",
        ")",
        "Dr. ",
        " e.g. ",
        "Yes! and",
    };
    static const char* const kGbkPieces[] = {
        "Hi. ",     "a.b",   "\xB0\n", "x\xB0\xB0\n", "\xA1\xA3", "\xA3\xA1",
        "\xA3\xBF", "?",     "!",      "\r\n",        "\n",       "x",
        "  ",       "\xB0?", ".",      " ",           "\xA1",     "\xB0\xA1",
        "\xA1\xB1",  // ”
        "\xA1\xB0",  // “
        "\"",       "(",     ")",      "Dr. ",        " e.g. ",   "Yes! and",
    };
    std::mt19937 rng(nSeed);
    std::string sText;
    while (sText.size() < nSize) {
        unsigned n = rng() % 100;
        if (n == 0) {
            sText += '\0';
        } else if (n < 3) {
            sText += std::string(rng() % 300, n == 1 ? ' ' : 'w');
        } else if (nEncode == kUtf8) {
            sText += kUtf8Pieces[n % std::size(kUtf8Pieces)];
        } else {
            sText += kGbkPieces[n % std::size(kGbkPieces)];
        }
    }
    return sText;
}

// The library's sentences of sText, each NUL-separated piece split whole as a
// text of its own by CSentences, as spans of sText: the library skips blanks
// in front of a sentence and returns the sentence's own bytes.
inline std::vector<varnel_host::Span> LibrarySpans(const std::string& sText, int nEncode) {
    CSentences splitter;
    std::vector<varnel_host::Span> vSpans;
    for (size_t nPos = 0; nPos <= sText.size();) {
        const char* sPiece = sText.c_str() + nPos;
        size_t nEnd = nPos;
        for (const char* s = splitter.GetSentence(sPiece, nEncode); *s;
             s = splitter.GetSentence(nullptr, nEncode)) {
            while (sText[nEnd] && strchr(" \t\r\n", sText[nEnd])) ++nEnd;
            vSpans.push_back({nEnd, nEnd + strlen(s)});
            nEnd += strlen(s);
        }
        nPos += strlen(sPiece) + 1;
    }
    return vSpans;
}

// The same with the options applied to each text's sentences, as the hosts
// applied them to the library's before the span splitter.
inline std::vector<varnel_host::Span> LibrarySpans(const std::string& sText, int nEncode,
                                                   const varnel_host::SentenceOptions& options) {
    std::vector<varnel_host::Span> vAll = LibrarySpans(sText, nEncode), vOut;
    size_t nTextStart = 0, i = 0;
    for (;;) {
        size_t nTextEnd = sText.find('\0', nTextStart);
        if (nTextEnd == std::string::npos) nTextEnd = sText.size();
        std::vector<varnel_host::Span> vText;
        for (; i < vAll.size() && vAll[i].nStart < nTextEnd; ++i)
            vText.push_back({vAll[i].nStart - nTextStart, vAll[i].nEnd - nTextStart});
        varnel_host::ApplySentenceOptions(sText.data() + nTextStart, nTextEnd - nTextStart, nEncode,
                                          options, vText);
        for (const varnel_host::Span& span : vText)
            vOut.push_back({span.nStart + nTextStart, span.nEnd + nTextStart});
        if (nTextEnd == sText.size()) return vOut;
        nTextStart = nTextEnd + 1;
    }
}

#endif
