// The span splitter: the sentences of a text as byte spans, read where the
// text lies, with the sentence options. It runs on the library's scanner,
// so with no option set its sentences are exactly VN_GetSentence's (the same
// cuts, the same blanks skipped in front of a sentence), without the copy of
// the text and the NUL written behind each sentence.
//
// A NUL ends a text: the bytes after it are split as a text of their own.
// Nothing is stripped: a byte-order mark at the start is the caller's.
//
// Each splitter is independent; there is no state shared between them, so
// any number of threads may split at once with one splitter each.
#ifndef VARNEL_HOST_SPANSPLITTER_H
#define VARNEL_HOST_SPANSPLITTER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Scanner.h"
#include "SentenceOptions.h"

namespace varnel_host {

// A sink with memory of its own, kept from one use to the next.
class SpanBuffer final : public SpanSink {
  public:
    SpanBuffer() = default;
    ~SpanBuffer();

    const Span* Data() const { return m_pData; }
    size_t Size() const { return static_cast<size_t>(m_pNext - m_pData); }
    void Clear() { m_pNext = m_pData; }

  private:
    void Grow() override;

    Span* m_pData = nullptr;
};

class SpanSplitter {
  public:
    // nEncode: VN_ENCODE_UTF8 (1) or any other value for GBK. The options are
    // copied; an abbreviation list they point to must outlive the splitter.
    SpanSplitter(int nEncode, const SentenceOptions& options);

    // Adds the sentences of the whole text p[0..n) to out, in order, as
    // offsets into p plus nBase. p needs no terminator; no byte at or past
    // p[n] is read and none is written. Throws std::bad_alloc when memory
    // runs out (out then holds the sentences before).
    void Split(const char* p, size_t n, SpanSink& out, uint64_t nBase = 0);

    // The streaming form. p[0..n) is what the previous call left unused
    // (its p[used..n)) followed by the bytes that came since; the first call
    // of a stream gets its first bytes. Adds to out the sentences that are
    // complete, as offsets from the start of the stream, and returns used:
    // the caller drops p[0..used) and keeps the rest for the next call. The
    // splitter keeps none of the caller's bytes between calls. bFinal: the
    // stream ends at n; every sentence is then given, used is n and the
    // next call starts a new stream at offset 0.
    //
    // The spans never depend on where the blocks were cut: they are those of
    // Split on the whole stream. The work is linear in the stream: used is 0
    // until a safe cut is known, and a stretch without one is split again
    // only once it has doubled, so a caller holds about twice the longest
    // stretch that cannot be cut (a sentence, or sentences that the options
    // join). Throws std::bad_alloc as Split does; the stream is then reset.
    size_t Feed(const char* p, size_t n, bool bFinal, SpanSink& out);

    // The length of p from which the next call splits a stretch without a
    // line cut again: a caller that has found none may read on to it before
    // calling, and so grows its buffer geometrically.
    size_t Wanted() const { return 2 * m_nSentenceAsked > 1 ? 2 * m_nSentenceAsked : 1; }

    // Where the next call's p starts in the stream.
    uint64_t StreamOffset() const { return m_nStreamBase; }

    // Forgets the stream: the next call of Feed starts a new one.
    void Reset();

    // The scanner's instruction set, for tests and benchmarks; by default the
    // best that the processor runs. The level must run (SimdLevelRuns).
    void UseSimdLevel(varnel::SimdLevel level);

  private:
    template <class OnSentence, class OnText>
    void ForEachLibrarySentence(const char* p, size_t n, size_t nAhead, OnSentence&& onSentence,
                                OnText&& onText);
    void SplitPlain(const char* p, size_t n, SpanSink& out, uint64_t nBase);
    void SplitWithOptions(const char* p, size_t n, SpanSink& out, uint64_t nBase);
    size_t FeedStretch(const char* p, size_t n, SpanSink& out);
    size_t LastPlainCut(const char* p, size_t n, SpanSink& out);
    size_t SplitOptions(const char* p, size_t n, SpanSink& out, uint64_t nBase, bool bFinal);
    size_t GiveFinal(const char* p, size_t nSegment, size_t nKnown, SpanSink& out, uint64_t nBase);
    void GiveAll(const char* p, size_t nSegment, size_t nEnd, SpanSink& out, uint64_t nBase);
    void ApplyOptions(const char* p, size_t nSegment, size_t nEnd);
    size_t Advance(size_t nUsed, size_t n);

    int m_nEncode;
    SentenceOptions m_options;
    size_t m_nLookAhead;
    varnel::ScanBlock m_block;             // the scanner's window; its pointers hold for one call
    std::unique_ptr<OptionsPass> m_pPass;  // with options
    // A stream without a line cut: the library's sentences that the options
    // have not made final yet, and what the options make of them.
    std::vector<Span> m_vLibrary;
    std::vector<Span> m_vFinal;

    uint64_t m_nStreamBase = 0;   // the stream offset of the next call's p[0]
    size_t m_nLineScanned = 0;    // bytes at p's start known to hold no line cut
    size_t m_nSentenceAsked = 0;  // bytes at p's start split without finding a cut
};

}  // namespace varnel_host

#endif
