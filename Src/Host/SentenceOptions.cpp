/*
 * Builds the options' pass and runs it over a whole text, and provides a sink that writes spans
 * straight into a vector. SpanVectorSink uses the vector's full capacity as room, hands out slots
 * by pointer, grows on demand, and trims the vector to the spans written when it is destroyed.
 * ApplySentenceOptions moves the library's spans aside and feeds them through the pass into the
 * emptied vector.
 */
#include "SentenceOptions.h"

#include "Abbreviations.h"
#include "Closers.h"
#include "Reader.h"

namespace varnel_host {

SpanVectorSink::SpanVectorSink(std::vector<Span>& v) : m_v(v) {
    // Opens all capacity as room; the destructor cuts off the unused tail.
    m_v.resize(m_v.capacity());
    m_pNext = m_v.data();
    m_pEnd = m_pNext + m_v.size();
}

SpanVectorSink::~SpanVectorSink() { m_v.resize(static_cast<size_t>(m_pNext - m_v.data())); }

void SpanVectorSink::Grow() {
    size_t nUsed = static_cast<size_t>(m_pNext - m_v.data());
    // For example 10 slots become 64 and 64 become 128; nUsed is kept as a count because resize
    // may move the data.
    m_v.resize(m_v.size() < 32 ? 64 : 2 * m_v.size());
    m_pNext = m_v.data() + nUsed;
    m_pEnd = m_v.data() + m_v.size();
}

std::unique_ptr<OptionsPass> MakeOptionsPass(int nEncode, const SentenceOptions& options,
                                             varnel::SimdLevel level) {
    if (options.Reads()) {
        const Abbreviations* pAbbreviations = options.pAbbreviations;
        return MakeReaderPass(nEncode, pAbbreviations ? *pAbbreviations : Abbreviations::BuiltIn(),
                              options.bWrapped, level);
    }
    return options.bAttachClosers ? MakeClosersPass(nEncode) : nullptr;
}

void ApplySentenceOptions(const char* p, size_t n, int nEncode, const SentenceOptions& options,
                          std::vector<Span>& vSpans, varnel::SimdLevel level) {
    std::unique_ptr<OptionsPass> pPass = MakeOptionsPass(nEncode, options, level);
    if (!pPass) return;
    std::vector<Span> vLibrary;
    // The pass reads the library's spans from vLibrary while writing its own into vSpans, so the
    // two must not share storage.
    vLibrary.swap(vSpans);
    SpanVectorSink out(vSpans);
    // Text start 0 and base 0 make the output spans plain offsets into p.
    pPass->Start(p, 0, out, 0);
    pPass->Add(vLibrary.data(), vLibrary.size(), n);
    pPass->Finish(n);
}

size_t SentenceOptionsLookAhead(const SentenceOptions& options) {
    if (options.Reads()) return ReaderLookAhead();
    // Whether a closer follows a boundary: the longest closer, three bytes.
    return options.bAttachClosers ? 3 : 0;
}

}  // namespace varnel_host
