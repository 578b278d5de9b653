#include "Arguments.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace varnel_python {

namespace {

using varnel_host::Abbreviations;

// What a file of abbreviations was when it was read: a call that names it
// again reads it again only when it has changed, so that a caller may pass
// the path with every short text.
struct FileState {
    std::string sPath;
    dev_t device = 0;
    ino_t inode = 0;
    off_t nSize = -1;
    struct timespec modified = {};
};

bool operator==(const FileState& a, const FileState& b) {
    return a.sPath == b.sPath && a.device == b.device && a.inode == b.inode && a.nSize == b.nSize &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

// The file read last and its list; the GIL guards them.
FileState g_lastFile;
std::shared_ptr<const Abbreviations> g_pLastList;

// Opens the file to see what it is, so that a path that cannot be read fails
// as OSError naming it; what is in the file is Abbreviations::Load's business.
bool StateOfFile(PyObject* pPath, const char* sPath, FileState& state) {
    FILE* fp = fopen(sPath, "rb");
    struct stat info;
    bool bStat = fp && fstat(fileno(fp), &info) == 0;
    if (fp) fclose(fp);
    if (bStat && S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        bStat = false;
    }
    if (!bStat) {
        PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, pPath);
        return false;
    }
    state = {sPath, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    return true;
}

bool LoadFile(PyObject* pPath, std::shared_ptr<const Abbreviations>& pList) {
    PyObject* pBytes;
    if (!PyUnicode_FSConverter(pPath, &pBytes)) return false;
    FileState state;
    bool bOk = StateOfFile(pPath, PyBytes_AS_STRING(pBytes), state);
    Py_DECREF(pBytes);
    if (!bOk) return false;
    if (g_pLastList && state == g_lastFile) {
        pList = g_pLastList;
        return true;
    }
    auto pLoaded = std::make_shared<Abbreviations>();
    std::string sError;
    if (!pLoaded->Load(state.sPath.c_str(), sError)) {
        PyErr_Format(PyExc_ValueError, "varnel: %s", sError.c_str());
        return false;
    }
    g_lastFile = state;
    g_pLastList = pList = pLoaded;
    return true;
}

// The UTF-8 of a str, or null with TypeError naming sWhat.
const char* Utf8Of(PyObject* pObject, const char* sWhat, Py_ssize_t& nSize) {
    if (PyUnicode_Check(pObject)) return PyUnicode_AsUTF8AndSize(pObject, &nSize);
    PyErr_Format(PyExc_TypeError, "varnel: %s is a str, not %.100s", sWhat,
                 Py_TYPE(pObject)->tp_name);
    return nullptr;
}

// The kind that pKind names, or kNone with an error set.
Abbreviations::Kind KindOf(PyObject* pKind) {
    Py_ssize_t nSize;
    const char* sKind = Utf8Of(pKind, "an abbreviation's kind", nSize);
    if (!sKind) return Abbreviations::kNone;
    Abbreviations::Kind kind = Abbreviations::KindNamed({sKind, static_cast<size_t>(nSize)});
    if (kind == Abbreviations::kNone)
        PyErr_Format(PyExc_ValueError,
                     "varnel: %R is no kind of abbreviation: use 'title' or 'may-end'", pKind);
    return kind;
}

// Adds a word, or a (word, kind) pair; false with an error set.
bool AddEntry(PyObject* pEntry, Abbreviations& list) {
    PyObject* pWord = pEntry;
    Abbreviations::Kind kind = Abbreviations::kMayEnd;  // a word given alone
    if (PyTuple_Check(pEntry) || PyList_Check(pEntry)) {
        if (PySequence_Size(pEntry) != 2) {
            PyErr_Format(PyExc_ValueError,
                         "varnel: %R is no abbreviation: a word or a (word, kind) pair", pEntry);
            return false;
        }
        pWord = PySequence_Fast_GET_ITEM(pEntry, 0);
        kind = KindOf(PySequence_Fast_GET_ITEM(pEntry, 1));
        if (kind == Abbreviations::kNone) return false;
    }
    Py_ssize_t nSize;
    const char* sWord = Utf8Of(pWord, "an abbreviation", nSize);
    if (!sWord) return false;
    if (list.AddWord({sWord, static_cast<size_t>(nSize)}, kind)) return true;
    PyErr_Format(PyExc_ValueError,
                 "varnel: %R is no abbreviation: letters with single periods between them, up "
                 "to 31 bytes",
                 pWord);
    return false;
}

bool AddWords(PyObject* pWords, Abbreviations& list) {
    PyObject* pIterator = PyObject_GetIter(pWords);
    if (!pIterator) {
        PyErr_Format(PyExc_TypeError,
                     "varnel: abbreviations must be a path or an iterable of words or (word, "
                     "kind) pairs, not %.100s",
                     Py_TYPE(pWords)->tp_name);
        return false;
    }
    bool bOk = true;
    PyObject* pEntry;
    while (bOk && (pEntry = PyIter_Next(pIterator))) {
        bOk = AddEntry(pEntry, list);
        Py_DECREF(pEntry);
    }
    Py_DECREF(pIterator);
    return bOk && !PyErr_Occurred();
}

// The built-in list with the words of pArgument: a path (str, bytes or
// os.PathLike) of a file of them, one a line, or an iterable of words.
bool ParseAbbreviations(PyObject* pArgument, Settings& settings) {
    std::shared_ptr<const Abbreviations> pList;
    if (PyUnicode_Check(pArgument) || PyBytes_Check(pArgument) ||
        PyObject_HasAttrString(pArgument, "__fspath__")) {
        if (!LoadFile(pArgument, pList)) return false;
    } else {
        auto pWords = std::make_shared<Abbreviations>();
        if (!AddWords(pArgument, *pWords)) return false;
        pList = pWords;
    }
    settings.pAbbreviations = pList;
    settings.options.pAbbreviations = pList.get();
    settings.options.bReader = true;  // as the command line's --abbreviations
    return true;
}

struct Options {
    PyObject* pEncoding = nullptr;
    int bAttachClosers = 0;
    int bReader = 0;
    int bWrapped = 0;
    PyObject* pAbbreviations = nullptr;
};

bool ToSettings(const Options& given, bool bAllowAuto, Settings& settings) {
    settings = Settings();
    if (given.pEncoding && !ParseEncoding(given.pEncoding, bAllowAuto, settings.encoding))
        return false;
    settings.options.bAttachClosers = given.bAttachClosers != 0;
    settings.options.bReader = given.bReader != 0;
    settings.options.bWrapped = given.bWrapped != 0;  // the reader mode comes with it
    if (!given.pAbbreviations || given.pAbbreviations == Py_None) return true;
    return ParseAbbreviations(given.pAbbreviations, settings);
}

}  // namespace

bool ParseEncoding(PyObject* pName, bool bAllowAuto, Encoding& encoding) {
    if (PyUnicode_Check(pName)) {
        Py_ssize_t nSize;
        const char* sName = PyUnicode_AsUTF8AndSize(pName, &nSize);
        if (!sName) PyErr_Clear();  // a lone surrogate: no encoding's name
        if (sName && strlen(sName) == static_cast<size_t>(nSize) &&
            varnel_host::EncodingFromName(sName, bAllowAuto, encoding))
            return true;
    }
    PyErr_Format(PyExc_ValueError, "varnel: unsupported encoding %R: use %s", pName,
                 varnel_host::EncodingNamesHelp(bAllowAuto));
    return false;
}

bool ParseTextCall(PyObject* pArgs, PyObject* pKeywords, const char* sFunction, const char* sFirst,
                   PyObject*& pText, Settings& settings) {
    const char* const kNames[] = {sFirst,    "encoding",      "attach_closers", "reader",
                                  "wrapped", "abbreviations", nullptr};
    std::string sFormat = std::string("O|O$pppO:") + sFunction;
    Options given;
    if (!PyArg_ParseTupleAndKeywords(pArgs, pKeywords, sFormat.c_str(), const_cast<char**>(kNames),
                                     &pText, &given.pEncoding, &given.bAttachClosers,
                                     &given.bReader, &given.bWrapped, &given.pAbbreviations))
        return false;
    return ToSettings(given, false, settings);
}

bool ParseStreamCall(PyObject* pArgs, PyObject* pKeywords, const char* sFunction,
                     Settings& settings, bool& bStreamStart) {
    const char* const kNames[] = {"encoding",      "attach_closers", "reader", "wrapped",
                                  "abbreviations", "stream_start",   nullptr};
    std::string sFormat = std::string("O|$pppOp:") + sFunction;
    Options given;
    int bStart = 1;
    if (!PyArg_ParseTupleAndKeywords(pArgs, pKeywords, sFormat.c_str(), const_cast<char**>(kNames),
                                     &given.pEncoding, &given.bAttachClosers, &given.bReader,
                                     &given.bWrapped, &given.pAbbreviations, &bStart))
        return false;
    bStreamStart = bStart != 0;
    return ToSettings(given, true, settings);
}

}  // namespace varnel_python
