"""Tests of varnel.dask on a local cluster of two worker processes: the bag
holds the sentences that split_file gives for each file, in order."""

import glob
import logging
import os
import re
import shutil
import tempfile
import unittest

from testsupport import HERE, PACKAGE_DIR, as_printed, sample, varnel, varnel_split_output

# The workers are processes of their own: they import the package under test.
os.environ["PYTHONPATH"] = os.pathsep.join(filter(None, [PACKAGE_DIR,
                                                         os.environ.get("PYTHONPATH")]))

import dask.bag  # noqa: E402
from distributed import Client, LocalCluster  # noqa: E402

from varnel.dask import read_sentences, split_bag  # noqa: E402

BLOCK = 8192


def lines_of(name, size):
    """The sample, with CRLF in every other copy, to about size bytes."""
    data = sample(name)
    copies = [data if i % 2 else data.replace(b"\n", b"\r\n") for i in range(size // len(data) + 1)]
    return b"".join(copies)


def with_stray_lead_bytes(data, lead):
    """data with a lead byte right before a line feed near every block edge:
    the line feed one byte before the edge, at it, or just after it."""
    text = bytearray(data)
    for block in range(1, len(text) // BLOCK):
        feed = block * BLOCK + block % 4 - 2
        text[feed - 1:feed + 1] = lead + b"\n"
    return bytes(text)


def hard_wrapped(name, size, encoding):
    """The sample with a line break after every comma, to about size bytes,
    and a blank line of blanks around each block edge: the edge anywhere in
    it, or in the line feeds around it."""
    comma = "，".encode(encoding)
    text = bytearray(lines_of(name, size).replace(comma, comma + b"\n"))
    blank = "\n \u3000\r\n".encode(encoding)
    for block in range(1, len(text) // BLOCK):
        at = block * BLOCK - block % (len(blank) + 2)
        text[at:at + len(blank)] = blank
    return bytes(text)


class DaskTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                   dashboard_address=None, silence_logs=logging.CRITICAL)
        cls.client = Client(cls.cluster)
        cls.dir = tempfile.mkdtemp(prefix="varnel-dask-")
        cls.corpus = {}
        # 你好 without an end mark, in UTF-8 and GBK: a text with no line feed.
        no_line = {"utf-8": "你好，".encode() * 9000, "gbk": b"\xC4\xE3\xBA\xC3\xA3\xAC" * 9000}
        for encoding, name, lead in (("utf-8", "zh-utf8.txt", b"\xE4"),
                                     ("gbk", "zh-gbk.txt", b"\xC4")):
            english = sample("en.txt")  # ASCII, the same bytes in both encodings
            texts = [lines_of(name, 300_000) + b"\0" + english * 40,
                     no_line[encoding] + b"\n" + lines_of(name, 20_000),
                     with_stray_lead_bytes(lines_of(name, 200_000), lead)]
            cls.corpus[encoding] = [cls.write("%s-%d.txt" % (encoding, i), text)
                                    for i, text in enumerate(texts)]

    @classmethod
    def tearDownClass(cls):
        cls.client.close()
        cls.cluster.close()
        shutil.rmtree(cls.dir)

    @classmethod
    def write(cls, name, data):
        path = os.path.join(cls.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def expected(self, paths, encoding, **options):
        return [s for path in paths for s in varnel.split_file(path, encoding, **options)]

    def test_the_cluster_has_two_workers(self):
        self.assertEqual(len(self.client.scheduler_info()["workers"]), 2)

    def test_the_corpus_as_split_file_and_varnel_split_give_it(self):
        for encoding, paths in self.corpus.items():
            with self.subTest(encoding=encoding):
                bag = read_sentences(paths, encoding, blocksize=BLOCK, errors="replace")
                self.assertGreater(bag.npartitions, 50)
                got = bag.compute()
                self.assertEqual(got, self.expected(paths, encoding, errors="replace"))
                for path in paths:
                    printed = varnel_split_output(path, encoding)
                    self.assertEqual(as_printed(list(varnel.split_file(path, encoding,
                                                                       binary=True))), printed)

    def test_a_glob_and_a_file_url_read_the_files_in_order(self):
        paths = self.corpus["utf-8"]
        want = self.expected(paths, "utf-8", errors="replace")
        pattern = os.path.join(self.dir, "utf-8-*.txt")
        self.assertEqual(read_sentences(pattern, blocksize=BLOCK, errors="replace").compute(), want)
        urls = ["file://" + path for path in paths]
        self.assertEqual(read_sentences(urls, blocksize="8 KiB", errors="replace").compute(), want)
        self.assertEqual(read_sentences(paths, blocksize=None, errors="replace").compute(), want)

    def test_closers_across_block_edges(self):
        # 他说：“好。”, with the closing quote on either side of many block edges.
        sentence = "他说：“好。”".encode()
        text = bytearray(lines_of("zh-utf8.txt", 100_000))
        for block in range(1, len(text) // BLOCK):
            at = block * BLOCK - len(sentence) + block % len(sentence)
            text[at:at + len(sentence)] = sentence
        path = self.write("closers.txt", bytes(text))
        for options in ({"attach_closers": True}, {"reader": True}):
            with self.subTest(options=options):
                got = read_sentences(path, blocksize=BLOCK, errors="replace", **options).compute()
                self.assertEqual(got, self.expected([path], "utf-8", errors="replace", **options))

    def test_wrapped_text_is_cut_only_after_blank_lines(self):
        # One paragraph of many lines: under 8 blocks it is one partition's,
        # over it is refused rather than read to the end by every block.
        lines = "".join("Line %d of a paragraph,\n" % i for i in range(6000)).encode()
        for encoding, name in (("utf-8", "zh-utf8.txt"), ("gbk", "zh-gbk.txt")):
            with self.subTest(encoding=encoding):
                paths = [self.write("wrapped-%s.txt" % encoding,
                                    hard_wrapped(name, 150_000, encoding)),
                         self.write("paragraph-%s.txt" % encoding, lines[:60_000])]
                got = read_sentences(paths, encoding, blocksize=BLOCK, errors="replace",
                                     wrapped=True).compute()
                want = self.expected(paths, encoding, errors="replace", wrapped=True)
                self.assertEqual(got, want)
                self.assertNotEqual(want, self.expected(paths, encoding, errors="replace",
                                                        reader=True))
        path = self.write("long-paragraph.txt", lines)
        with self.assertRaisesRegex(ValueError, "long-paragraph.txt has none in the 65536 bytes "
                                                "after byte 8192"):
            read_sentences(path, blocksize=BLOCK, wrapped=True).compute()
        got = read_sentences(path, blocksize=None, wrapped=True).compute()
        self.assertEqual(got, self.expected([path], "utf-8", wrapped=True))
        bag = split_bag(dask.bag.from_sequence(["One\nline. Two\n\nThree"]), wrapped=True)
        self.assertEqual(bag.compute(), ["One\nline.", "Two", "Three"])

    def test_a_missing_file_fails_with_its_name(self):
        missing = os.path.join(self.dir, "missing.txt")
        with self.assertRaisesRegex(FileNotFoundError, "missing.txt"):
            read_sentences([self.corpus["utf-8"][0], missing], blocksize=BLOCK).compute()
        path = self.write("gone.txt", b"A. B")
        bag = read_sentences(path)
        os.remove(path)
        with self.assertRaisesRegex(FileNotFoundError, "gone.txt"):
            bag.compute()
        with self.assertRaises(FileNotFoundError):
            read_sentences(os.path.join(self.dir, "nothing-*.txt"))

    def test_split_bag_splits_each_text(self):
        texts = ["你好。Hi there. Bye", "One\nTwo", b"A! B", ""]
        got = split_bag(dask.bag.from_sequence(texts, npartitions=2)).compute()
        self.assertEqual(got, ["你好。", "Hi there.", "Bye", "One\n", "Two", b"A!", b"B"])
        gbk = dask.bag.from_sequence(["你好！再见"], npartitions=1)
        self.assertEqual(split_bag(gbk, "gbk").compute(), ["你好！", "再见"])
        with self.assertRaises(ValueError):
            split_bag(gbk, "latin-1")

    def test_a_block_size_below_one_is_refused(self):
        path = self.corpus["utf-8"][0]
        for blocksize in (0, -1, "0 B", 1.5, 2**70):
            with self.subTest(blocksize=blocksize), self.assertRaises(ValueError):
                read_sentences(path, blocksize=blocksize)

    def test_the_to_textfiles_recipe_as_written(self):
        with open(os.path.join(HERE, "..", "docs", "distributed.md")) as f:
            doc = f.read()
        recipe = re.search(r"<!-- recipe: to_textfiles -->\n```python\n(.*?)```", doc, re.S).group(1)
        out = os.path.join(self.dir, "parts")
        # Clean UTF-8, with a line longer than several blocks: empty partitions.
        corpus = os.path.join(self.dir, "recipe")
        os.mkdir(corpus)
        paths = [os.path.join(corpus, "%d.txt" % i) for i in range(2)]
        for source, path in zip(self.corpus["utf-8"], paths):
            shutil.copyfile(source, path)
        for url, local in (("s3://corpus/zh/*.txt", os.path.join(corpus, "*.txt")),
                           ("s3://corpus/sentences/*.txt", os.path.join(out, "*.txt")),
                           ('"64 MiB"', "%d" % BLOCK)):
            self.assertIn(url, recipe)
            recipe = recipe.replace(url, local)
        exec(compile(recipe, "docs/distributed.md", "exec"), {"print": lambda *args: None})
        parts = sorted(glob.glob(os.path.join(out, "*.txt")),
                       key=lambda name: int(os.path.basename(name).split(".")[0]))
        self.assertGreater(len(parts), 20)
        self.assertIn(0, [os.path.getsize(part) for part in parts])  # an empty partition
        written = b""
        for part in parts:
            with open(part, "rb") as f:
                written += f.read()
        printed = b"".join(varnel_split_output(path, "utf-8", "--attach-closers") for path in paths)
        self.assertEqual(written, printed)

    def test_auto_and_abbreviations_as_split_file_takes_them(self):
        for encoding, paths in self.corpus.items():
            with self.subTest(encoding=encoding):
                # Stray lead bytes make the third file GBK to the detection.
                got = read_sentences(paths, "auto", blocksize=BLOCK, errors="replace").compute()
                self.assertEqual(got, self.expected(paths, "auto", errors="replace"))
        text = "He met Zq. Smith there. Then left.\n" * 3000
        path = self.write("abbreviations.txt", text.encode())
        words = self.write("words.txt", b"Zq\n")
        for given in (words, ["Zq"], [("Zq", "title")]):
            with self.subTest(given=given):
                got = read_sentences(path, blocksize=BLOCK, abbreviations=given).compute()
                self.assertEqual(got, self.expected([path], "utf-8", abbreviations=given))
                self.assertEqual(got[0], "He met Zq. Smith there.")
                bag = split_bag(dask.bag.from_sequence([text[:70]]), abbreviations=given)
                self.assertEqual(bag.compute()[0], "He met Zq. Smith there.")

    def test_a_byte_order_mark_only_at_the_start_of_a_file(self):
        # A mark at the start of the file and at the start of every line, so
        # that blocks start with one too: only the file's first is dropped.
        lines = lines_of("zh-utf8.txt", 100_000).replace(b"\n", b"\n\xEF\xBB\xBF")
        path = self.write("marks.txt", b"\xEF\xBB\xBF" + lines)
        got = read_sentences(path, blocksize=BLOCK).compute()
        want = self.expected([path], "utf-8")
        self.assertEqual(got, want)
        self.assertFalse(want[0].startswith("\ufeff"))
        self.assertGreater(sum(s.startswith("\ufeff") for s in want), 100)

    def test_a_decoding_error_names_the_file_and_the_byte(self):
        # The blocks are decoded at once, so any of them may fail first: the
        # byte named must be the bad byte in the file.
        path = self.corpus["utf-8"][2]  # stray lead bytes
        with self.assertRaises(UnicodeDecodeError) as caught:
            read_sentences(path, blocksize=BLOCK).compute()
        error = caught.exception
        at = int(re.search(r"in %s at byte (\d+)$" % re.escape(path), str(error)).group(1))
        with open(path, "rb") as f:
            data = f.read()
        bad = error.object[error.start:error.end]
        self.assertEqual(data[at:at + len(bad)], bad)
        self.assertNotEqual(at, error.start)


if __name__ == "__main__":
    unittest.main()
