#include "Closers.h"

namespace varnel_host {

namespace {

// The last sentence made waits for the next of the splitter's, whose closers
// may move onto it.
class ClosersPass final : public OptionsPass {
  public:
    explicit ClosersPass(int nEncode) : m_nEncode(nEncode) {}

    void Start(const char* p, size_t, SpanSink& out, uint64_t nBase) override {
        m_p = p;
        m_pOut = &out;
        m_nBase = nBase;
        m_bWaiting = false;
    }

    void Add(const Span* pSpans, size_t nSpans, size_t) override {
        for (size_t i = 0; i < nSpans; ++i) AddOne(pSpans[i]);
    }

    void Finish(size_t) override {
        if (m_bWaiting) Give(m_waiting);
        m_bWaiting = false;
    }

  private:
    void AddOne(Span span) {
        // A sentence that lost everything to the closers ended at a line end
        // or the end of the text, so nothing moves onto it.
        size_t nRun =
            m_bWaiting && m_waiting.nEnd == m_prev.nEnd
                ? MovedCloserRun(m_p, EndOfSentence(m_p, m_prev.nStart, m_prev.nEnd, m_nEncode),
                                 m_prev, span, m_nEncode)
                : 0;
        m_prev = span;
        if (nRun) {
            m_waiting.nEnd += nRun;
            span.nStart = SkipSpaces(m_p, span.nStart + nRun, span.nEnd);
            if (span.nStart == span.nEnd) return;
        }
        if (m_bWaiting) Give(m_waiting);
        m_waiting = span;
        m_bWaiting = true;
    }

    void Give(const Span& span) {
        m_pOut->Add(
            {static_cast<size_t>(span.nStart + m_nBase), static_cast<size_t>(span.nEnd + m_nBase)});
    }

    int m_nEncode;
    const char* m_p = nullptr;
    SpanSink* m_pOut = nullptr;
    uint64_t m_nBase = 0;
    Span m_prev = {0, 0};     // the splitter's sentence before, as the splitter gave it
    Span m_waiting = {0, 0};  // the last sentence made, not given yet
    bool m_bWaiting = false;
};

}  // namespace

std::unique_ptr<OptionsPass> MakeClosersPass(int nEncode) {
    return std::make_unique<ClosersPass>(nEncode);
}

}  // namespace varnel_host
