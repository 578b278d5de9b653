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

using varnel_host::SentenceOptions;
using varnel_host::Span;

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
    std::vector<Span> vWhole = WholeSpans(sText, nEncode, options, varnel::BestSimdLevel());
    CheckPieces(sText, vWhole, nEncode, options.Reads());
    auto block = [nBlock] { return nBlock; };
    Streamed run = StreamSpans(sText, nEncode, options, block);
    Check(run.spans.size() == vWhole.size() &&
              std::equal(vWhole.begin(), vWhole.end(), run.spans.begin()),
          "the stream gives the whole's sentences, whatever the block size");
    size_t nPlain = StreamSpans(sText, nEncode, SentenceOptions(), block).nMaxHeld;
    size_t nSlack = 2 * (varnel_host::kMaxJoinedSentence + varnel_host::ReaderLookAhead()) + nBlock;
    Check(run.nMaxHeld <= nPlain + nSlack, "the options hold little more than without");
    return 0;
}
