// varnel._varnel: the splitter compiled into Python. Each call splits with a
// splitter of its own, so calls from many threads need no lock.
#include "Arguments.h"
#include "Encoding.h"
#include "FileBlocks.h"
#include "SentenceIterator.h"
#include "Text.h"
#include "VarnelVersion.h"

namespace varnel_python {

namespace {

// Strong references kept for the life of the process, set by InitModule before the module exists;
// spans() calls the array type to make each result.
PyObject* g_pArrayType = nullptr;     // array.array, for spans()
PyObject* g_pIteratorType = nullptr;  // iter_split's iterator

// Parses the call, lets the Text take the object, and splits it into a list-building sink made on
// the heap, because a batch sink is too large for the stack. Any step that fails returns null, and
// the list is only handed out whole.
PyObject* Split(PyObject*, PyObject* pArgs, PyObject* pKeywords) {
    PyObject* pObject;
    Settings settings;
    Text text;
    if (!ParseTextCall(pArgs, pKeywords, "split", "text", pObject, settings) ||
        !text.Take(pObject, settings, "split"))
        return nullptr;
    auto pSentences = MakeSink<SentenceListSink>(text);
    if (!pSentences || !text.Split(*pSentences)) return nullptr;
    return pSentences->Take();
}

// Makes no Text here: the iterator takes the object and splits it itself, so errors in the text
// are raised by this call, not while iterating.
PyObject* IterSplit(PyObject*, PyObject* pArgs, PyObject* pKeywords) {
    PyObject* pObject;
    Settings settings;
    if (!ParseTextCall(pArgs, pKeywords, "iter_split", "text", pObject, settings)) return nullptr;
    return NewSentenceIterator(g_pIteratorType, pObject, settings);
}

// The array is made before the split so the sink can borrow it; on any failure, including
// MemoryError from MakeSink, Py_CLEAR drops that only reference and null is returned.
PyObject* Spans(PyObject*, PyObject* pArgs, PyObject* pKeywords) {
    PyObject* pObject;
    Settings settings;
    Text text;
    if (!ParseTextCall(pArgs, pKeywords, "spans", "data", pObject, settings) ||
        !text.Take(pObject, settings, "spans"))
        return nullptr;
    // Typecode 'Q' gives 8-byte unsigned items, the layout Sinks.cpp asserts for a Span, so each
    // span becomes two items: start, then end.
    PyObject* pArray = PyObject_CallFunction(g_pArrayType, "s", "Q");
    if (!pArray) return nullptr;
    auto pSpans = MakeSink<ArraySink>(pArray);
    if (!pSpans || !text.Split(*pSpans)) Py_CLEAR(pArray);
    return pArray;
}

// Casting through void(*)(void) turns the three-argument functions into a PyCFunction without a
// cast warning, and METH_KEYWORDS makes Python pass them the keyword dict. In each doc string, the
// part before "--\n\n" is the signature that inspect reads; the rest is the help text.
PyMethodDef kMethods[] = {
    {"split", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(Split)),
     METH_VARARGS | METH_KEYWORDS,
     "split(text, encoding='utf-8', *, attach_closers=False, reader=False,\n"
     "wrapped=False, abbreviations=None)\n--\n\n"
     "The sentences of text, in order, as a list.\n\n"
     "A str gives str: its sentences in encoding ('utf-8', 'gbk' or 'gb18030', and\n"
     "their aliases), whose characters it must be able to hold. bytes, bytearray,\n"
     "memoryview or any other buffer already in that encoding give bytes (GB18030\n"
     "is split as GBK). Each sentence keeps its end mark and loses the whitespace\n"
     "in front of it. A NUL ends a text: what follows it is split as a text of its\n"
     "own. In UTF-8 a byte-order mark at the start belongs to no sentence.\n\n"
     "attach_closers keeps closing quotes and brackets with the sentence they\n"
     "close; reader cuts where a reader would; wrapped reads hard-wrapped text\n"
     "(a single line break inside a paragraph is a blank, a blank line ends a\n"
     "sentence; the sentences keep their line breaks) and implies reader;\n"
     "abbreviations (a path of a file of words, one a line, or an iterable of\n"
     "words and of (word, kind) pairs, kind 'title' or 'may-end', the kind of a\n"
     "word given alone) adds to the reader's list of words that a '.' does not\n"
     "end, and implies reader.\n\n"
     "Raises TypeError for other types, ValueError for another encoding or a word\n"
     "that is no abbreviation or a kind that is none, OSError for an abbreviations\n"
     "file that cannot be read, and UnicodeEncodeError for a str that the encoding\n"
     "cannot hold."},
    {"iter_split", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(IterSplit)),
     METH_VARARGS | METH_KEYWORDS,
     "iter_split(text, encoding='utf-8', *, attach_closers=False, reader=False,\n"
     "wrapped=False, abbreviations=None)\n--\n\n"
     "An iterator over the sentences that split() gives, made one at a time.\n\n"
     "The text is split when the iterator is made, so errors are raised then; a\n"
     "sentence object is made only when the iterator is asked for it."},
    {"spans", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(Spans)),
     METH_VARARGS | METH_KEYWORDS,
     "spans(data, encoding='utf-8', *, attach_closers=False, reader=False,\n"
     "wrapped=False, abbreviations=None)\n--\n\n"
     "The sentences of data as offsets into it, without an object a sentence.\n\n"
     "Returns array('Q') holding start and end of each sentence in turn, the\n"
     "sentences of split(data): data[a[2*i]:a[2*i+1]] is sentence i. The offsets\n"
     "are bytes for bytes-like data, characters for a str."},
    {"first_block_cut", FirstBlockCut, METH_VARARGS,
     "first_block_cut(window, start, encoding, wrapped)\n--\n\n"
     "The position right after the first safe cut (a NUL, or a line feed that is\n"
     "certainly a character boundary and, when wrapped, ends a blank line) at or\n"
     "after start in window, or -1."},
    {"block_cut_context", BlockCutContext, METH_VARARGS,
     "block_cut_context(window, encoding, wrapped)\n--\n\n"
     "Where the bytes of window start that decide whether a line feed right after\n"
     "it, or later, is a safe cut; 0 when bytes before the window may decide too."},
    {"detect_encoding", DetectEncoding, METH_O,
     "detect_encoding(head)\n--\n\n"
     "'utf-8' when the first 64 KiB of a file, head, are well-formed UTF-8, else\n"
     "'gbk'."},
    {nullptr, nullptr, 0, nullptr},
};

// A size of -1 means the module keeps its state in process globals (the cached types) rather than
// in per-module state.
PyModuleDef kModule = {
    PyModuleDef_HEAD_INIT,
    "varnel._varnel",
    "The compiled splitter of the varnel package; use the functions of varnel.",
    -1,
    kMethods,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// Order matters: the array type and both extension types must exist before the module, since the
// functions and the module's attributes use them. A failure at any step returns null with the
// error already set.
PyObject* InitModule() {
    PyObject* pArrayModule = PyImport_ImportModule("array");
    if (!pArrayModule) return nullptr;
    g_pArrayType = PyObject_GetAttrString(pArrayModule, "array");
    Py_DECREF(pArrayModule);
    if (!g_pArrayType) return nullptr;
    g_pIteratorType = CreateSentenceIteratorType();
    if (!g_pIteratorType) return nullptr;
    PyObject* pBlockSplitterType = CreateBlockSplitterType();
    if (!pBlockSplitterType) return nullptr;

    PyObject* pModule = PyModule_Create(&kModule);
    if (!pModule) return nullptr;
    // AddObjectRef adds a new reference, so g_pIteratorType keeps its own for NewSentenceIterator.
    // AddObject steals pBlockSplitterType only on success; because the || chain stops at the first
    // failure, that reference is still ours on every failing path, which is why it is dropped
    // here.
    if (PyModule_AddStringConstant(pModule, "__version__", VARNEL_VERSION) < 0 ||
        PyModule_AddIntConstant(pModule, "DETECT_BYTES",
                                static_cast<long>(varnel_host::kDetectBytes)) < 0 ||
        PyModule_AddObjectRef(pModule, "SentenceIterator", g_pIteratorType) < 0 ||
        PyModule_AddObject(pModule, "BlockSplitter", pBlockSplitterType) < 0) {
        Py_DECREF(pBlockSplitterType);
        Py_DECREF(pModule);
        return nullptr;
    }
    return pModule;
}

}  // namespace

}  // namespace varnel_python

// The function's name must be PyInit_ followed by the last part of "varnel._varnel" for the import
// to find it.
PyMODINIT_FUNC PyInit__varnel() { return varnel_python::InitModule(); }
