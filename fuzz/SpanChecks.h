// Checks on the spans of a text that every span fuzz program makes.
#ifndef VARNEL_FUZZ_SPANCHECKS_H
#define VARNEL_FUZZ_SPANCHECKS_H

#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "SpanSplitter.h"

// Whitespace between sentences: what the library skips, NULs that end texts,
// and in the reader mode the ideographic space.
inline bool IsGap(const std::string& s, size_t& i, int nEncode, bool bReader) {
    char c = s[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0') {
        ++i;
        return true;
    }
    const char* sSpace = nEncode == 1 ? "\xE3\x80\x80" : "\xA1\xA1";
    size_t nLen = strlen(sSpace);
    if (!bReader || s.compare(i, nLen, sSpace) != 0) return false;
    i += nLen;
    return true;
}

inline void CheckPieces(const std::string& sText, const std::vector<varnel_host::Span>& vSpans,
                        int nEncode, bool bReader) {
    size_t nPos = 0;
    for (const varnel_host::Span& span : vSpans) {
        Check(span.nStart < span.nEnd && span.nEnd <= sText.size(), "a sentence lies in the text");
        Check(span.nStart >= nPos, "the sentences are in order");
        while (nPos < span.nStart)
            Check(IsGap(sText, nPos, nEncode, bReader), "only blanks between");
        Check(nPos == span.nStart, "a gap ends where a sentence starts");
        nPos = span.nEnd;
    }
    while (nPos < sText.size()) Check(IsGap(sText, nPos, nEncode, bReader), "only blanks after");
}

#endif
