// What varnel-split must print for an input, found with the library's
// splitter and the options.
#ifndef VARNEL_TESTS_SPLITOUTPUT_H
#define VARNEL_TESTS_SPLITOUTPUT_H

#include <string>

#include "SentenceOptions.h"
#include "SplitTexts.h"
#include "WrappedLines.h"

// Each NUL-separated piece of sInput split whole, the options applied to its
// sentences, one sentence a line, a sentence's own final CR or LF dropped and,
// in wrapped text, its inner line breaks joined; with bOffsets each line
// starts with the sentence's "START<TAB>END<TAB>".
inline std::string ExpectedOutput(const std::string& sInput, int nEncode,
                                  const varnel_host::SentenceOptions& options = {},
                                  bool bOffsets = false) {
    std::string sOut;
    for (const varnel_host::Span& span : LibrarySpans(sInput, nEncode, options)) {
        std::string sLine = sInput.substr(span.nStart, span.nEnd - span.nStart);
        if (!sLine.empty() && (sLine.back() == '\n' || sLine.back() == '\r')) sLine.pop_back();
        if (options.bWrapped)
            sLine.resize(
                varnel_host::JoinWrappedLines(sLine.data(), sLine.size(), nEncode, &sLine[0]));
        if (bOffsets) sOut += std::to_string(span.nStart) + "\t" + std::to_string(span.nEnd) + "\t";
        sOut += sLine + "\n";
    }
    return sOut;
}

#endif
