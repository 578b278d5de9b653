/*
 * A splitter fills a BatchSink's batch of 8192 spans, and each time the batch fills, Grow hands it
 * to Consume, taking the GIL back first when SetGil has recorded that it was released. Finish
 * passes on the last, partial batch. CharacterSpanSink instead converts each byte span to
 * character offsets and adds it to another sink. ArraySink appends raw span bytes to array('Q').
 */
#include "Sinks.h"

namespace varnel_python {

// ArraySink copies the raw bytes of the spans into array('Q'), so a Span must be exactly two
// 8-byte items, start then end.
static_assert(sizeof(Span) == 2 * sizeof(unsigned long long), "spans go out as pairs of 'Q'");

BatchSink::BatchSink() {
    m_pNext = m_aBatch;
    m_pEnd = m_aBatch + kBatch;
}

// The batch is emptied before any throw, so a failed batch is never handed on a second time.
void BatchSink::HandOn() {
    bool bOk = Consume(m_aBatch, static_cast<size_t>(m_pNext - m_aBatch));
    m_pNext = m_aBatch;
    if (!bOk) throw PythonError();
}

// Held takes the GIL back only when it was given up; its destructor gives it up again even when
// HandOn throws.
void BatchSink::Grow() {
    GilRelease::Held held(m_pGil);
    HandOn();
}

void BatchSink::Finish() { HandOn(); }

CharacterSpanSink::CharacterSpanSink(const char* p, varnel_host::Encoding encoding, SpanSink& out)
    : m_counter(p, encoding), m_out(out) {
    m_pNext = m_aBatch;
    m_pEnd = m_aBatch + kBatch;
}

void CharacterSpanSink::Grow() {
    for (const Span* p = m_aBatch; p < m_pNext; ++p) {
        size_t nStart = m_counter.At(p->nStart);
        m_out.Add(Span{nStart, m_counter.At(p->nEnd)});
    }
    m_pNext = m_aBatch;
}

void CharacterSpanSink::Finish() { Grow(); }

// A read-only memoryview wraps the batch without a copy, and frombytes copies it into the array.
// An empty batch, which Finish may pass, is skipped.
bool ArraySink::Consume(const Span* p, size_t n) {
    if (n == 0) return true;
    PyObject* pView =
        PyMemoryView_FromMemory(reinterpret_cast<char*>(const_cast<Span*>(p)),
                                static_cast<Py_ssize_t>(n * sizeof(Span)), PyBUF_READ);
    PyObject* pDone = pView ? PyObject_CallMethod(m_pArray, "frombytes", "O", pView) : nullptr;
    Py_XDECREF(pView);
    Py_XDECREF(pDone);
    return pDone != nullptr;
}

}  // namespace varnel_python
