// Sentences of a whole text as byte spans, found by a span splitter of the
// caller's own: the extension's work that needs no Python object, so that it
// runs with the GIL released.
#ifndef VARNEL_PYTHON_SENTENCESPANS_H
#define VARNEL_PYTHON_SENTENCESPANS_H

#include <cstddef>
#include <vector>

#include "SentenceOptions.h"
#include "SpanSplitter.h"

namespace varnel_python {

using varnel_host::SentenceOptions;
using varnel_host::Span;

// Appends to vSpans the sentences of p[0..n), as offsets into p, in order. A
// NUL inside ends a text. Throws std::bad_alloc when memory runs out.
void CollectSentenceSpans(const char* p, size_t n, int nEncode, const SentenceOptions& options,
                          std::vector<Span>& vSpans);

// Turns byte offsets into p, in ascending order and on character boundaries,
// into character offsets, as Python counts the characters of the decoded
// text. The text must be well formed in its encoding: every UTF-8 sequence
// complete, every GBK byte of 0x80 or above the first of a pair.
void ToCharacterSpans(const char* p, int nEncode, std::vector<Span>& vSpans);

}  // namespace varnel_python

#endif
