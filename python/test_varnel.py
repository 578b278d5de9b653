"""Tests of the package varnel: its compiled splitter against libVarnel.so,
the shared split cases and varnel-split."""

import io
import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

from testsupport import (HERE, PACKAGE_DIR, SAMPLES, LibrarySplitter, as_printed, sample,
                         split_cases, varnel, varnel_split_output)

LIBRARY = LibrarySplitter()


def sentences_at(data, spans):
    return [data[spans[i]:spans[i + 1]] for i in range(0, len(spans), 2)]


def variants(data):
    """The text, with CRLF line ends, and the two joined by a NUL: long enough
    (over 16 KB) that the splitter works with the GIL released."""
    text = data * 8 + b"\0" + data.replace(b"\n", b"\r\n") * 8
    return {"plain": data, "long, CRLF and NUL": text * 2}


BOM = b"\xEF\xBB\xBF"


class SplitCasesTest(unittest.TestCase):
    def test_shared_cases_through_every_function(self):
        for name, encoding, text, sentences in split_cases():
            if encoding == "utf-8" and text.startswith(BOM):
                # The package drops the mark that the library keeps.
                sentences = LIBRARY.split(text[len(BOM):], encoding)
            with self.subTest(name):
                self.assertEqual(varnel.split(text, encoding), sentences)
                self.assertEqual(list(varnel.iter_split(text, encoding)), sentences)
                self.assertEqual(sentences_at(text, varnel.spans(text, encoding)), sentences)
                try:
                    decoded = text.decode(encoding)
                except UnicodeDecodeError:
                    continue  # no str encodes to these bytes
                want = [s.decode(encoding) for s in sentences]
                self.assertEqual(varnel.split(decoded, encoding), want)
                self.assertEqual(list(varnel.iter_split(decoded, encoding)), want)
                self.assertEqual(sentences_at(decoded, varnel.spans(decoded, encoding)), want)

    # The ctypes binding's cases, which the package answers alike.
    CASES = [
        ("你好。Hi there. Bye", ["你好。", "Hi there.", "Bye"]),
        ("Dr. Who? Yes!No", ["Dr.", "Who?", "Yes!", "No"]),
        ("你好. Bye", ["你好. Bye"]),  # a '.' ends nothing after a Chinese character
        ("  一！二？\n三", ["一！", "二？", "三"]),
        ("a\nb\r\nc", ["a\n", "b\r", "c"]),
        ("丂丄。再见！x", ["丂丄。", "再见！", "x"]),  # GBK 81 40 81 41: second bytes '@', 'A'
        ("One\0Two. Three\0\0Four", ["One", "Two.", "Three", "Four"]),  # a NUL ends a text
        ("", []),
        ("   ", []),
    ]

    def test_str_gives_str_and_bytes_give_bytes(self):
        for text, expected in self.CASES:
            for encoding in ("utf-8", "gbk", "UTF8", "cp936"):
                with self.subTest(text=text, encoding=encoding):
                    self.assertEqual(varnel.split(text, encoding), expected)
            for encoding in ("utf-8", "gbk"):
                data = text.encode(encoding)
                want = [s.encode(encoding) for s in expected]
                for given in (data, bytearray(data), memoryview(data)):
                    with self.subTest(text=text, encoding=encoding, type=type(given)):
                        self.assertEqual(varnel.split(given, encoding), want)
                        self.assertTrue(all(type(s) is bytes for s in varnel.split(given, encoding)))

    def test_any_buffer_short_or_long_contiguous_or_not(self):
        data = "你好。Hi there. Bye\n".encode()
        for given in (data, data * 2000):  # the long one is split without the GIL
            for view in (memoryview(given), memoryview(b"x".join(bytes([c]) for c in given))[::2],
                         memoryview(bytearray(given)).toreadonly()):
                with self.subTest(size=len(given), contiguous=view.contiguous):
                    self.assertEqual(varnel.split(view), varnel.split(bytes(view)))
                    self.assertEqual(varnel.spans(view).tolist(),
                                     varnel.spans(bytes(view)).tolist())
                    self.assertEqual(list(varnel.iter_split(view)), varnel.split(bytes(view)))

    def test_iter_split_keeps_what_it_was_given(self):
        data = bytearray(b"One. Two. Three")
        sentences = varnel.iter_split(data)
        data[:] = b"xxxxxxxxxxxxxxx"
        self.assertEqual(list(sentences), [b"One.", b"Two.", b"Three"])

    def test_str_of_characters_of_every_width(self):
        # One to four bytes in UTF-8; str slices must fall on the same characters.
        self.assertEqual(varnel.split("aé中😀。b😀! c\U0010FFFF"), ["aé中😀。", "b😀!", "c\U0010FFFF"])
        self.assertEqual(varnel.split("café! Olé? x" * 2000)[:3], ["café!", "Olé?", "xcafé!"])

    def test_gbk_bytes_are_what_the_library_splits(self):
        # 你好。再见 in GBK: the full stop is A1 A3.
        self.assertEqual(varnel.split(b"\xC4\xE3\xBA\xC3\xA1\xA3\xD4\xD9\xBC\xFB", "gbk"),
                         [b"\xC4\xE3\xBA\xC3\xA1\xA3", b"\xD4\xD9\xBC\xFB"])
        # UTF-8 bytes read as GBK hold no GBK full stop: one sentence.
        utf8 = "你好。再见".encode("utf-8")
        self.assertEqual(varnel.split(utf8, "gbk"), [utf8])


class LibraryTest(unittest.TestCase):
    """The package gives what libVarnel.so gives, on the samples."""

    def test_samples_as_the_library_splits_them(self):
        for name, encoding in SAMPLES:
            for variant, data in variants(sample(name)).items():
                with self.subTest(sample=name, variant=variant):
                    want = LIBRARY.split(data, encoding)
                    self.assertGreater(len(want), 5)
                    self.assertEqual(varnel.split(data, encoding), want)
                    self.assertEqual(list(varnel.iter_split(data, encoding)), want)
                    self.assertEqual(sentences_at(data, varnel.spans(data, encoding)), want)
                    text = data.decode(encoding)
                    decoded = [s.decode(encoding) for s in want]
                    self.assertEqual(varnel.split(text, encoding), decoded)
                    self.assertEqual(list(varnel.iter_split(text, encoding)), decoded)

    def test_spans_are_offsets_into_the_data(self):
        data = b"  One. \xE4\xBD\xA0\xE5\xA5\xBD\xE3\x80\x82\nTwo"  # One. 你好。\nTwo
        self.assertEqual(varnel.spans(data).tolist(), [2, 6, 7, 16, 17, 20])
        self.assertEqual(varnel.spans(data).typecode, "Q")
        self.assertEqual(varnel.spans(b"").tolist(), [])


class OptionsTest(unittest.TestCase):
    """Every function gives the same sentences under each option."""

    TEXT = "他说：“下个月就要上线了。”她问：“真的吗？！”（是的。）Yes!” he said. “No.” 《快乐！星期天》\n"

    def test_functions_agree_under_every_option(self):
        for options in ({}, {"attach_closers": True}, {"reader": True},
                        {"attach_closers": True, "reader": True}, {"wrapped": True}):
            for encoding in ("utf-8", "gbk"):
                with self.subTest(options=options, encoding=encoding):
                    data = self.TEXT.encode(encoding) * 3
                    want = varnel.split(data, encoding, **options)
                    self.assertEqual(varnel.split(data.decode(encoding), encoding, **options),
                                     [s.decode(encoding) for s in want])
                    self.assertEqual(list(varnel.iter_split(data, encoding, **options)), want)
                    self.assertEqual(sentences_at(data, varnel.spans(data, encoding, **options)),
                                     want)
                    self.assertEqual(list(varnel.split_file(io.BytesIO(data), encoding, 16,
                                                            binary=True, **options)), want)

    def test_options_move_the_cuts(self):
        cases = [
            ("你好。”再见", {}, ["你好。", "”再见"]),
            ("你好。”再见", {"attach_closers": True}, ["你好。”", "再见"]),
            ("什么？！《快乐！星期天》好。", {"attach_closers": True},
             ["什么？", "！", "《快乐！", "星期天》好。"]),
            ("什么？！《快乐！星期天》好。", {"reader": True}, ["什么？！", "《快乐！星期天》好。"]),
        ]
        for text, options, want in cases:
            for encoding in ("utf-8", "gbk"):
                with self.subTest(text=text, options=options, encoding=encoding):
                    self.assertEqual(varnel.split(text, encoding, **options), want)
                    self.assertEqual(varnel.split(text.encode(encoding), encoding, **options),
                                     [s.encode(encoding) for s in want])
        self.assertEqual(varnel.split("Dr. Smith came. He sat.", reader=True),
                         ["Dr. Smith came.", "He sat."])

    def test_pieces_between_nuls_are_texts_of_their_own_under_every_option(self):
        pieces = ["“你好。”他说。“再见！", "Dr. Smith came. He sat.", "什么？！《快乐！星期天》",
                  "wrapped\nlines"]
        for options in ({}, {"attach_closers": True}, {"reader": True}, {"wrapped": True}):
            for encoding in ("utf-8", "gbk"):
                with self.subTest(options=options, encoding=encoding):
                    datas = [piece.encode(encoding) for piece in pieces]
                    want, want_spans, offset = [], [], 0
                    for data in datas:
                        want += varnel.split(data, encoding, **options)
                        spans = varnel.spans(data, encoding, **options)
                        want_spans += [offset + x for x in spans]
                        offset += len(data) + 1
                    whole = b"\0".join(datas)
                    self.assertEqual(varnel.split(whole, encoding, **options), want)
                    self.assertEqual(list(varnel.spans(whole, encoding, **options)), want_spans)

    def test_arguments_by_name(self):
        self.assertEqual(varnel.split(text="A. B", encoding="gbk"), ["A.", "B"])
        self.assertEqual(list(varnel.iter_split(text=b"A. B")), [b"A.", b"B"])
        self.assertEqual(varnel.spans(data=b"A. B", encoding="utf8").tolist(), [0, 2, 3, 4])

    def test_options_are_keywords_only(self):
        with self.assertRaises(TypeError):
            varnel.split("A. B", "utf-8", True)
        with self.assertRaises(TypeError):
            varnel.split("A. B", closers=True)


class Trickle(io.RawIOBase):
    """A stream that gives at most `most` bytes a read, as a pipe may."""

    def __init__(self, data, most):
        super().__init__()
        self._data, self._most = io.BytesIO(data), most

    def readable(self):
        return True

    def read(self, size=-1):
        return self._data.read(min(self._most, size if size >= 0 else self._most))


class FilesTest(unittest.TestCase):
    """A test with a temporary directory of its own."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="varnel-python-")
        self.addCleanup(shutil.rmtree, self.dir)

    def write(self, data, name="text.txt"):
        path = os.path.join(self.dir, name)
        with open(path, "wb" if isinstance(data, bytes) else "w") as f:
            f.write(data)
        return path


class SplitFileTest(FilesTest):

    # Texts that must come out alike whatever the block size: long lines,
    # CRLF, NULs, and line feeds that a stray lead byte takes into its character.
    TEXTS = [
        ("utf-8", b"One. Two!\r\nThree\n\0Four? five\n\nsix"),
        ("utf-8", b"no line feed at all, " * 20 + b"end. Next"),
        # a\xE4\n: the stray lead byte E4 takes the line feed; 好。 follows.
        ("utf-8", b"a\xE4\nb\xE5\xA5\xBD\xE3\x80\x82c\n\xF0\n\n!\nx"),
        # 你\xC4\n: a lone GBK lead byte C4 takes the line feed; 好。 is C4 E3 A1 A3.
        ("gbk", b"\xC4\xE3\xC4\nA\xC4\xE3\xA1\xA3B\n\xC4\xC4\xC4\n!\n"),
        ("gbk", b"\xC4\xE3\xBA\xC3\xA1\xA3\r\n" * 30 + b"\x81\n"),
    ]

    def test_every_block_size_gives_the_sentences_of_the_whole(self):
        for encoding, data in self.TEXTS:
            want = varnel.split(data, encoding)
            for block_size in list(range(1, 12)) + [100, 1 << 20]:
                with self.subTest(data=data[:20], block_size=block_size):
                    got = list(varnel.split_file(io.BytesIO(data), encoding, block_size,
                                                 binary=True))
                    self.assertEqual(got, want)

    def test_samples_as_split_and_varnel_split_give_them(self):
        for name, encoding in SAMPLES:
            for variant, data in variants(sample(name)).items():
                long_line = data.replace(b"\n", b" ")  # one line longer than the blocks
                for label, text in ((variant, data), (variant + ", one line", long_line)):
                    with self.subTest(sample=name, variant=label):
                        path = self.write(text)
                        want = varnel.split(text, encoding)
                        got = list(varnel.split_file(path, encoding, 1000, binary=True))
                        self.assertEqual(got, want)
                        self.assertEqual(list(varnel.split_file(path, encoding, 1000)),
                                         [s.decode(encoding) for s in want])
                        self.assertEqual(as_printed(got), varnel_split_output(path, encoding))

    def test_a_long_line_or_paragraph_is_cut_between_sentences(self):
        # Memory stays within a few blocks on a file that is one long line,
        # or in wrapped text one paragraph of many lines.
        class RecordingFile(io.BytesIO):
            largest = 0

            def read(self, size=-1):
                RecordingFile.largest = max(RecordingFile.largest, size)
                return super().read(size)

        cases = [("utf-8", "Sentence %d. 还有一句！", {}), ("gbk", "第%d句。", {}),
                 ("utf-8", "Sentence %d runs\non. 还有一句！\n", {"wrapped": True}),
                 ("gbk", "第%d\n句。", {"wrapped": True})]
        for encoding, sentence, options in cases:
            with self.subTest(encoding=encoding, options=options):
                data = "".join(sentence % i for i in range(20000)).encode(encoding)
                RecordingFile.largest = 0
                got = list(varnel.split_file(RecordingFile(data), encoding, 1024, binary=True,
                                             **options))
                self.assertEqual(got, varnel.split(data, encoding, **options))
                self.assertLess(RecordingFile.largest, 8 * 1024)

    def test_decoding_follows_errors_sentence_by_sentence(self):
        data = "你好。坏".encode() + b"\x80! " + "再见。".encode()  # 80: a stray continuation byte
        self.assertEqual(list(varnel.split_file(io.BytesIO(data), errors="replace")),
                         ["你好。", "坏\ufffd!", "再见。"])
        got = []
        with self.assertRaises(UnicodeDecodeError):
            for sentence in varnel.split_file(io.BytesIO(data), block_size=4):
                got.append(sentence)
        self.assertEqual(got, ["你好。"])

    def test_a_byte_order_mark_at_the_start_is_dropped(self):
        data = BOM + "你好。Hello world. This is it.\n".encode() * 3
        want = varnel.split(data)
        self.assertEqual(want[0], "你好。".encode())
        for encoding in ("utf-8", "auto"):
            for block_size in (1, 2, 3, 4, 1 << 20):
                with self.subTest(encoding=encoding, block_size=block_size):
                    self.assertEqual(list(varnel.split_file(io.BytesIO(data), encoding, block_size,
                                                            binary=True)), want)
                    self.assertEqual(list(varnel.split_file(io.BytesIO(data), encoding, block_size)),
                                     [s.decode() for s in want])
                    self.assertEqual(list(varnel.split_file(Trickle(data, block_size), encoding,
                                                            block_size, binary=True)), want)
        # A stream starts where split_file starts to read it.
        stream = io.BytesIO(b"xyz" + data)
        stream.seek(3)
        self.assertEqual(list(varnel.split_file(stream, binary=True)), want)
        # Only at the start, and only in UTF-8.
        later = b"One. " + data
        self.assertEqual(list(varnel.split_file(io.BytesIO(later), block_size=2, binary=True)),
                         LIBRARY.split(later, "utf-8"))
        gbk = BOM + b"Hi. There"
        self.assertEqual(list(varnel.split_file(io.BytesIO(gbk), "gbk", binary=True)),
                         LIBRARY.split(gbk, "gbk"))

    def test_auto_takes_utf8_when_the_first_64_kib_are_well_formed(self):
        zh_utf8, zh_gbk, en = sample("zh-utf8.txt"), sample("zh-gbk.txt"), sample("en.txt")
        cut = b"a" * (65536 - 1) + "中。".encode() + b"b"  # 中 straddles the bound
        late_gbk = b"a" * 65536 + "。中".encode("gbk")  # GBK only after the bound
        cases = [("UTF-8", zh_utf8 * 30, "utf-8"), ("GBK", zh_gbk * 30, "gbk"),
                 ("ASCII, so GBK too", en * 10, "utf-8"), ("a character cut at the bound", cut,
                                                           "utf-8"),
                 ("GBK after the bound", late_gbk, "utf-8"), ("short GBK", zh_gbk[:100], "gbk")]
        for name, data, detected in cases:
            want = varnel.split(data, detected)
            for block_size in (7, 1000, 1 << 20):
                with self.subTest(name, block_size=block_size):
                    got = list(varnel.split_file(io.BytesIO(data), "AUTO", block_size,
                                                 binary=True))
                    self.assertEqual(got, want)
                    got = list(varnel.split_file(Trickle(data, block_size), "auto", block_size,
                                                 binary=True))
                    self.assertEqual(got, want)
            if detected == "gbk":
                self.assertEqual(list(varnel.split_file(io.BytesIO(data), "auto")),
                                 [s.decode("gbk") for s in want])
        self.assertEqual(varnel.split(en * 10, "gbk"), varnel.split(en * 10, "utf-8"))

    def test_a_decoding_error_names_the_file_and_the_byte(self):
        data = "你好。".encode() * 1000 + b"ab\x80! x"  # the bad byte at 9002
        path = self.write(data)
        for block_size in (4, 1000, 1 << 20):
            with self.subTest(block_size=block_size):
                with self.assertRaises(UnicodeDecodeError) as caught:
                    list(varnel.split_file(path, block_size=block_size))
                error = caught.exception
                self.assertIn("in %s at byte 9002" % path, str(error))
                self.assertEqual(error.object[error.start:error.end], b"\x80")
        with open(path, "rb") as f:
            f.seek(3000)  # read from where it stands, counted from the file's start
            with self.assertRaisesRegex(UnicodeDecodeError, "at byte 9002"):
                list(varnel.split_file(f))
        with self.assertRaisesRegex(UnicodeDecodeError, "at byte 9005"):  # a mark counts
            list(varnel.split_file(io.BytesIO(BOM + data)))

    def test_a_path_is_closed_and_a_file_object_left_open(self):
        path = self.write(b"A. B")
        with varnel.split_file(path) as sentences:
            self.assertEqual(next(sentences), "A.")
            file = sentences._file
        self.assertTrue(file.closed)
        iterator = iter(varnel.split_file(path))  # the loop keeps only this
        file = iterator.gi_frame.f_locals["file"]
        self.assertEqual(list(iterator), ["A.", "B"])
        self.assertTrue(file.closed)
        with open(path, "rb") as f:
            self.assertEqual(list(varnel.split_file(f)), ["A.", "B"])
            self.assertFalse(f.closed)

    def test_errors(self):
        missing = os.path.join(self.dir, "missing.txt")
        with self.assertRaises(FileNotFoundError) as caught:
            varnel.split_file(missing)
        self.assertEqual(caught.exception.filename, missing)
        with self.assertRaises(IsADirectoryError) as caught:
            list(varnel.split_file(self.dir))
        self.assertEqual(caught.exception.filename, self.dir)
        with self.assertRaises(TypeError):
            varnel.split_file(42)
        with open(self.write(b"A. B"), encoding="utf-8") as text_file, self.assertRaises(TypeError):
            list(varnel.split_file(text_file))
        for kwargs in ({"encoding": "latin-1"}, {"block_size": 0}, {"block_size": -1},
                       {"block_size": 1.5}, {"block_size": 2**70}, {"block_size": True}):
            with self.subTest(kwargs), self.assertRaises(ValueError):
                varnel.split_file(io.BytesIO(b"x"), **kwargs)


class WrappedTest(FilesTest):
    """Hard-wrapped text: a single line break inside a paragraph is a blank,
    a blank line ends the sentence; the sentences keep their bytes."""

    CASES = [
        ("The meeting ran\nlong. Everyone\nleft at six.\n\nNext day it rained.",
         ["The meeting ran\nlong.", "Everyone\nleft at six.", "Next day it rained."]),
        # A line of blanks, an ideographic space among them, ends a paragraph.
        ("他说今天\n不来了\n \u3000\n第二段。", ["他说今天\n不来了", "第二段。"]),
        ("Items follow:\n1. First\n2. Second\n\nDone.",
         ["Items follow:", "1. First", "2. Second", "Done."]),
        # The reader mode comes with it.
        ("Dr. Smith\ncame.", ["Dr. Smith\ncame."]),
    ]

    # Paragraphs of wrapped lines, blank lines of blanks and ideographic
    # spaces, CJK characters on either side of a line break, and a NUL.
    PARAGRAPHS = ("The meeting ran\nlong. Everyone\nleft at six.\n \t\n"
                  "他说今天\n不来了。我们\n走吧\n\u3000\u3000\n"
                  "Items follow:\n1. First\n2. Second\n\n\0“你好，\n朋友。”他说。\n\n")

    def test_lines_join_and_blank_lines_end_sentences(self):
        for text, want in self.CASES:
            for encoding in ("utf-8", "gbk"):
                for line_end in ("\n", "\r\n", "\r"):
                    with self.subTest(text=text, encoding=encoding, line_end=line_end):
                        got = varnel.split(text.replace("\n", line_end), encoding, wrapped=True)
                        self.assertEqual(got, [s.replace("\n", line_end) for s in want])
                        self.assertEqual(
                            varnel.split(text.encode(encoding), encoding, wrapped=True),
                            [s.encode(encoding) for s in want])

    def test_split_file_gives_the_whole_at_every_block_size(self):
        no_blank_line = "\n".join("Line %d of one paragraph. 第%d行，" % (i, i) for i in range(60))
        # A stray lead byte (\xE4 in UTF-8, a lone GBK first byte \xA1) takes
        # the line feed after it: the empty line after that is no blank line.
        texts = [
            ("utf-8", self.PARAGRAPHS.encode() * 3 + b"x\xE4\n\nEnd. "),
            ("gbk", self.PARAGRAPHS.encode("gbk") * 3 + b"x\n\xA1\n\nEnd. "),
            ("utf-8", self.PARAGRAPHS.replace("\n", "\r\n").encode() * 3),
            ("gbk", self.PARAGRAPHS.replace("\n", "\r\n").encode("gbk") * 3),
            ("utf-8", no_blank_line.encode()),
            ("gbk", no_blank_line.replace("\n", "\r\n").encode("gbk")),
        ]
        for encoding, data in texts:
            want = varnel.split(data, encoding, wrapped=True)
            self.assertTrue(any(b"\n" in s.rstrip() for s in want))
            for block_size in list(range(1, 14)) + [100, 1000]:
                with self.subTest(data=data[:20], encoding=encoding, block_size=block_size):
                    got = list(varnel.split_file(io.BytesIO(data), encoding, block_size,
                                                 binary=True, wrapped=True))
                    self.assertEqual(got, want)


def encoded_split(text, encoding, **options):
    """The sentences of a str as the bytes of its encoding split into them."""
    data = text.encode(encoding)
    return [s.decode(encoding) for s in varnel.split(data, encoding, **options)]


def pieces(text, spans):
    return [text[spans[i]:spans[i + 1]] for i in range(0, len(spans), 2)]


class StrTest(unittest.TestCase):
    """A str is split on its own characters exactly as the bytes of its
    encoding are split, and its spans are character offsets."""

    ENCODINGS = (("utf-8", 0x110000), ("gb18030", 0x110000), ("gbk", 0x10000))
    # Each character beside the marks, the '.' rule's bytes, blanks and a NUL.
    CONTEXTS = ["%s.", ". %s", "%s! ", "x%s。", "%s\n", "%s .x", "ab%s. c", "%s\0.", "%s？",
                "%s\r\n", "a.%s", "%s\t."]

    def test_every_character_as_its_encoding_splits_it(self):
        for encoding, top in self.ENCODINGS:
            held = []
            # Every character of the first plane, every 61st beyond it.
            for code in list(range(0x10000)) + list(range(0x10000, top, 61)):
                character = chr(code)
                try:
                    character.encode(encoding)
                except UnicodeEncodeError:
                    with self.assertRaises(UnicodeEncodeError, msg=hex(code)):
                        varnel.split("a" + character + "。", encoding)
                    continue
                held.append(character)
            self.assertGreater(len(held), 20000)
            for start in range(0, len(held), 1000):
                text = "".join(self.CONTEXTS[i % len(self.CONTEXTS)] % c
                               for i, c in enumerate(held[start:start + 1000]))
                with self.subTest(encoding=encoding, first=hex(ord(held[start]))):
                    want = encoded_split(text, encoding)
                    self.assertEqual(varnel.split(text, encoding), want)
                    self.assertEqual(pieces(text, varnel.spans(text, encoding)), want)

    def test_random_texts_of_every_kind_under_every_option(self):
        # Marks, the '.' rule's bytes and blanks weighted high; é keeps a str
        # in one byte a character, 中 in two, 😀 in four.
        alphabet = [".", " ", "!", "?", "\r", "\n", "\t", "\0", "。", "！", "？", "”", "）", "a",
                    "B", "é", "中", "😀", "\ufeff"]
        generator = random.Random(5)
        for encoding, _ in self.ENCODINGS:
            letters = [c for c in alphabet if self.holds(encoding, c)]
            for options in ({}, {"attach_closers": True}, {"reader": True}):
                for _ in range(3000):
                    text = "".join(generator.choice(letters)
                                   for _ in range(generator.randrange(40)))
                    want = encoded_split(text, encoding, **options)
                    self.assertEqual(varnel.split(text, encoding, **options), want,
                                     (text, encoding, options))
                    self.assertEqual(pieces(text, varnel.spans(text, encoding, **options)), want)

    @staticmethod
    def holds(encoding, character):
        try:
            character.encode(encoding)
            return True
        except UnicodeEncodeError:
            return False

    def test_long_texts_are_split_as_short_ones(self):
        # Long enough to be split without the GIL.
        text = "中文。English. café! 😀？\n" * 3000
        for encoding in ("utf-8", "gb18030"):
            with self.subTest(encoding=encoding):
                self.assertEqual(varnel.split(text, encoding), encoded_split(text, encoding))
        with self.assertRaisesRegex(UnicodeEncodeError, "position 40000"):
            varnel.split("中" * 40000 + "\U0001F600", "gbk")


class ByteOrderMarkTest(unittest.TestCase):
    """A UTF-8 byte-order mark at the start of a text is no part of it; the
    offsets count it."""

    TEXT = "\ufeffHello world. This is a test.\n"

    def test_a_mark_at_the_start_is_dropped_and_counted(self):
        data = self.TEXT.encode()
        want = ["Hello world.", "This is a test.\n"]
        for options in ({}, {"attach_closers": True}, {"reader": True}):
            with self.subTest(options=options):
                self.assertEqual(varnel.split(self.TEXT, **options), want)
                self.assertEqual(list(varnel.iter_split(self.TEXT, **options)), want)
                self.assertEqual(varnel.split(data, **options), [s.encode() for s in want])
                self.assertEqual(varnel.spans(data, **options).tolist(), [3, 15, 16, 32])
                self.assertEqual(varnel.spans(self.TEXT, **options).tolist(), [1, 13, 14, 30])

    def test_only_at_the_start_and_only_in_utf8(self):
        inside = b"One. " + BOM + b"Two. Three"  # 'Two. Three' keeps the mark: no English cut
        self.assertEqual(varnel.split(inside), LIBRARY.split(inside, "utf-8"))
        after_nul = b"One\0" + BOM + b"Two. Three"
        self.assertEqual(varnel.split(after_nul), LIBRARY.split(after_nul, "utf-8"))
        gbk = BOM + b"Hi. There"
        self.assertEqual(varnel.split(gbk, "gbk"), LIBRARY.split(gbk, "gbk"))
        self.assertEqual(varnel.split("\ufeffHi. There", "gb18030"), ["\ufeffHi. There"])
        self.assertEqual(varnel.split(BOM), [])


class EncodingsTest(unittest.TestCase):
    def test_gb18030_holds_what_gbk_cannot(self):
        text = "𠀀。€！再见\U0010FFFF"
        want = ["𠀀。", "€！", "再见\U0010FFFF"]
        data = text.encode("gb18030")
        for name in ("gb18030", "GB18030", "gb18030_2000"):
            with self.subTest(name):
                self.assertEqual(varnel.split(text, name), want)
                self.assertEqual(varnel.split(text, name, reader=True), want)
                self.assertEqual(varnel.split(data, name), [s.encode("gb18030") for s in want])
                self.assertEqual(list(varnel.split_file(io.BytesIO(data), name, 3)), want)
        with self.assertRaises(UnicodeEncodeError):
            varnel.split(text, "gbk")

    def test_four_byte_sequences_neither_look_like_a_mark_nor_take_one(self):
        # A four-byte sequence pairs up as two GBK pairs of a first byte and a
        # digit, which no mark has: its neighbours end sentences as they would
        # beside a Chinese character.
        for neighbour in ("𠀀", "\u0080", "\ue5e5", "\U0010FFFF"):
            text = "%s。%s！a%s?%s\n%s. x" % ((neighbour,) * 5)
            data = text.encode("gb18030")
            self.assertIn(len(neighbour.encode("gb18030")), (2, 4))
            like = text.replace(neighbour, "中")
            want = [s.replace("中", neighbour) for s in varnel.split(like, "gbk")]
            with self.subTest(neighbour=neighbour):
                self.assertEqual(varnel.split(text, "gb18030"), want)
                self.assertEqual([s.decode("gb18030") for s in varnel.split(data, "gb18030")],
                                 want)

    def test_auto_is_for_files_only(self):
        with self.assertRaisesRegex(ValueError, "unsupported encoding"):
            varnel.split(b"x", "auto")


class AbbreviationsTest(FilesTest):
    TEXT = "He met Zq. Smith there. Then left."
    WITH = ["He met Zq. Smith there.", "Then left."]

    def test_a_file_or_words_in_every_function_imply_the_reader_mode(self):
        self.assertEqual(varnel.split(self.TEXT, reader=True),
                         ["He met Zq.", "Smith there.", "Then left."])
        path = self.write("# words\nZq.\n\n")
        data = self.TEXT.encode()
        for given in (path, path.encode(), pathlib.Path(path), ["Zq"], ("Ab", "Zq."),
                      [("Zq", "may-end")], [["Zq", "title"], "Ab"], (w for w in ["Zq"])):
            with self.subTest(given=given):
                got = {
                    "split": varnel.split(self.TEXT, abbreviations=given),
                    "iter_split": list(varnel.iter_split(data, abbreviations=given)),
                    "spans": pieces(self.TEXT, varnel.spans(self.TEXT, abbreviations=given)),
                    "split_file": list(varnel.split_file(io.BytesIO(data), block_size=4,
                                                         abbreviations=given)),
                }
                if not isinstance(given, (str, bytes, pathlib.Path, list, tuple)):
                    got = {"split": got["split"]}  # a generator serves one call
                for function, sentences in got.items():
                    if function == "iter_split":
                        sentences = [s.decode() for s in sentences]
                    self.assertEqual(sentences, self.WITH, function)

    def test_a_title_ends_no_sentence_where_a_word_that_may_end_one_does(self):
        text = "Zq. The end."
        for words, want in (([("Zq", "title")], ["Zq. The end."]),
                            ([("Zq", "may-end")], ["Zq.", "The end."]),
                            (["Zq"], ["Zq.", "The end."]),
                            (self.write("Zq\ttitle\n"), ["Zq. The end."])):
            for encoding in ("utf-8", "gbk"):
                with self.subTest(words=words, encoding=encoding):
                    self.assertEqual(varnel.split(text, encoding, abbreviations=words), want)
                    got = varnel.split_file(io.BytesIO(text.encode(encoding)), encoding, 3,
                                            abbreviations=words)
                    self.assertEqual(list(got), want)

    def test_a_file_that_changes_is_read_again(self):
        path = self.write("Zq\n")
        self.assertEqual(varnel.split(self.TEXT, abbreviations=path), self.WITH)
        self.write("Zq\nAb\nCd\n")
        self.assertEqual(varnel.split("Cd. Smith came.", abbreviations=path),
                         ["Cd. Smith came."])
        self.write("Ab\n")
        self.assertEqual(varnel.split(self.TEXT, abbreviations=path),
                         ["He met Zq.", "Smith there.", "Then left."])

    def test_errors(self):
        missing = os.path.join(self.dir, "missing.txt")
        with self.assertRaises(FileNotFoundError) as caught:
            varnel.split("x", abbreviations=missing)
        self.assertEqual(caught.exception.filename, missing)
        with self.assertRaises(IsADirectoryError):
            varnel.split("x", abbreviations=self.dir)
        bad = self.write("Zq\nnot a word\n", "words.txt")
        with self.assertRaisesRegex(ValueError, "words.txt:2"):
            varnel.split("x", abbreviations=bad)
        for words, error in ((["two words"], ValueError), (["a" * 40], ValueError),
                             ([b"Zq"], TypeError), ([1], TypeError), (42, TypeError),
                             ([("Zq", "titel")], ValueError), ([("Zq", None)], TypeError),
                             ([("Zq",)], ValueError), ([("Zq", "title", "x")], ValueError),
                             ([(b"Zq", "title")], TypeError), ([("no word", "title")], ValueError)):
            for function in (varnel.split, varnel.iter_split, varnel.spans):
                with self.subTest(words=words, function=function.__name__), \
                        self.assertRaises(error):
                    function("x", abbreviations=words)
        with self.assertRaises(ValueError):
            varnel.split_file(io.BytesIO(b"x"), abbreviations=["no word"])
        with self.assertRaisesRegex(ValueError, "'titel' is no kind"):
            varnel.split("x", abbreviations=["Ab", ("Zq", "titel")])


class ErrorsTest(unittest.TestCase):
    FUNCTIONS = [varnel.split, varnel.iter_split, varnel.spans]

    def test_other_types_raise_type_error(self):
        for function in self.FUNCTIONS:
            for text in (None, 42, ["x"], {"x": 1}):
                with self.subTest(function=function.__name__, text=text):
                    with self.assertRaises(TypeError):
                        function(text)

    def test_unknown_encodings_raise_value_error(self):
        for function in self.FUNCTIONS:
            for encoding in ("latin-1", "no-such-codec", "gb2312", "utf-8\0", None, 8, b"utf-8"):
                with self.subTest(function=function.__name__, encoding=encoding):
                    with self.assertRaisesRegex(ValueError, "unsupported encoding"):
                        function(b"x", encoding)

    def test_text_the_encoding_cannot_hold_raises_unicode_encode_error(self):
        for text, encoding in (("\U0001F600。", "gbk"), ("a\ud800。", "utf-8"), ("\ud800", "gbk"),
                               ("长句子。" * 9000 + "\udfff", "utf-8")):
            for function in (varnel.split, varnel.iter_split):
                with self.subTest(text=text, encoding=encoding, function=function.__name__):
                    with self.assertRaises(UnicodeEncodeError):
                        function(text, encoding)


class ThreadsTest(unittest.TestCase):
    def test_threads_split_at_once_and_each_gets_its_own_sentences(self):
        # Texts long enough that each call releases the GIL, so that the
        # splitters of several threads run at the same time.
        texts = {}
        for n in range(8):
            name, encoding = SAMPLES[n % len(SAMPLES)]
            data = b"".join(b"T%d s%d! " % (n, i) + sample(name) for i in range(30))
            texts[n] = (data if n % 2 else data.decode(encoding), encoding)
        expected = {n: LIBRARY.split(text if isinstance(text, bytes) else text.encode(encoding),
                                     encoding) for n, (text, encoding) in texts.items()}
        failures = []

        def work(n):
            text, encoding = texts[n]
            want = expected[n]
            if isinstance(text, str):
                want = [s.decode(encoding) for s in want]
            for _ in range(40):
                got = varnel.split(text, encoding)
                if got != want:
                    failures.append(n)
                    return

        threads = [threading.Thread(target=work, args=(n,)) for n in texts]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(failures, [])


class PackageTest(unittest.TestCase):
    def test_version_is_the_project_version(self):
        with open(os.path.join(HERE, "..", "VERSION")) as f:
            self.assertEqual(varnel.__version__, f.read().strip())

    def test_importing_the_package_needs_neither_dask_nor_nltk(self):
        for module in ("dask", "nltk"):
            code = ("import sys; sys.modules[%r] = None; import varnel; print(varnel.split('A. B'))\n"
                    "try:\n    import varnel.%s\nexcept ImportError:\n    print('no %s')"
                    % (module, module, module))
            result = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                                    cwd=PACKAGE_DIR, env=dict(os.environ, PYTHONPATH=PACKAGE_DIR))
            self.assertEqual(result.stdout, "['A.', 'B']\nno %s\n" % module, result.stderr)

    def test_typing_files_come_with_the_package(self):
        for name in ("py.typed", "_varnel.pyi"):
            with self.subTest(name):
                self.assertTrue(os.path.isfile(os.path.join(os.path.dirname(varnel.__file__), name)))


if __name__ == "__main__":
    unittest.main()
