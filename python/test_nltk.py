"""Tests of varnel.nltk with NLTK (Debian's python3-nltk): the tokenizer
answers as varnel.split does, through NLTK's interface and its corpus reader,
and the README's example prints what it says."""

import contextlib
import io
import os
import re
import shutil
import tempfile
import unittest

from testsupport import HERE, varnel

from nltk.corpus.reader import PlaintextCorpusReader  # noqa: E402
from nltk.tokenize.api import TokenizerI  # noqa: E402

from varnel.nltk import SentenceTokenizer  # noqa: E402

ROOT = os.path.join(HERE, "..")


class SentenceTokenizerTest(unittest.TestCase):
    # A byte-order mark, and characters of one to four bytes in UTF-8.
    TEXT = "\ufeff你好。Hi there. Olé! Bye 😀？再见"

    def test_it_is_nltks_tokenizer_and_splits_as_split(self):
        tokenizer = SentenceTokenizer()
        self.assertIsInstance(tokenizer, TokenizerI)
        want = varnel.split(self.TEXT)
        self.assertEqual(tokenizer.tokenize(self.TEXT), want)
        spans = list(tokenizer.span_tokenize(self.TEXT))
        self.assertEqual([self.TEXT[start:end] for start, end in spans], want)
        self.assertEqual(spans[0], (1, 4))  # characters, the mark among them
        # NLTK's own methods on top of the two.
        self.assertEqual(tokenizer.tokenize_sents([self.TEXT, "A. B"]), [want, ["A.", "B"]])
        self.assertEqual(list(tokenizer.span_tokenize_sents(["A. B"])), [[(0, 2), (3, 4)]])

    def test_options_as_split_takes_them(self):
        text = "他说：“好。”He met Zq. Smith there. Then\nleft."
        for encoding, options in (("utf-8", {"attach_closers": True}), ("gbk", {"reader": True}),
                                  ("gb18030", {"abbreviations": ["Zq"]}),
                                  ("utf-8", {"abbreviations": (w for w in ["Zq"])}),
                                  ("gbk", {"wrapped": True, "abbreviations": [("Zq", "title")]})):
            with self.subTest(encoding=encoding, options=options):
                tokenizer = SentenceTokenizer(encoding, **options)
                if isinstance(options.get("abbreviations"), type(w for w in [])):
                    options = {"abbreviations": ["Zq"]}  # the generator was kept as a tuple
                want = varnel.split(text, encoding, **options)
                for _ in range(2):  # the options serve every call
                    self.assertEqual(tokenizer.tokenize(text), want)
                    spans = list(tokenizer.span_tokenize(text))
                    self.assertEqual([text[start:end] for start, end in spans], want)
        self.assertIn("He met Zq. Smith there.", SentenceTokenizer(abbreviations=["Zq"]).tokenize(text))
        self.assertIn("Then\nleft.", SentenceTokenizer(wrapped=True).tokenize(text))

    def test_bad_options_fail_when_it_is_made(self):
        for encoding, options, error in (("latin-1", {}, ValueError),
                                         ("utf-8", {"abbreviations": ["no word"]}, ValueError),
                                         ("utf-8", {"abbreviations": "/no/such/file"},
                                          FileNotFoundError),
                                         ("utf-8", {"abbreviations": [("Zq", "titel")]},
                                          ValueError)):
            with self.subTest(encoding=encoding, options=options), self.assertRaises(error):
                SentenceTokenizer(encoding, **options)

    def test_a_corpus_reader_takes_it(self):
        directory = tempfile.mkdtemp(prefix="varnel-nltk-")
        self.addCleanup(shutil.rmtree, directory)
        paragraphs = ["你好。Hi there. Bye", "再见！Good night."]
        with open(os.path.join(directory, "text.txt"), "w", encoding="utf-8") as f:
            f.write("\n\n".join(paragraphs) + "\n")
        corpus = PlaintextCorpusReader(directory, ["text.txt"], sent_tokenizer=SentenceTokenizer())
        want = [sentence for paragraph in paragraphs for sentence in varnel.split(paragraph)]
        self.assertEqual(["".join(words) for words in corpus.sents()],
                         [sentence.replace(" ", "") for sentence in want])

    def test_the_readme_example_prints_what_it_says(self):
        with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        example = re.search(r"<!-- pip-example: nltk.py -->\n```python\n(.*?)```", readme,
                            re.S).group(1)
        said = [line.split("#", 1)[1].strip() for line in example.splitlines()
                if line.startswith("print(")]
        self.assertEqual(len(said), 3)
        out = io.StringIO()
        cwd = os.getcwd()
        os.chdir(ROOT)  # the example reads samples/
        try:
            with contextlib.redirect_stdout(out):
                exec(compile(example, "README.md", "exec"), {})
        finally:
            os.chdir(cwd)
        self.assertEqual(out.getvalue().splitlines(), said)


if __name__ == "__main__":
    unittest.main()
