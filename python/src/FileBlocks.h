// The work on a stream read block by block (split_file's and Dask's): a
// BlockSplitter finds where the input may be cut and gives the sentences
// before the cut, as bytes or decoded; and the search for a safe cut from
// anywhere in a file.
#ifndef VARNEL_PYTHON_FILEBLOCKS_H
#define VARNEL_PYTHON_FILEBLOCKS_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

namespace varnel_python {

// Creates the type varnel._varnel.BlockSplitter; null with an error set.
//
// BlockSplitter(encoding, *, attach_closers=False, reader=False,
// wrapped=False, abbreviations=None, stream_start=True) serves one stream, one call at a
// time. encoding may be "auto": the stream's first 64 KiB decide. When the
// bytes start the stream (stream_start) and it is UTF-8, a byte-order mark
// in front is dropped.
//
// split(block, final, *, binary=False, errors="strict") -> (sentences, used,
// error, error_at) takes what the last call left (block[used:]) followed by
// what has been read since, and returns the sentences of block[:used], a
// prefix that splits on its own as it does inside the whole stream: all of
// it when final, 0 bytes when no cut is known yet (read on, to wanted() bytes
// at least). Sentences are bytes with binary, otherwise str decoded one by
// one with errors as bytes.decode does; error is the UnicodeDecodeError that
// stopped the decoding, after the sentences before it, or None; error_at is
// where its first bad byte lies in the stream. encoding is the codec's name
// of the encoding: "auto" until the first bytes decide.
PyObject* CreateBlockSplitterType();

// first_block_cut(window, start, encoding, wrapped) -> int: the position in
// the bytes window right after the first safe cut at or after start, or -1: a
// NUL, or a line feed that is certainly a character boundary and, in wrapped
// text, ends a blank line. The window must start with the bytes that
// block_cut_context keeps.
PyObject* FirstBlockCut(PyObject* pModule, PyObject* pArgs);

// block_cut_context(window, encoding, wrapped) -> int: where the bytes of the
// window start that decide whether a line feed right after it, or later, is
// such a cut; 0 when those before the window may decide too.
PyObject* BlockCutContext(PyObject* pModule, PyObject* pArgs);

// detect_encoding(head) -> "utf-8" or "gbk": the encoding of a file whose
// first bytes (64 KiB, or the whole file when it is shorter) are head.
PyObject* DetectEncoding(PyObject* pModule, PyObject* pHead);

}  // namespace varnel_python

#endif
