// Where a stream may be cut into blocks that split, one by one, exactly as
// the whole does, with or without the sentence options, found without
// splitting anything: right after a NUL (a text ends there), and right after
// a line feed that is certainly a character boundary (it ends a sentence or
// lies between sentences, and no option but wrapped text joins across it;
// there, after a blank line); with no option set, also right after the other
// end marks but '.'. The span splitter's streaming form cuts at line cuts
// first; hosts that share a stream out to several splitters cut there too.
#ifndef VARNEL_HOST_BLOCKCUTS_H
#define VARNEL_HOST_BLOCKCUTS_H

#include <cstddef>

namespace varnel_host {

// The length of the longest prefix of p[0..n) that ends right after a NUL or
// after a line feed that is certainly a character boundary; 0 when there is
// none. Only cuts after nFrom are looked for, but the bytes before it are
// read where a GBK character may take the line feed. p[0] must start a
// character.
size_t LastLineCut(const char* p, size_t nFrom, size_t n, int nEncode);

// The length of the shortest prefix of p[0..n) that ends right after a NUL or
// a line feed at or after p[nFrom] and is such a cut; 0 when there is none.
// As for LastLineCut, p[0] must start a character.
size_t FirstLineCut(const char* p, size_t nFrom, size_t n, int nEncode);

// Where the bytes of p[0..n) start that decide whether a line feed at p[n]
// is a character of its own: five bytes back in UTF-8, the run of bytes of
// 0x80 and above before it in GBK. A reader that starts anywhere in a stream
// keeps these bytes in front of what it reads next; 0 says that the bytes
// before p[0], if there are any, may decide too.
size_t LineFeedContext(const char* p, size_t n, int nEncode);

// The same for hard-wrapped text, where a single line feed joins two lines of
// a sentence: right after a NUL, or after a line feed that ends a blank line
// (blanks only, U+3000 among them, behind a line feed that is a character
// boundary).
size_t LastParagraphCut(const char* p, size_t nFrom, size_t n, int nEncode);

// The shortest prefix of p[0..n) that ends at such a cut at or after p[nFrom];
// 0 when there is none.
size_t FirstParagraphCut(const char* p, size_t nFrom, size_t n, int nEncode);

// ParagraphContext is LineFeedContext for such cuts: where the bytes of
// p[0..n) start that decide whether a line feed at p[n] or after it ends a
// blank line (with the blanks at p's end, the line feed in front of them and
// what decides whether it is a character); 0 when the bytes before p[0], if
// there are any, may decide too.
size_t ParagraphContext(const char* p, size_t n, int nEncode);

// LastParagraphCut for wrapped text, else LastLineCut.
size_t LastBlockCut(const char* p, size_t nFrom, size_t n, int nEncode, bool bWrapped);

// LastLineCut, for splitting with no sentence option: the cuts right after an
// end mark other than '.' ('?', '!', CR, LF, "。！？") that is certainly a
// character count too. The library ends a sentence after such a mark whatever
// the sentence held before it, and skips the blanks that follow; the options
// may join across it.
size_t LastMarkCut(const char* p, size_t nFrom, size_t n, int nEncode);

}  // namespace varnel_host

#endif
