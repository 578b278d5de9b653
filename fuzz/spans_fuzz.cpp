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

    Spans whole = WholeSpans(sText, nEncode, options, varnel::BestSimdLevel());
    CheckPieces(sText, whole, nEncode, options.Reads());
    if (!options.Any()) {
        Check(whole == LibrarySpans(sText, nEncode), "the library's sentences");
        for (varnel::SimdLevel level :
             {varnel::SimdLevel::kScalar, varnel::SimdLevel::kWord, varnel::SimdLevel::kSse2,
              varnel::SimdLevel::kAvx2, varnel::SimdLevel::kAvx512})
            if (level == varnel::SimdLevel::kScalar || varnel::SimdLevelRuns(level))
                Check(WholeSpans(sText, nEncode, options, level) == whole,
                      "every level of the scanner gives the same spans");
    }
    std::mt19937 rng(nSeed);
    auto block = [&rng] { return 1 + rng() % 64; };
    Check(StreamSpans(sText, nEncode, options, block).spans == whole,
          "the stream gives the whole's spans");
    return 0;
}
