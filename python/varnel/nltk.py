"""Varnel's sentences behind NLTK's tokenizer interface.

    >>> from varnel.nltk import SentenceTokenizer
    >>> tokenizer = SentenceTokenizer()
    >>> tokenizer.tokenize("你好。Hi there. Bye")
    ['你好。', 'Hi there.', 'Bye']
    >>> list(tokenizer.span_tokenize("你好。Hi there."))
    [(0, 3), (3, 12)]

Where NLTK's punkt cannot split Chinese, a corpus reader takes this one:
PlaintextCorpusReader(root, files, sent_tokenizer=SentenceTokenizer()).
Needs NLTK (Debian: python3-nltk); importing varnel does not.
"""

from typing import Iterator, List, Optional, Tuple

from nltk.tokenize.api import TokenizerI

from ._files import Abbreviations, kept_abbreviations
from ._varnel import spans, split

__all__ = ["SentenceTokenizer"]


class SentenceTokenizer(TokenizerI):
    """Splits str into sentences as varnel.split() does, with its options.

    encoding is the one whose rules apply: "utf-8", "gbk" or "gb18030" (a
    text must be one that the encoding can hold). The options are checked,
    and a file of abbreviations read, when the tokenizer is made.
    """

    def __init__(self, encoding: str = "utf-8", *, attach_closers: bool = False,
                 reader: bool = False, wrapped: bool = False,
                 abbreviations: Optional[Abbreviations] = None):
        self._encoding = encoding
        self._options = {"attach_closers": attach_closers, "reader": reader, "wrapped": wrapped,
                         "abbreviations": kept_abbreviations(abbreviations)}
        split("", encoding, **self._options)

    def tokenize(self, s: str) -> List[str]:
        """The sentences of s, in order."""
        return split(s, self._encoding, **self._options)

    def span_tokenize(self, s: str) -> Iterator[Tuple[int, int]]:
        """(start, end) of each sentence of s, in characters: s[start:end]."""
        offsets = spans(s, self._encoding, **self._options)
        return zip(offsets[::2], offsets[1::2])
