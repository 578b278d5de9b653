// A sentence of hard-wrapped text on one line, as the hosts print it in line
// output: each line break inside it (LF, CR or CRLF) becomes one space, or
// nothing between two CJK characters, which are written without spaces. The
// spans of the reader mode keep the line breaks; only the printed form drops
// them.
#ifndef VARNEL_HOST_WRAPPEDLINES_H
#define VARNEL_HOST_WRAPPEDLINES_H

#include <cstddef>

namespace varnel_host {

// Writes the one-line form of the sentence p[0..n) to pOut and returns its
// length, at most n; pOut may be p itself. Line breaks at the sentence's end
// are kept as they are: what a host does with a sentence's own line break is
// the host's. A CJK character is, in UTF-8 (nEncode 1), one of U+2E80 and
// above, and in GBK any character of two bytes.
size_t JoinWrappedLines(const char* p, size_t n, int nEncode, char* pOut);

}  // namespace varnel_host

#endif
