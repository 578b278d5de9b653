// The span splitter on whatever the fuzzer finds. The first byte picks the
// encoding (bit 0) and the option (bits 1-2: none, closers, reader,
// wrapped); the next two seed the block sizes of the stream; the rest, NULs
// and all, is the text, held in a buffer of exactly its size with no
// terminator. Checked on every input: the spans are in order, inside the
// text and not empty, and what lies between them is blanks and NULs only
// (and ideographic spaces in the reader mode), so that the spans with the
// skipped bytes give the text back; without an option they are the
// library's sentences of each NUL-separated piece, at every level of the
// scanner that runs here; and the stream, fed in blocks of random sizes,
// gives the spans of the whole.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ScanRules.h"
#include "SpanChecks.h"
#include "Sentences.h"
#include "SpanSplitter.h"

namespace {

using varnel_host::SentenceOptions;
using varnel_host::Span;
using Spans = std::vector<Span>;

Spans SplitWhole(const char* p, size_t n, int nEncode, const SentenceOptions& options,
                 varnel::SimdLevel level) {
    varnel_host::SpanSplitter splitter(nEncode, options);
    splitter.UseSimdLevel(level);
    varnel_host::SpanBuffer buffer;
    splitter.Split(p, n, buffer);
    return Spans(buffer.Data(), buffer.Data() + buffer.Size());
}

// The library's sentences of each NUL-separated piece, as spans of the text.
Spans LibrarySpans(const std::string& sText, int nEncode) {
    static CSentences splitter;
    Spans spans;
    for (size_t nPos = 0; nPos <= sText.size();) {
        const char* sPiece = sText.c_str() + nPos;
        size_t nEnd = nPos;
        for (const char* s = splitter.GetSentence(sPiece, nEncode); *s;
             s = splitter.GetSentence(nullptr, nEncode)) {
            while (sText[nEnd] != '\0' && varnel::IsBlank(static_cast<unsigned char>(sText[nEnd])))
                ++nEnd;
            spans.push_back({nEnd, nEnd + strlen(s)});
            nEnd += strlen(s);
        }
        nPos += strlen(sPiece) + 1;
    }
    return spans;
}

Spans Stream(const std::string& sText, int nEncode, const SentenceOptions& options,
             unsigned nSeed) {
    varnel_host::SpanSplitter splitter(nEncode, options);
    varnel_host::SpanBuffer buffer;
    std::mt19937 rng(nSeed);
    Spans spans;
    std::string sHeld;
    for (size_t nPos = 0;;) {
        size_t nTake = std::min<size_t>(1 + rng() % 64, sText.size() - nPos);
        sHeld.append(sText, nPos, nTake);
        nPos += nTake;
        bool bFinal = nPos == sText.size();
        std::unique_ptr<char[]> p(new char[sHeld.size()]);
        memcpy(p.get(), sHeld.data(), sHeld.size());
        buffer.Clear();
        size_t nUsed = splitter.Feed(p.get(), sHeld.size(), bFinal, buffer);
        spans.insert(spans.end(), buffer.Data(), buffer.Data() + buffer.Size());
        sHeld.erase(0, nUsed);
        if (bFinal) return spans;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    InputReader in(pData, nSize);
    uint8_t nControl = in.TakeByte();
    unsigned nSeed = in.TakeUint16();
    const std::string sText = in.TakeRest();
    int nEncode = nControl & 1;
    SentenceOptions options;
    options.bAttachClosers = (nControl >> 1 & 3) == 1;
    options.bReader = (nControl >> 1 & 3) == 2;
    options.bWrapped = (nControl >> 1 & 3) == 3;

    std::unique_ptr<char[]> p(new char[sText.size()]);
    memcpy(p.get(), sText.data(), sText.size());
    Spans whole = SplitWhole(p.get(), sText.size(), nEncode, options, varnel::BestSimdLevel());
    CheckPieces(sText, whole, nEncode, options.Reads());
    if (!options.Any()) {
        Check(whole == LibrarySpans(sText, nEncode), "the library's sentences");
        for (varnel::SimdLevel level :
             {varnel::SimdLevel::kScalar, varnel::SimdLevel::kWord, varnel::SimdLevel::kSse2,
              varnel::SimdLevel::kAvx2, varnel::SimdLevel::kAvx512})
            if (level == varnel::SimdLevel::kScalar || varnel::SimdLevelRuns(level))
                Check(SplitWhole(p.get(), sText.size(), nEncode, options, level) == whole,
                      "every level of the scanner gives the same spans");
    }
    Check(Stream(sText, nEncode, options, nSeed) == whole, "the stream gives the whole's spans");
    return 0;
}
