// What the span fuzz programs share: the splitter run on a text whole and as
// a stream, and the checks on the spans it gives.
#ifndef VARNEL_FUZZ_SPANCHECKS_H
#define VARNEL_FUZZ_SPANCHECKS_H

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "SpanSplitter.h"

// The spans of the text split whole, held in a buffer of exactly its size.
inline std::vector<varnel_host::Span> WholeSpans(const std::string& sText, int nEncode,
                                                 const varnel_host::SentenceOptions& options,
                                                 varnel::SimdLevel level) {
    std::unique_ptr<char[]> p(new char[sText.size()]);
    memcpy(p.get(), sText.data(), sText.size());
    varnel_host::SpanSplitter splitter(nEncode, options);
    splitter.UseSimdLevel(level);
    varnel_host::SpanBuffer spans;
    splitter.Split(p.get(), sText.size(), spans);
    return std::vector<varnel_host::Span>(spans.Data(), spans.Data() + spans.Size());
}

struct Streamed {
    std::vector<varnel_host::Span> spans;
    size_t nMaxHeld = 0;  // the most bytes the caller held for the stream
};

// The stream fed as a host feeds it, nextBlock() bytes at a time, the bytes
// held between calls in a buffer of their exact size.
template <class NextBlock>
Streamed StreamSpans(const std::string& sText, int nEncode,
                     const varnel_host::SentenceOptions& options, NextBlock&& nextBlock) {
    varnel_host::SpanSplitter splitter(nEncode, options);
    varnel_host::SpanBuffer spans;
    Streamed run;
    std::string sHeld;
    for (size_t nPos = 0;;) {
        size_t nTake = std::min<size_t>(nextBlock(), sText.size() - nPos);
        sHeld.append(sText, nPos, nTake);
        nPos += nTake;
        bool bFinal = nPos == sText.size();
        run.nMaxHeld = std::max(run.nMaxHeld, sHeld.size());
        std::unique_ptr<char[]> p(new char[sHeld.size()]);
        memcpy(p.get(), sHeld.data(), sHeld.size());
        spans.Clear();
        size_t nUsed = splitter.Feed(p.get(), sHeld.size(), bFinal, spans);
        run.spans.insert(run.spans.end(), spans.Data(), spans.Data() + spans.Size());
        sHeld.erase(0, nUsed);
        if (bFinal) return run;
    }
}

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
