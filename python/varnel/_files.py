"""split_file(): the sentences of a file of any size, a block at a time."""

import os
import sys
from typing import BinaryIO, Iterable, Iterator, Optional, Tuple, Union

from . import _varnel

PathOrFile = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]", BinaryIO]
# A path of a file of words, or words and (word, kind) pairs.
Abbreviations = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]",
                      Iterable[Union[str, Tuple[str, str]]]]

_DEFAULT_BLOCK = 1 << 20


def split_file(file: PathOrFile, encoding: str = "utf-8", block_size: int = _DEFAULT_BLOCK, *,
               errors: str = "strict", binary: bool = False, attach_closers: bool = False,
               reader: bool = False, wrapped: bool = False,
               abbreviations: Optional[Abbreviations] = None) -> "_SentenceFile":
    """An iterator over the sentences of a file, in order.

    file is a path (str, bytes or os.PathLike), opened and closed here, or a
    file object open for reading bytes, read from where it stands and left
    open. The sentences are exactly those of split() on the whole content as
    bytes, line breaks kept, each decoded with encoding and errors as
    bytes.decode() does (a UnicodeDecodeError, naming the file and the byte
    offset in it, comes after the sentences before it); with binary=True, the
    bytes themselves.

    encoding is "utf-8", "gbk", "gb18030" (split as GBK, decoded as GB18030),
    or "auto": UTF-8 when the first 64 KiB are well-formed UTF-8, else GBK. In
    UTF-8 a byte-order mark at the start is dropped. The options are split()'s.

    The file is read block_size bytes at a time and split in parts that end
    at a NUL, at a line feed that is certainly a character boundary (in
    wrapped text, one that ends a blank line), or in a long line or paragraph
    between two sentences that nothing that follows can change, so memory
    stays within a few blocks and about twice the longest sentence.
    The iterator is also a context manager that closes the file it opened.

    Raises ValueError for another encoding, a word that is no abbreviation,
    or a block_size that is not an int from 1 to sys.maxsize, OSError naming
    the file when it cannot be opened or read, TypeError when file is
    neither a path nor a binary file.
    """
    options = {"attach_closers": attach_closers, "reader": reader, "wrapped": wrapped,
               "abbreviations": abbreviations}
    return _SentenceFile(file, encoding, block_size, errors, binary, options)


def check_block_size(block_size, name="block_size"):
    """Refuses what is no block size: ValueError."""
    if isinstance(block_size, bool) or not isinstance(block_size, int) \
            or not 1 <= block_size <= sys.maxsize:
        raise ValueError("varnel: %s must be an int from 1 to %d, not %r"
                         % (name, sys.maxsize, block_size))


def kept_abbreviations(abbreviations):
    """abbreviations as they can be used again and again (and pickled): the
    words and pairs of an iterable in a tuple; a path or None as it is."""
    if abbreviations is None or isinstance(abbreviations, (str, bytes, os.PathLike)):
        return abbreviations
    return tuple(abbreviations)


class _SentenceFile:
    """split_file's iterator; iteration itself runs in a generator."""

    def __init__(self, file, encoding, block_size, errors, binary, options):
        # The encoding and the options are checked before the file is opened.
        splitter = _varnel.BlockSplitter(encoding, **options)
        check_block_size(block_size)
        if isinstance(file, (str, bytes, os.PathLike)):
            self._file = open(file, "rb", buffering=0)
            self._owned = True
            offset = 0
        elif hasattr(file, "read"):
            self._file = file
            self._owned = False
            offset = _position(file)
        else:
            raise TypeError("varnel.split_file() takes a path or a binary file, not %s"
                            % type(file).__name__)
        # The generator closes a file opened here once it is done, closed or
        # collected; a `for` loop keeps only the generator.
        self._sentences = sentences_of_stream(self._file, self._owned, splitter, block_size,
                                              errors, binary, offset)

    def __iter__(self) -> Iterator[Union[str, bytes]]:
        return self._sentences

    def __next__(self) -> Union[str, bytes]:
        return next(self._sentences)

    def close(self) -> None:
        """Stops the iteration; closes the file if split_file opened it."""
        self._sentences.close()
        if self._owned:
            self._file.close()  # also when the iteration never started

    def __enter__(self) -> "_SentenceFile":
        return self

    def __exit__(self, *exc_info):
        self.close()


def _position(file):
    """Where a file object stands, or 0 when it cannot tell (a pipe)."""
    try:
        return file.tell()
    except (AttributeError, OSError, ValueError):
        return 0


def _read(file, name, size):
    try:
        data = file.read(size)
    except OSError as error:
        if error.filename is None and error.errno is not None:
            raise OSError(error.errno, error.strerror, name) from error
        raise
    if not isinstance(data, bytes):
        raise TypeError("varnel.split_file() needs a file open for reading bytes, not text")
    return data


def sentences_of_stream(file, owned, splitter, block_size, errors, binary, offset, name=None):
    """The sentences of the binary file object, read block_size bytes at a
    time and split with splitter (a BlockSplitter); offset is where the file
    stands, name what it is called in messages (by default its name)."""
    if name is None:
        name = getattr(file, "name", None)
        if not isinstance(name, (str, bytes)):
            name = repr(file)
    try:
        carry = b""
        while True:
            # Where the carry holds no cut yet, the splitter says how much it wants.
            data = _read(file, name, max(block_size, splitter.wanted() - len(carry)))
            final = not data
            block = carry + data if carry else data
            sentences, used, error, error_at = splitter.split(block, final, binary=binary,
                                                              errors=errors)
            carry = block[used:]
            yield from sentences
            if error is not None:
                raise UnicodeDecodeError(
                    error.encoding, error.object, error.start, error.end,
                    "%s, in %s at byte %d" % (error.reason, os.fsdecode(name), offset + error_at)
                ) from None
            if final:
                return
    finally:
        if owned:
            file.close()
