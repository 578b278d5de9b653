/* VarnelSpans: Varnel's sentences as byte spans, for C, C++ and any language
 * that calls C, on as many threads as the host likes.
 *
 * Conventions
 * - A text is bytes in UTF-8 or GBK, given as a pointer and a length: no
 *   terminator is needed and none is read. The bytes are read where they lie
 *   and never written or copied. A NUL byte ends a text: what follows it is
 *   split as a text of its own.
 * - A sentence is a span [start, end) of byte offsets. With no option set
 *   the sentences are exactly those of VN_GetSentence in libVarnel for the
 *   same text and encoding: the same cuts, the same blanks (space, tab, CR,
 *   LF) skipped in front of a sentence. A sentence ends after "。", "！", "？",
 *   '?', '!', CR or LF, and after a '.' that a space or the end of the text
 *   follows when every character of the sentence so far is one byte long.
 *   Nothing is stripped: a byte-order mark at the start belongs to the first
 *   sentence.
 * - Options (VNS_OptionsNew): VNS_ATTACH_CLOSERS keeps closing quotes and
 *   brackets right after an end mark with the sentence they close;
 *   VNS_READER cuts where a reader would (it builds on the closers: runs of
 *   end marks stay together, a '.' after an abbreviation or an initial ends
 *   nothing, an end mark inside quotes that close on the same line ends
 *   nothing, a '.' after a Chinese character may end an English sentence).
 *   VNS_WRAPPED reads hard-wrapped text in the reader mode: a single line
 *   break (LF, CR or CRLF) inside a paragraph is a blank, a blank line ends
 *   the sentence, and so does a list item after a line that ends with an end
 *   mark or a colon or is an item itself. The spans keep the line breaks;
 *   how to print such a sentence on one line is the host's (WrappedLines.h
 *   in the sources).
 * - Ownership: VNS_Options and VNS_Splitter objects are made by their *New
 *   function and freed by their *Free function (either accepts NULL). The
 *   spans that VNS_Split and VNS_Feed give belong to the splitter and stay
 *   valid until its next VNS_Split, VNS_Feed, VNS_Reset or VNS_SplitterFree.
 * - Threads: the library has no global state. A splitter is used by one
 *   thread at a time; different splitters may split at once on any threads
 *   without a lock. An options object may be shared by threads that make
 *   splitters from it, as long as no thread changes it meanwhile; a splitter
 *   takes what it needs at VNS_SplitterNew and does not look at the options
 *   object again.
 * - Errors: every function that can fail returns a VNS_Status; on failure
 *   its output arguments are left as they were unless stated otherwise.
 *   Nothing is kept in a global. VNS_StatusText names a status.
 */
#ifndef VARNEL_VARNELSPANS_H
#define VARNEL_VARNELSPANS_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(VARNEL_SPANS_BUILDING)
#define VNS_API __declspec(dllexport)
#else
#define VNS_API __declspec(dllimport)
#endif
#else
#define VNS_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef enum VNS_Status {
    VNS_OK = 0,
    /* A NULL pointer where an object or an output is needed, bytes missing
     * (a NULL text with a length above 0), an unknown encoding, flag or
     * abbreviation kind, or an abbreviation that is no word. */
    VNS_ERROR_ARGUMENT = 1,
    /* Memory ran out. A streaming splitter has forgotten its stream. */
    VNS_ERROR_MEMORY = 2,
    /* The file of abbreviations could not be read, or a line of it is no
     * abbreviation; the message tells which. */
    VNS_ERROR_FILE = 3
} VNS_Status;

/* The encodings. GB18030 text may be split as GBK: its four-byte sequences
 * never look like an end mark or take one in. */
enum { VNS_GBK = 0, VNS_UTF8 = 1 };

/* The options, to be or-ed together. VNS_WRAPPED implies VNS_READER. */
enum { VNS_ATTACH_CLOSERS = 1u << 0, VNS_READER = 1u << 1, VNS_WRAPPED = 1u << 2 };

/* The kinds of an abbreviation of the reader mode. */
enum {
    /* Stands before what it belongs to ("Dr.", "e.g."): a '.' after it ends
     * no sentence. */
    VNS_ABBREVIATION_TITLE = 1,
    /* May close a sentence ("etc.", "Inc."): a '.' after it ends one only
     * where a new one clearly starts. */
    VNS_ABBREVIATION_MAY_END = 2
};

/* Bytes [start, end) of a text, or of a stream counted from its start. */
typedef struct VNS_Span {
    uint64_t start;
    uint64_t end;
} VNS_Span;

typedef struct VNS_Options VNS_Options;
typedef struct VNS_Splitter VNS_Splitter;

/* A new options object for the encoding (VNS_UTF8 or VNS_GBK) and the flags
 * (0, or VNS_ATTACH_CLOSERS, VNS_READER and VNS_WRAPPED or-ed). The reader mode starts
 * with its built-in abbreviations. */
VNS_API VNS_Status VNS_OptionsNew(int encoding, unsigned flags, VNS_Options** options);

VNS_API void VNS_OptionsFree(VNS_Options* options);

/* Adds an abbreviation for the reader mode: word[0..length) with or without
 * its final '.', letters with single periods between them ("Dr", "approx.",
 * "Ph.D."), up to 31 bytes, of the given kind (VNS_ABBREVIATION_*). A word
 * listed in small letters is also found capitalised. */
VNS_API VNS_Status VNS_OptionsAddAbbreviation(VNS_Options* options, const char* word, size_t length,
                                              int kind);

/* Adds the abbreviations of a file, one a line: a word as
 * VNS_OptionsAddAbbreviation takes it, alone (of the kind
 * VNS_ABBREVIATION_MAY_END) or followed by a tab and its kind, "title" or
 * "may-end"; blank lines and lines starting with '#' are skipped, blanks
 * around a word and a final CR ignored. On failure nothing is added and
 * VNS_ERROR_FILE (or VNS_ERROR_MEMORY) is returned with a message naming the
 * file, and the line when one is at fault (its first 60 bytes, control
 * bytes escaped), written to message[0..size) and NUL-terminated (cut short
 * when it does not fit; message may be NULL when size is 0). */
VNS_API VNS_Status VNS_OptionsLoadAbbreviations(VNS_Options* options, const char* path,
                                                char* message, size_t size);

/* A new splitter with the options (NULL: UTF-8, no option set). */
VNS_API VNS_Status VNS_SplitterNew(const VNS_Options* options, VNS_Splitter** splitter);

VNS_API void VNS_SplitterFree(VNS_Splitter* splitter);

/* The sentences of the whole text[0..length), in order: *spans points at
 * *count spans of byte offsets into text. text may be NULL when length is 0.
 * Forgets any stream in progress. */
VNS_API VNS_Status VNS_Split(VNS_Splitter* splitter, const char* text, size_t length,
                             const VNS_Span** spans, size_t* count);

/* The streaming form: a stream of any length, given a block at a time.
 *
 * block[0..length) is what the previous call left unused, followed by the
 * bytes that came since (the first call of a stream gets its first bytes).
 * The caller keeps the unfinished sentence between calls: on return it may
 * drop block[0..*used) and must pass block[*used..length) again at the
 * start of the next call. The splitter keeps none of the caller's bytes.
 *
 * *spans and *count give the sentences that are complete, as offsets from
 * the start of the stream (so block[0] stands at offset VNS_StreamOffset
 * before the call). final != 0 says that the stream ends with this block:
 * every sentence left is then given, *used is length, and the next call
 * starts a new stream at offset 0.
 *
 * The sentences never depend on where the blocks were cut: they are those of
 * VNS_Split on the whole stream. *used is 0 until a cut is known that nothing
 * after it can change (after a NUL, after a line feed, or between sentences
 * once enough has been read past them); a long stretch without one is split
 * again only once it has doubled, so the work stays linear in the stream and
 * the caller holds about twice the longest stretch that cannot be cut. */
VNS_API VNS_Status VNS_Feed(VNS_Splitter* splitter, const char* block, size_t length, int final,
                            const VNS_Span** spans, size_t* count, size_t* used);

/* The stream offset of block[0] in the next call of VNS_Feed. */
VNS_API uint64_t VNS_StreamOffset(const VNS_Splitter* splitter);

/* Forgets the stream in progress: the next VNS_Feed starts a new one. */
VNS_API void VNS_Reset(VNS_Splitter* splitter);

/* For hosts that share a stream out to several splitters: the length of the
 * longest prefix of text[0..length) that ends where the stream may be cut so
 * that the parts, each split on its own, give the whole's sentences, found
 * without splitting: right after a NUL, right after a line feed that is
 * certainly a character boundary (with VNS_WRAPPED, only one that ends a
 * blank line) and, when the options set no flag, right after any other end
 * mark but '.' ('?', '!', CR, "。！？") that is certainly a character; 0 when
 * there is none. Only cuts after text[from] are looked for, so that a host
 * that has searched text[0..from) before (and found no cut there) reads each
 * byte once as its text grows; the bytes before from are still read where a
 * character may take the byte at a cut. text[0] must start a character (the
 * start of the stream, or a cut). */
VNS_API size_t VNS_LastCut(const VNS_Options* options, const char* text, size_t from,
                           size_t length);

/* A short English description of a status, never NULL. */
VNS_API const char* VNS_StatusText(VNS_Status status);

/* The library's version, "MAJOR.MINOR.PATCH". */
VNS_API const char* VNS_Version(void);

#ifdef __cplusplus
}
#endif

#endif
