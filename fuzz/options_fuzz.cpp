// The span splitter with the sentence options. The first byte picks the
// encoding (bit 0) and the options (bit 1 closers, bit 2 reader, bit 3
// wrapped), the next two the size of the blocks a stream is fed in; the rest
// is the text. Checked on every input: the sentences lie in order inside the
// text, none empty, with only whitespace (and NULs, and ideographic spaces in
// the reader mode) between them, so that the pieces in order give the text
// back; streamed block by block they are the whole's; and what the caller of
// the stream holds stays within a bound of what it holds without options.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "SpanChecks.h"
#include "Reader.h"
#include "SpanSplitter.h"

namespace {

using varnel_host::SentenceOptions;
using varnel_host::Span;
using varnel_host::SpanBuffer;
using varnel_host::SpanSplitter;

std::vector<Span> Whole(const std::string& sText, int nEncode, const SentenceOptions& options) {
    std::unique_ptr<char[]> p(new char[sText.size() + 1]);
    memcpy(p.get(), sText.data(), sText.size());
    SpanSplitter splitter(nEncode, options);
    SpanBuffer spans;
    splitter.Split(p.get(), sText.size(), spans);
    return std::vector<Span>(spans.Data(), spans.Data() + spans.Size());
}

struct Streamed {
    std::vector<Span> spans;
    size_t nMaxHeld = 0;
};

// The stream fed nBlock bytes at a time, as a host feeds it; the held bytes
// in a buffer of their exact size.
Streamed Stream(const std::string& sText, int nEncode, const SentenceOptions& options,
                size_t nBlock) {
    SpanSplitter splitter(nEncode, options);
    SpanBuffer spans;
    Streamed run;
    std::string sHeld;
    for (size_t nPos = 0;;) {
        size_t nTake = std::min(nBlock, sText.size() - nPos);
        sHeld.append(sText, nPos, nTake);
        nPos += nTake;
        bool bFinal = nPos == sText.size();
        run.nMaxHeld = std::max(run.nMaxHeld, sHeld.size());
        std::unique_ptr<char[]> p(new char[sHeld.size() + 1]);
        memcpy(p.get(), sHeld.data(), sHeld.size());
        spans.Clear();
        size_t nUsed = splitter.Feed(p.get(), sHeld.size(), bFinal, spans);
        run.spans.insert(run.spans.end(), spans.Data(), spans.Data() + spans.Size());
        sHeld.erase(0, nUsed);
        if (bFinal) return run;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    InputReader input(pData, nSize);
    uint8_t nFlags = input.TakeByte();
    size_t nBlock = 1 + input.TakeUint16() % 4096;
    const std::string sText = input.TakeRest();
    int nEncode = nFlags & 1;
    SentenceOptions options;
    options.bAttachClosers = nFlags & 2;
    options.bReader = nFlags & 4;
    options.bWrapped = nFlags & 8;
    std::vector<Span> vWhole = Whole(sText, nEncode, options);
    CheckPieces(sText, vWhole, nEncode, options.Reads());
    Streamed run = Stream(sText, nEncode, options, nBlock);
    Check(run.spans.size() == vWhole.size() &&
              std::equal(vWhole.begin(), vWhole.end(), run.spans.begin()),
          "the stream gives the whole's sentences, whatever the block size");
    size_t nPlain = Stream(sText, nEncode, SentenceOptions(), nBlock).nMaxHeld;
    size_t nSlack = 2 * (varnel_host::kMaxJoinedSentence + varnel_host::ReaderLookAhead()) + nBlock;
    Check(run.nMaxHeld <= nPlain + nSlack, "the options hold little more than without");
    return 0;
}
