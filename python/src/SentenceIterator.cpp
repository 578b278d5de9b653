/*
 * Holds one text's sentences for iter_split. NewSentenceIterator takes the text into an
 * IteratorState and splits all of it into a vector of spans through a SpanListSink, and only then
 * makes the Python object that owns that state. Next builds one sentence object per call from the
 * next span with Text::Sentence. Once the spans are used up it frees the state, so the text is
 * released before the iterator itself, and every later call ends the iteration again. Dealloc
 * frees whatever state is still left.
 */
#include "SentenceIterator.h"

#include <new>
#include <vector>

namespace varnel_python {

namespace {

// The spans of a text, kept for the iterator.
class SpanListSink final : public BatchSink {
  public:
    explicit SpanListSink(std::vector<Span>& vSpans) : m_vSpans(vSpans) {}

  private:
    // Turns std::bad_alloc into MemoryError and returns false, which BatchSink turns into a thrown
    // PythonError.
    bool Consume(const Span* p, size_t n) override {
        try {
            m_vSpans.insert(m_vSpans.end(), p, p + n);
            return true;
        } catch (const std::bad_alloc&) {
            PyErr_NoMemory();
            return false;
        }
    }

    std::vector<Span>& m_vSpans;
};

struct IteratorState {
    Text text;
    std::vector<Span> vSpans;
    size_t nNext = 0;
};

struct SentenceIterator {
    PyObject_HEAD IteratorState* pState;  // null once every sentence is out
};

void FreeState(SentenceIterator* pIterator) {
    delete pIterator->pState;
    pIterator->pState = nullptr;
}

// A type made by PyType_FromSpec is a heap type whose instances each hold a reference to it. So
// the type is read before tp_free releases the object, and its reference is dropped last.
void Dealloc(PyObject* pSelf) {
    PyTypeObject* pType = Py_TYPE(pSelf);
    FreeState(reinterpret_cast<SentenceIterator*>(pSelf));
    pType->tp_free(pSelf);
    Py_DECREF(pType);
}

// Returning null with no error set ends the iteration, both when the spans run out and on any call
// after the state is gone.
PyObject* Next(PyObject* pSelf) {
    SentenceIterator* pIterator = reinterpret_cast<SentenceIterator*>(pSelf);
    IteratorState* pState = pIterator->pState;
    if (!pState) return nullptr;
    if (pState->nNext == pState->vSpans.size()) {
        FreeState(pIterator);  // the text and its spans are let go as soon as they are used up
        return nullptr;
    }
    return pState->text.Sentence(pState->vSpans[pState->nNext++]);
}

PyType_Slot kSlots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(Dealloc)},
    {Py_tp_iter, reinterpret_cast<void*>(PyObject_SelfIter)},
    {Py_tp_iternext, reinterpret_cast<void*>(Next)},
    {Py_tp_doc, const_cast<char*>("The sentences of one text, in order.")},
    {0, nullptr},
};

// Made only by iter_split: an instance without its state must not exist.
PyType_Spec kSpec = {"varnel._varnel.SentenceIterator", sizeof(SentenceIterator), 0,
                     Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, kSlots};

}  // namespace

PyObject* CreateSentenceIteratorType() { return PyType_FromSpec(&kSpec); }

// The whole split runs before the Python object exists, so a failure only needs the state deleted.
// The sink is a unique_ptr and is freed on return, after its spans are already in the state's
// vector.
PyObject* NewSentenceIterator(PyObject* pType, PyObject* pText, const Settings& settings) {
    IteratorState* pState = new (std::nothrow) IteratorState;
    if (!pState) return PyErr_NoMemory();
    auto pSpans = MakeSink<SpanListSink>(pState->vSpans);
    if (!pSpans || !pState->text.Take(pText, settings, "iter_split", true) ||
        !pState->text.Split(*pSpans)) {
        delete pState;
        return nullptr;
    }
    PyTypeObject* pIteratorType = reinterpret_cast<PyTypeObject*>(pType);
    // PyObject_New runs no initializer, so pState is set right away; DISALLOW_INSTANTIATION keeps
    // Python code from making an iterator without state.
    SentenceIterator* pIterator = PyObject_New(SentenceIterator, pIteratorType);
    if (!pIterator) {
        delete pState;
        return nullptr;
    }
    pIterator->pState = pState;
    return reinterpret_cast<PyObject*>(pIterator);
}

}  // namespace varnel_python
