#include "FileBlocks.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "Arguments.h"
#include "BlockCuts.h"
#include "CharacterSpans.h"
#include "SpanSplitter.h"

namespace varnel_python {

namespace {

using varnel_host::Span;

// The splitter that serves one stream. Until the stream's first bytes are
// judged (its encoding when it is "auto", a byte-order mark) there is none.
struct StreamState {
    Settings settings;
    bool bStreamStart = true;  // the bytes given start the stream
    std::unique_ptr<varnel_host::SpanSplitter> pSplitter;
    varnel_host::SpanBuffer spans;
    uint64_t nSkipped = 0;  // the mark's bytes, in front of the splitter's stream
};

struct BlockSplitter {
    PyObject_HEAD StreamState* pState;
};

// Null, with an error set, when __init__ has not run.
StreamState* StateOf(PyObject* pSelf) {
    StreamState* pState = reinterpret_cast<BlockSplitter*>(pSelf)->pState;
    if (!pState) PyErr_SetString(PyExc_ValueError, "BlockSplitter.__init__ has not been called");
    return pState;
}

// Judges the stream's first bytes p[0..n): false when more are needed to do
// so. nSkip: the byte-order mark's length, dropped in front of the stream.
bool Begin(StreamState& state, const char* p, size_t n, bool bFinal, size_t& nSkip) {
    nSkip = 0;
    Encoding& encoding = state.settings.encoding;
    if (encoding == Encoding::kAuto) {
        if (n < varnel_host::kDetectBytes && !bFinal) return false;
        encoding = varnel_host::DetectEncoding(p, n);
    }
    if (encoding == Encoding::kUtf8 && state.bStreamStart) {
        if (!bFinal && varnel_host::MayStartUtf8Bom(p, n)) return false;
        nSkip = varnel_host::Utf8BomLength(p, n);
    }
    state.pSplitter = std::make_unique<varnel_host::SpanSplitter>(state.settings.Switch(),
                                                                  state.settings.options);
    state.nSkipped = nSkip;
    return true;
}

// The exception being raised, normalized, as a new reference; it is cleared.
PyObject* TakeException() {
    PyObject *pType, *pValue, *pTraceback;
    PyErr_Fetch(&pType, &pValue, &pTraceback);
    PyErr_NormalizeException(&pType, &pValue, &pTraceback);
    if (pTraceback) PyException_SetTraceback(pValue, pTraceback);
    Py_XDECREF(pType);
    Py_XDECREF(pTraceback);
    return pValue;
}

// A part of the stream, p[0..n), with its sentences at byte offsets into it,
// and where it starts in the stream.
struct Part {
    const char* p;
    size_t n;
    const std::vector<Span>& vSpans;
    uint64_t nAt;
};

// The sentences decoded one by one; on a decoding error, those before it,
// with the error in pError and where its first bad byte lies in nErrorAt.
PyObject* DecodeEach(const Part& part, const char* sCodec, const char* sErrors, PyObject*& pError,
                     uint64_t& nErrorAt) {
    PyObject* pList = PyList_New(0);
    for (size_t i = 0; pList && i < part.vSpans.size(); ++i) {
        const Span& span = part.vSpans[i];
        PyObject* pSentence =
            PyUnicode_Decode(part.p + span.nStart, static_cast<Py_ssize_t>(span.nEnd - span.nStart),
                             sCodec, sErrors);
        if (!pSentence && PyErr_ExceptionMatches(PyExc_UnicodeDecodeError)) {
            pError = TakeException();
            Py_ssize_t nStart = 0;
            PyUnicodeDecodeError_GetStart(pError, &nStart);
            nErrorAt = part.nAt + span.nStart + static_cast<uint64_t>(nStart);
            return pList;
        }
        if (!pSentence || PyList_Append(pList, pSentence) < 0) Py_CLEAR(pList);
        Py_XDECREF(pSentence);
    }
    return pList;
}

PyObject* BytesEach(const Part& part) {
    PyObject* pList = PyList_New(static_cast<Py_ssize_t>(part.vSpans.size()));
    for (size_t i = 0; pList && i < part.vSpans.size(); ++i) {
        const Span& span = part.vSpans[i];
        PyObject* pSentence = PyBytes_FromStringAndSize(
            part.p + span.nStart, static_cast<Py_ssize_t>(span.nEnd - span.nStart));
        if (!pSentence) Py_CLEAR(pList);
        if (pSentence) PyList_SET_ITEM(pList, static_cast<Py_ssize_t>(i), pSentence);
    }
    return pList;
}

// Slices of the part decoded at once.
PyObject* SlicesOf(PyObject* pDecoded, const Part& part, Encoding encoding) {
    PyObject* pList = PyList_New(static_cast<Py_ssize_t>(part.vSpans.size()));
    CharacterCounter counter(part.p, encoding);
    bool bAscii = PyUnicode_IS_ASCII(pDecoded);
    for (size_t i = 0; pList && i < part.vSpans.size(); ++i) {
        Span span = part.vSpans[i];
        if (!bAscii) span = {counter.At(span.nStart), counter.At(span.nEnd)};
        PyObject* pSentence = PyUnicode_Substring(pDecoded, static_cast<Py_ssize_t>(span.nStart),
                                                  static_cast<Py_ssize_t>(span.nEnd));
        if (!pSentence) Py_CLEAR(pList);
        if (pSentence) PyList_SET_ITEM(pList, static_cast<Py_ssize_t>(i), pSentence);
    }
    return pList;
}

// The sentences of the part: bytes; slices of the part decoded at once when
// it is well formed; else decoded one by one.
PyObject* PartSentences(const Part& part, Encoding encoding, bool bBinary, const char* sErrors,
                        PyObject*& pError, uint64_t& nErrorAt) {
    if (bBinary) return BytesEach(part);
    const char* sCodec = varnel_host::CodecName(encoding);
    PyObject* pDecoded =
        PyUnicode_Decode(part.p, static_cast<Py_ssize_t>(part.n), sCodec, "strict");
    if (pDecoded) {
        PyObject* pList = SlicesOf(pDecoded, part, encoding);
        Py_DECREF(pDecoded);
        return pList;
    }
    if (!PyErr_ExceptionMatches(PyExc_UnicodeDecodeError)) return nullptr;
    PyErr_Clear();
    return DecodeEach(part, sCodec, sErrors, pError, nErrorAt);
}

// Feeds p[0..n) to the splitter, the GIL released; the sentences that are
// complete go to vSpans as offsets into p. Returns the bytes used, or
// kNoMemory.
constexpr size_t kNoMemory = static_cast<size_t>(-1);

size_t FeedBlock(StreamState& state, const char* p, size_t n, bool bFinal,
                 std::vector<Span>& vSpans) {
    size_t nUsed;
    Py_BEGIN_ALLOW_THREADS try {
        uint64_t nBase = state.pSplitter->StreamOffset();
        state.spans.Clear();
        nUsed = state.pSplitter->Feed(p, n, bFinal, state.spans);
        vSpans.reserve(state.spans.Size());
        for (size_t i = 0; i < state.spans.Size(); ++i) {
            const Span& span = state.spans.Data()[i];
            vSpans.push_back(
                {static_cast<size_t>(span.nStart - nBase), static_cast<size_t>(span.nEnd - nBase)});
        }
    } catch (const std::bad_alloc&) {
        nUsed = kNoMemory;
    }
    Py_END_ALLOW_THREADS return nUsed;
}

PyObject* Split(PyObject* pSelf, PyObject* pArgs, PyObject* pKeywords) {
    static const char* const kNames[] = {"", "", "binary", "errors", nullptr};
    PyObject* pBlock;
    int bFinal, bBinary = 0;
    const char* sErrors = "strict";
    if (!PyArg_ParseTupleAndKeywords(pArgs, pKeywords, "O!p|$ps:split", const_cast<char**>(kNames),
                                     &PyBytes_Type, &pBlock, &bFinal, &bBinary, &sErrors))
        return nullptr;
    StreamState* pState = StateOf(pSelf);
    if (!pState) return nullptr;
    const char* p = PyBytes_AS_STRING(pBlock);
    size_t n = static_cast<size_t>(PyBytes_GET_SIZE(pBlock)), nSkip = 0;
    if (!pState->pSplitter && !Begin(*pState, p, n, bFinal != 0, nSkip))
        return Py_BuildValue("([]nOn)", Py_ssize_t(0), Py_None, Py_ssize_t(0));

    // The splitter's stream starts behind the mark.
    uint64_t nAt = pState->nSkipped + pState->pSplitter->StreamOffset();
    std::vector<Span> vSpans;
    size_t nUsed = FeedBlock(*pState, p + nSkip, n - nSkip, bFinal != 0, vSpans);
    if (nUsed == kNoMemory) return PyErr_NoMemory();
    PyObject* pError = nullptr;
    uint64_t nErrorAt = 0;
    PyObject* pSentences = PartSentences({p + nSkip, nUsed, vSpans, nAt}, pState->settings.encoding,
                                         bBinary != 0, sErrors, pError, nErrorAt);
    if (!pSentences) {
        Py_XDECREF(pError);
        return nullptr;
    }
    if (!pError) {
        pError = Py_None;
        Py_INCREF(pError);
    }
    return Py_BuildValue("(NnNK)", pSentences, static_cast<Py_ssize_t>(nSkip + nUsed), pError,
                         static_cast<unsigned long long>(nErrorAt));
}

// Until the first bytes are judged: enough of them for that.
PyObject* Wanted(PyObject* pSelf, PyObject*) {
    StreamState* pState = StateOf(pSelf);
    if (!pState) return nullptr;
    if (pState->pSplitter) return PyLong_FromSize_t(pState->pSplitter->Wanted());
    bool bAuto = pState->settings.encoding == Encoding::kAuto;
    return PyLong_FromSize_t(bAuto ? varnel_host::kDetectBytes : varnel_host::kUtf8BomBytes);
}

PyObject* EncodingOf(PyObject* pSelf, void*) {
    StreamState* pState = StateOf(pSelf);
    return pState ? PyUnicode_FromString(varnel_host::CodecName(pState->settings.encoding))
                  : nullptr;
}

int Init(PyObject* pSelf, PyObject* pArgs, PyObject* pKeywords) {
    auto pState = std::unique_ptr<StreamState>(new (std::nothrow) StreamState);
    if (!pState) {
        PyErr_NoMemory();
        return -1;
    }
    if (!ParseStreamCall(pArgs, pKeywords, "BlockSplitter", pState->settings, pState->bStreamStart))
        return -1;
    BlockSplitter* pSplitter = reinterpret_cast<BlockSplitter*>(pSelf);
    delete pSplitter->pState;
    pSplitter->pState = pState.release();
    return 0;
}

void Dealloc(PyObject* pSelf) {
    PyTypeObject* pType = Py_TYPE(pSelf);
    delete reinterpret_cast<BlockSplitter*>(pSelf)->pState;
    pType->tp_free(pSelf);
    Py_DECREF(pType);
}

PyMethodDef kMethods[] = {
    {"split", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(Split)),
     METH_VARARGS | METH_KEYWORDS,
     "split(block, final, *, binary=False, errors='strict') -> (sentences, used, error, "
     "error_at)"},
    {"wanted", Wanted, METH_NOARGS, "wanted() -> the size the next block should reach"},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef kGetters[] = {
    {"encoding", EncodingOf, nullptr,
     const_cast<char*>("The codec's name of the encoding: 'auto' until the first bytes decide"),
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot kSlots[] = {
    {Py_tp_init, reinterpret_cast<void*>(Init)},
    {Py_tp_getset, kGetters},
    {Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
    {Py_tp_dealloc, reinterpret_cast<void*>(Dealloc)},
    {Py_tp_methods, kMethods},
    {Py_tp_doc, const_cast<char*>("The cut finder and splitter of one stream read in blocks.")},
    {0, nullptr},
};

PyType_Spec kSpec = {"varnel._varnel.BlockSplitter", sizeof(BlockSplitter), 0, Py_TPFLAGS_DEFAULT,
                     kSlots};

// The encode switch of an encoding name ("auto" is none); -1 with an error set.
int SwitchOf(PyObject* pName) {
    Encoding encoding;
    return ParseEncoding(pName, false, encoding) ? varnel_host::SplitSwitch(encoding) : -1;
}

}  // namespace

PyObject* CreateBlockSplitterType() { return PyType_FromSpec(&kSpec); }

PyObject* FirstBlockCut(PyObject*, PyObject* pArgs) {
    const char* p;
    Py_ssize_t n, nStart;
    PyObject* pEncoding;
    int bWrapped;
    if (!PyArg_ParseTuple(pArgs, "y#nOp:first_block_cut", &p, &n, &nStart, &pEncoding, &bWrapped))
        return nullptr;
    int nEncode = SwitchOf(pEncoding);
    if (nEncode < 0) return nullptr;
    size_t nFrom = nStart < 0 ? 0 : static_cast<size_t>(nStart);
    size_t nCut = bWrapped
                      ? varnel_host::FirstParagraphCut(p, nFrom, static_cast<size_t>(n), nEncode)
                      : varnel_host::FirstLineCut(p, nFrom, static_cast<size_t>(n), nEncode);
    return nCut > 0 ? PyLong_FromSize_t(nCut) : PyLong_FromLong(-1);
}

PyObject* BlockCutContext(PyObject*, PyObject* pArgs) {
    const char* p;
    Py_ssize_t n;
    PyObject* pEncoding;
    int bWrapped;
    if (!PyArg_ParseTuple(pArgs, "y#Op:block_cut_context", &p, &n, &pEncoding, &bWrapped))
        return nullptr;
    int nEncode = SwitchOf(pEncoding);
    if (nEncode < 0) return nullptr;
    size_t nSize = static_cast<size_t>(n);
    return PyLong_FromSize_t(bWrapped ? varnel_host::ParagraphContext(p, nSize, nEncode)
                                      : varnel_host::LineFeedContext(p, nSize, nEncode));
}

PyObject* DetectEncoding(PyObject*, PyObject* pHead) {
    if (!PyBytes_Check(pHead)) {
        PyErr_SetString(PyExc_TypeError, "detect_encoding() takes bytes");
        return nullptr;
    }
    Encoding encoding = varnel_host::DetectEncoding(PyBytes_AS_STRING(pHead),
                                                    static_cast<size_t>(PyBytes_GET_SIZE(pHead)));
    return PyUnicode_FromString(varnel_host::CodecName(encoding));
}

}  // namespace varnel_python
