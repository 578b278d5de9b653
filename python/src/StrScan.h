// The sentences of a str found on its own code units (Python keeps a str as
// units of one, two or four bytes), without encoding it first: the same
// sentences, as character offsets, that the library finds in the str's
// encoding, since in UTF-8, GBK and GB18030 exactly the characters below
// U+0080 take one byte, and every mark is one character. Not with the
// sentence options: those rules are written for bytes.
#ifndef VARNEL_PYTHON_STRSCAN_H
#define VARNEL_PYTHON_STRSCAN_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>

#include "Encoding.h"
#include "SpanSplitter.h"

namespace varnel_python {

// Makes ready what ScanStr needs for the encoding (for GBK, which characters
// it holds, as Python's codec says), once a process. Call with the GIL held;
// false with an error set.
bool PrepareStrScan(varnel_host::Encoding encoding);

// Adds to out the sentences of the units data[nStart..n) of a str of kind
// nKind (PyUnicode_1BYTE_KIND, 2BYTE or 4BYTE), as character offsets. False,
// with the sentences before it added, at the first character that the
// encoding cannot hold: a lone surrogate, or for GBK any character outside
// it. Needs no GIL; may throw what out.Add throws.
bool ScanStr(const void* pData, int nKind, size_t nStart, size_t n, varnel_host::Encoding encoding,
             varnel_host::SpanSink& out);

}  // namespace varnel_python

#endif
