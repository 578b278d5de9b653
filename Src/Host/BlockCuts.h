// Where a stream may be cut into blocks that split, one by one, exactly as
// the whole does, with or without the sentence options, found without
// splitting anything: right after a NUL (a text ends there), and right after
// a line feed that is certainly a character boundary (it ends a sentence or
// lies between sentences, and no option joins across it); with no option
// set, also right after the other end marks but '.'. The span splitter's
// streaming form cuts at line cuts first; hosts that share a stream out to
// several splitters cut there too.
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

// LastLineCut, for splitting with no sentence option: the cuts right after an
// end mark other than '.' ('?', '!', CR, LF, "。！？") that is certainly a
// character count too. The library ends a sentence after such a mark whatever
// the sentence held before it, and skips the blanks that follow; the options
// may join across it.
size_t LastMarkCut(const char* p, size_t nFrom, size_t n, int nEncode);

}  // namespace varnel_host

#endif
