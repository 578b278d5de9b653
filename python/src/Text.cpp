#include "Text.h"

#include <new>

#include "StrScan.h"

namespace varnel_python {

namespace {

// Below this size a text is split with the GIL held: giving it up and taking
// it back costs more than scanning a few kilobytes.
constexpr size_t kReleaseGilBytes = 16 * 1024;

constexpr Py_UCS4 kByteOrderMark = 0xFEFF;

}  // namespace

Text::~Text() {
    if (m_bView) PyBuffer_Release(&m_view);
    Py_XDECREF(m_pOwner);
    Py_XDECREF(m_pStr);
}

void Text::Keep(PyObject* pOwner, const char* p, size_t n) {
    m_pOwner = pOwner;
    m_p = p;
    m_n = n;
}

bool Text::Take(PyObject* pObject, const Settings& settings, const char* sFunction, bool bKept) {
    m_settings = settings;
    if (PyUnicode_Check(pObject)) return TakeStr(pObject);
    if (PyBytes_Check(pObject)) {
        Py_INCREF(pObject);
        Keep(pObject, PyBytes_AS_STRING(pObject), static_cast<size_t>(PyBytes_GET_SIZE(pObject)));
        return true;
    }
    if (PyObject_CheckBuffer(pObject)) return TakeBuffer(pObject, bKept);
    PyErr_Format(PyExc_TypeError, "varnel.%s() takes str or a bytes-like object, not %.100s",
                 sFunction, Py_TYPE(pObject)->tp_name);
    return false;
}

// A short buffer is read where it lies, the GIL held throughout; a long one,
// one kept past the call or one that is not contiguous, as a snapshot.
bool Text::TakeBuffer(PyObject* pObject, bool bKept) {
    if (!bKept && PyObject_GetBuffer(pObject, &m_view, PyBUF_SIMPLE) == 0) {
        if (static_cast<size_t>(m_view.len) < kReleaseGilBytes) {
            m_bView = true;
            m_p = static_cast<const char*>(m_view.buf);
            m_n = static_cast<size_t>(m_view.len);
            return true;
        }
        PyBuffer_Release(&m_view);
    } else if (!bKept) {
        PyErr_Clear();  // not contiguous: the snapshot gathers it
    }
    PyObject* pSnapshot = PyBytes_FromObject(pObject);
    if (!pSnapshot) return false;
    Keep(pSnapshot, PyBytes_AS_STRING(pSnapshot), static_cast<size_t>(PyBytes_GET_SIZE(pSnapshot)));
    return true;
}

bool Text::TakeStr(PyObject* pStr) {
    Py_INCREF(pStr);
    m_pStr = pStr;
    m_n = static_cast<size_t>(PyUnicode_GET_LENGTH(pStr));
    if (PyUnicode_IS_ASCII(pStr)) {
        // One byte a character in every encoding.
        m_kind = Kind::kStrBytes;
        m_p = static_cast<const char*>(PyUnicode_DATA(pStr));
        return true;
    }
    if (!m_settings.options.Any()) {
        m_kind = Kind::kStrUnits;
        return PrepareStrScan(m_settings.encoding);
    }
    m_kind = Kind::kStrCoded;
    PyObject* pBytes =
        PyUnicode_AsEncodedString(pStr, varnel_host::CodecName(m_settings.encoding), "strict");
    if (!pBytes) return false;
    Keep(pBytes, PyBytes_AS_STRING(pBytes), static_cast<size_t>(PyBytes_GET_SIZE(pBytes)));
    return true;
}

bool Text::LongText() const {
    size_t nUnit = m_kind == Kind::kStrUnits ? static_cast<size_t>(PyUnicode_KIND(m_pStr)) : 1;
    return m_n * nUnit >= kReleaseGilBytes;
}

// Where the first sentence may start: past a UTF-8 byte-order mark.
size_t Text::Start() const {
    if (m_settings.encoding != Encoding::kUtf8) return 0;
    if (m_kind == Kind::kStrUnits)
        return m_n > 0 && PyUnicode_READ_CHAR(m_pStr, 0) == kByteOrderMark ? 1 : 0;
    return varnel_host::Utf8BomLength(m_p, m_n);
}

// bHeld: false when a str holds a character that the encoding cannot hold.
void Text::SplitAll(BatchSink& out, bool& bHeld) {
    size_t nStart = Start();
    bHeld = true;
    if (m_kind == Kind::kStrUnits) {
        bHeld = ScanStr(PyUnicode_DATA(m_pStr), PyUnicode_KIND(m_pStr), nStart, m_n,
                        m_settings.encoding, out);
        return;
    }
    varnel_host::SpanSplitter splitter(m_settings.Switch(), m_settings.options);
    if (m_kind != Kind::kStrCoded) {
        splitter.Split(m_p + nStart, m_n - nStart, out, nStart);
        return;
    }
    CharacterSpanSink characters(m_p, m_settings.encoding, out);
    splitter.Split(m_p + nStart, m_n - nStart, characters, nStart);
    characters.Finish();
}

bool Text::Split(BatchSink& out) {
    bool bHeld = true, bPythonError = false, bNoMemory = false;
    {
        GilRelease gil(LongText());
        out.SetGil(&gil);
        try {
            SplitAll(out, bHeld);
        } catch (const PythonError&) {
            bPythonError = true;
        } catch (const std::bad_alloc&) {
            bNoMemory = true;
        }
        out.SetGil(nullptr);
    }
    if (bPythonError) return false;
    if (bNoMemory) {
        PyErr_NoMemory();
        return false;
    }
    if (!bHeld) return RaiseEncodeError();
    try {
        out.Finish();
    } catch (const PythonError&) {
        return false;
    }
    return true;
}

// The codec's own error for the character that the scan found it cannot
// encode, at the codec's position.
bool Text::RaiseEncodeError() const {
    PyObject* pBytes =
        PyUnicode_AsEncodedString(m_pStr, varnel_host::CodecName(m_settings.encoding), "strict");
    if (!pBytes) return false;
    Py_DECREF(pBytes);
    PyErr_Format(PyExc_SystemError, "varnel: the %s codec encoded a character that it rejects",
                 varnel_host::CodecName(m_settings.encoding));
    return false;
}

PyObject* Text::Sentence(const Span& span) const {
    if (m_pStr)
        return PyUnicode_Substring(m_pStr, static_cast<Py_ssize_t>(span.nStart),
                                   static_cast<Py_ssize_t>(span.nEnd));
    return PyBytes_FromStringAndSize(m_p + span.nStart,
                                     static_cast<Py_ssize_t>(span.nEnd - span.nStart));
}

PyObject* SentenceListSink::Take() {
    PyObject* pList = m_pList;
    m_pList = nullptr;
    return pList;
}

bool SentenceListSink::Consume(const Span* p, size_t n) {
    if (!m_pList) return false;
    for (size_t i = 0; i < n; ++i) {
        PyObject* pSentence = m_text.Sentence(p[i]);
        bool bOk = pSentence && PyList_Append(m_pList, pSentence) == 0;
        Py_XDECREF(pSentence);
        if (!bOk) return false;
    }
    return true;
}

}  // namespace varnel_python
