// The text that a call splits, taken from what Python passed: bytes where
// they lie; another buffer where it lies, or a snapshot of it when the GIL is
// given up (another thread could change it meanwhile); a str by its own code
// units, or encoded when the sentence options ask for bytes.
#ifndef VARNEL_PYTHON_TEXT_H
#define VARNEL_PYTHON_TEXT_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>

#include "Arguments.h"
#include "Sinks.h"

namespace varnel_python {

class Text {
  public:
    Text() = default;
    ~Text();
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    // Takes pObject (str, bytes or another buffer) to split with the
    // settings; bKept: the text outlives the call, so a buffer other than
    // bytes is copied whatever its size. False with an error set: TypeError
    // for another type (sFunction names the caller), UnicodeEncodeError for a
    // str that the encoding cannot hold and the options need encoded. Create,
    // use and destroy the text with the GIL held.
    bool Take(PyObject* pObject, const Settings& settings, const char* sFunction,
              bool bKept = false);

    // Gives out the sentences, in order: byte offsets for bytes, character
    // offsets for a str. A UTF-8 byte-order mark at the start is no part of
    // any sentence, but the offsets count it. The GIL is given up while a long
    // text is split; out takes its batches with it held. False with an error
    // set: UnicodeEncodeError for a character of a str that the encoding cannot
    // hold, MemoryError, or what out raised.
    bool Split(BatchSink& out);

    // One sentence as the caller gets it: a slice of the str, or bytes.
    PyObject* Sentence(const Span& span) const;

  private:
    enum class Kind {
        kBytes,     // m_p[0..m_n) is the text, sentences are bytes
        kStrBytes,  // an ASCII str's own bytes, sentences are slices of it
        kStrUnits,  // a str scanned by its code units
        kStrCoded,  // a str's encoding in m_p[0..m_n), offsets turned into characters
    };

    bool TakeStr(PyObject* pStr);
    bool TakeBuffer(PyObject* pObject, bool bKept);
    void Keep(PyObject* pOwner, const char* p, size_t n);
    bool LongText() const;
    size_t Start() const;
    void SplitAll(BatchSink& out, bool& bHeld);
    bool RaiseEncodeError() const;

    Settings m_settings;
    Kind m_kind = Kind::kBytes;
    PyObject* m_pOwner = nullptr;  // owns m_p
    Py_buffer m_view{};            // another object's buffer, read where it lies
    bool m_bView = false;
    const char* m_p = nullptr;
    size_t m_n = 0;
    PyObject* m_pStr = nullptr;  // the str given, whose slices are its sentences
};

// The sentences of a text as a list, a batch at a time.
class SentenceListSink final : public BatchSink {
  public:
    explicit SentenceListSink(const Text& text) : m_text(text), m_pList(PyList_New(0)) {}
    ~SentenceListSink() { Py_XDECREF(m_pList); }

    // The list, a new reference, or null with an error set.
    PyObject* Take();

  private:
    bool Consume(const Span* p, size_t n) override;

    const Text& m_text;
    PyObject* m_pList;
};

}  // namespace varnel_python

#endif
