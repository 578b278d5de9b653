// Where the splitters' spans go in the extension: in batches that stay in
// the caches, on to Python objects (the sentences, or the array of spans)
// made with the GIL held, while the splitter itself runs without it.
#ifndef VARNEL_PYTHON_SINKS_H
#define VARNEL_PYTHON_SINKS_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "CharacterSpans.h"
#include "SpanSplitter.h"

namespace varnel_python {

using varnel_host::Span;
using varnel_host::SpanSink;

// Thrown through a splitter when Python work failed; the Python error is set.
struct PythonError {};

// The GIL given up for a stretch of native work (or kept, for short work),
// and taken back for moments of Python work inside it.
class GilRelease {
  public:
    explicit GilRelease(bool bRelease) : m_pState(bRelease ? PyEval_SaveThread() : nullptr) {}
    ~GilRelease() {
        if (m_pState) PyEval_RestoreThread(m_pState);
    }
    GilRelease(const GilRelease&) = delete;
    GilRelease& operator=(const GilRelease&) = delete;

    // Holds the GIL for the life of the object.
    class Held {
      public:
        explicit Held(GilRelease* pRelease) : m_pRelease(pRelease) {
            if (m_pRelease && m_pRelease->m_pState) PyEval_RestoreThread(m_pRelease->m_pState);
        }
        ~Held() {
            if (m_pRelease && m_pRelease->m_pState) m_pRelease->m_pState = PyEval_SaveThread();
        }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

      private:
        GilRelease* m_pRelease;
    };

  private:
    PyThreadState* m_pState;
};

// A sink that hands its spans on a batch at a time to Consume, with the GIL
// held. Finish hands on the last batch. A batch is 128 KiB, well inside the
// second-level cache and large enough that what Python costs a batch is
// spread thin: make sinks on the heap (MakeSink), not on a thread's stack.
class BatchSink : public SpanSink {
  public:
    // Where the GIL was given up while the sink is filled; null when it is held.
    void SetGil(GilRelease* pGil) { m_pGil = pGil; }

    // Hands on what is left, with the GIL held; throws PythonError.
    void Finish();

  protected:
    BatchSink();
    ~BatchSink() = default;

    // Takes the spans p[0..n), with the GIL held; false with an error set.
    virtual bool Consume(const Span* p, size_t n) = 0;

  private:
    void Grow() override;
    void HandOn();

    static constexpr size_t kBatch = 8192;
    Span m_aBatch[kBatch];
    GilRelease* m_pGil = nullptr;
};

// A sink of type T made on the heap; null, with MemoryError set, when memory
// runs out.
template <class T, class... Args>
std::unique_ptr<T> MakeSink(Args&&... args) {
    std::unique_ptr<T> pSink(new (std::nothrow) T(std::forward<Args>(args)...));
    if (!pSink) PyErr_NoMemory();
    return pSink;
}

// Spans at byte offsets into a text, handed on to another sink at character
// offsets of the decoded text. Needs no GIL of its own.
class CharacterSpanSink final : public SpanSink {
  public:
    CharacterSpanSink(const char* p, varnel_host::Encoding encoding, SpanSink& out);

    // Hands on what is left.
    void Finish();

  private:
    void Grow() override;

    static constexpr size_t kBatch = 256;
    Span m_aBatch[kBatch];
    CharacterCounter m_counter;
    SpanSink& m_out;
};

// The spans as array('Q') of start and end in turn, built a batch at a time.
class ArraySink final : public BatchSink {
  public:
    // pArray: an empty array('Q'), borrowed.
    explicit ArraySink(PyObject* pArray) : m_pArray(pArray) {}

  private:
    bool Consume(const Span* p, size_t n) override;

    PyObject* m_pArray;
};

}  // namespace varnel_python

#endif
