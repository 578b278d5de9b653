"""Splitting a corpus into sentences on a Dask cluster.

    >>> from varnel.dask import read_sentences
    >>> sentences = read_sentences("corpus/*.txt", blocksize="64 MiB")
    >>> sentences.to_textfiles("out/*.txt")   # or .count().compute(), .map(...), ...

read_sentences() cuts each file into blocks of about blocksize bytes, each
moved to the first safe line cut after its nominal start: a NUL, or a line
feed that is certainly a character boundary (in malformed text a stray lead
byte can take a line feed into its character; such a line feed is no cut),
and in wrapped text only one that ends a blank line. Every block is then
split on its own, with no coordination, and the bag holds exactly the
sentences that split_file() gives for each file, in file order then text
order. Needs Dask (Debian: python3-dask, python3-distributed); importing
varnel does not.
"""

import io
from typing import Any, Dict, List, Optional, Sequence, Union

import dask
import dask.bag
import fsspec
from dask.utils import parse_bytes

from . import _varnel
from ._files import (Abbreviations, check_block_size, kept_abbreviations,
                     sentences_of_stream)
from ._varnel import split

__all__ = ["read_sentences", "split_bag"]

# How far a search for a block's start reads at a time, and how much a
# partition's reader reads at a time.
_SEARCH_CHUNK = 1 << 16
_SPLIT_BLOCK = 1 << 20
# In wrapped text a search for a blank line reads at most this many blocks
# past a block's nominal edge: a block then holds at most this many and one.
_WRAPPED_REACH = 8


def read_sentences(paths: Union[str, Sequence[str]], encoding: str = "utf-8",
                   blocksize: Union[int, str, None] = "64 MiB", *, errors: str = "strict",
                   attach_closers: bool = False, reader: bool = False, wrapped: bool = False,
                   abbreviations: Optional[Abbreviations] = None,
                   storage_options: Optional[Dict[str, Any]] = None) -> dask.bag.Bag:
    """A Dask bag of the sentences (str) of one or more files, in order.

    paths: a path, a glob pattern or a URL that fsspec understands (file://,
    and the remote schemes whose packages are installed), or a list of them.
    blocksize: bytes (at least 1, or a string such as "64 MiB") per
    partition, None for one partition per file. The sentences are those of
    split_file() on each file with the same encoding ("auto" too: each file's
    first 64 KiB decide), errors and options; a path of abbreviations must be
    readable where the workers run.

    Wrapped text (wrapped=True) is cut into blocks only after a blank line or
    a NUL. A block's edge moves at most 8 blocks on to find one: where a file
    has none that near, computing the bag raises ValueError naming the file
    and the byte; blocksize=None then reads each file as one partition.

    Raises ValueError for another encoding, a word that is no abbreviation or
    a block size below 1, FileNotFoundError naming a path that does not exist
    or a pattern that matches nothing.
    """
    abbreviations = kept_abbreviations(abbreviations)
    options = {"attach_closers": attach_closers, "reader": reader, "wrapped": wrapped,
               "abbreviations": abbreviations}
    # The encoding and the options are checked now; the tasks get the codec's name.
    encoding = _varnel.BlockSplitter(encoding, **options).encoding
    block = parse_bytes(blocksize) if isinstance(blocksize, str) else blocksize
    if block is not None:
        check_block_size(block, "blocksize")
    fs, _, files = fsspec.get_fs_token_paths(paths, mode="rb",
                                             storage_options=storage_options or {})
    if not files:
        raise FileNotFoundError("varnel: no file matches %r" % (paths,))
    reach = _WRAPPED_REACH * block if wrapped and block else None
    parts = []
    for path in files:
        size = fs.size(path)
        starts = list(range(0, size, block)) if block else [0]
        for start in starts or [0]:
            end = min(start + block, size) if block else size
            parts.append(dask.delayed(_block_sentences, pure=True)(
                fs, path, start, end, size, encoding, errors, options, reach))
    return dask.bag.from_delayed(parts)


def split_bag(bag: dask.bag.Bag, encoding: str = "utf-8", *, attach_closers: bool = False,
              reader: bool = False, wrapped: bool = False,
              abbreviations: Optional[Abbreviations] = None) -> dask.bag.Bag:
    """A bag of the sentences of the texts (str or bytes) of bag, in order.

    Each text is split on its own as split() splits it: str gives str, bytes
    give bytes.
    """
    options = {"attach_closers": attach_closers, "reader": reader, "wrapped": wrapped,
               "abbreviations": kept_abbreviations(abbreviations)}
    split(b"", encoding, **options)  # checks the encoding and the options now
    return bag.map_partitions(_split_texts, encoding, options)


def _split_texts(texts, encoding, options) -> List[Any]:
    return [sentence for text in texts for sentence in split(text, encoding, **options)]


def _block_sentences(fs, path, start, end, size, encoding, errors, options, reach):
    """The sentences of the block of path that starts at the first safe cut at
    or after start and ends at the first one at or after end; a cut is looked
    for up to reach bytes on (None: as far as it takes)."""
    with fs.open(path, "rb") as f:
        if encoding == "auto":
            encoding = _varnel.detect_encoding(f.read(_varnel.DETECT_BYTES))
        first, last = (_cut_at_or_after(f, edge, size, encoding, options["wrapped"], reach)
                       for edge in (start, end))
        for edge, cut in ((start, first), (end, last)):
            if cut is None:
                raise ValueError(
                    "varnel: wrapped text is cut into blocks only after a blank line, and %s "
                    "has none in the %d bytes after byte %d: give a larger blocksize, or "
                    "blocksize=None for one partition a file" % (path, reach, edge))
        if first >= last:
            return []
        f.seek(first)
        splitter = _varnel.BlockSplitter(encoding, stream_start=first == 0, **options)
        return list(sentences_of_stream(_Range(f, last - first), False, splitter, _SPLIT_BLOCK,
                                        errors, False, first, path))


def _cut_at_or_after(f, position, size, encoding, wrapped, reach):
    """The first safe cut of the file at or after position, or None when
    there is none in the reach bytes after it (None: no bound); the file's
    start and end are cuts."""
    if position <= 0 or position >= size:
        return max(0, min(position, size))
    # A cut right at position is a line feed or a NUL right before it: the
    # search starts there, behind the bytes that decide whether it is a cut,
    # read back as far as they may reach.
    anchor = position - 1
    window_start, window = anchor, b""
    while window_start > 0 and _varnel.block_cut_context(window, encoding, wrapped) == 0:
        back = min(window_start, _SEARCH_CHUNK if window else 8)
        window_start -= back
        f.seek(window_start)
        window = f.read(back) + window
    f.seek(anchor)
    search_from = len(window)
    while reach is None or window_start + search_from - position <= reach:
        chunk = f.read(_SEARCH_CHUNK)
        if not chunk:
            return size
        window += chunk
        cut = _varnel.first_block_cut(window, search_from, encoding, wrapped)
        if cut >= 0:
            return window_start + cut
        keep = _varnel.block_cut_context(window, encoding, wrapped)
        window_start += keep
        window = window[keep:]
        search_from = len(window)
    return None


class _Range(io.RawIOBase):
    """The next size bytes of a file, as a binary file of their own."""

    def __init__(self, f, size):
        super().__init__()
        self._f = f
        self._left = size

    def readable(self):
        return True

    def read(self, size=-1):
        if size < 0 or size > self._left:
            size = self._left
        data = self._f.read(size) if size else b""
        self._left -= len(data)
        return data
