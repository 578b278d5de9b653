// What a call asks for, parsed once for every function that splits: the
// encoding and the sentence options, with the reader mode's abbreviations.
#ifndef VARNEL_PYTHON_ARGUMENTS_H
#define VARNEL_PYTHON_ARGUMENTS_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <memory>

#include "Abbreviations.h"
#include "Encoding.h"
#include "SentenceOptions.h"

namespace varnel_python {

using varnel_host::Encoding;

struct Settings {
    Encoding encoding = Encoding::kUtf8;  // kAuto only where a file's first bytes decide
    varnel_host::SentenceOptions options;
    // The list that options.pAbbreviations points at, when the call gave one;
    // shared by the copies of the settings that outlive the call.
    std::shared_ptr<const varnel_host::Abbreviations> pAbbreviations;

    // The library's encode switch: 1 for UTF-8, 0 for GBK and GB18030.
    int Switch() const { return varnel_host::SplitSwitch(encoding); }
};

// The encoding a name stands for ("auto" only with bAllowAuto); false with
// ValueError set for any other name or object.
bool ParseEncoding(PyObject* pName, bool bAllowAuto, Encoding& encoding);

// (text, encoding="utf-8", *, attach_closers=False, reader=False,
// wrapped=False, abbreviations=None) of the function sFunction, whose first argument is
// named sFirst; "auto" is no encoding here. False with an error set.
bool ParseTextCall(PyObject* pArgs, PyObject* pKeywords, const char* sFunction, const char* sFirst,
                   PyObject*& pText, Settings& settings);

// (encoding, *, attach_closers=False, reader=False, wrapped=False,
// abbreviations=None, stream_start=True) of a splitter for a stream, where "auto" is an encoding;
// stream_start says whether the bytes it gets start the stream (rather than
// a part of it). False with an error set.
bool ParseStreamCall(PyObject* pArgs, PyObject* pKeywords, const char* sFunction,
                     Settings& settings, bool& bStreamStart);

}  // namespace varnel_python

#endif
