// The hosts' options that move where sentences end, applied to the library's
// own sentences of a text. The library's results never change; a host that
// asks for an option rewrites the sentences it got.
//
// A sentence is a span of bytes of the text: options only move ends and
// starts (a closer moves from the start of one sentence to the end of the
// one before, sentences join with what lies between them, and the reader mode
// also ends a sentence inside one of the library's: at a '.' that its English
// rule passed over, at an end mark it does not know, in front of a list item,
// at the look-ahead in a run of marks), so every sentence stays a piece of
// the text as it was given, and the sentences stay in order.
#ifndef VARNEL_HOST_SENTENCEOPTIONS_H
#define VARNEL_HOST_SENTENCEOPTIONS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Scanner.h"

namespace varnel_host {

// Bytes [nStart, nEnd) of a text.
struct Span {
    size_t nStart;
    size_t nEnd;
};

inline bool operator==(const Span& a, const Span& b) {
    return a.nStart == b.nStart && a.nEnd == b.nEnd;
}

// Where sentences go as they are found: memory that the owner provides and
// grows on demand, so that a host may have them written straight into its
// own result. Add is inline; Grow runs only when the room is used up.
class SpanSink {
  public:
    void Add(const Span& span) {
        if (m_pNext == m_pEnd) Grow();
        *m_pNext++ = span;
    }

  protected:
    SpanSink() = default;
    ~SpanSink() = default;
    SpanSink(const SpanSink&) = delete;
    SpanSink& operator=(const SpanSink&) = delete;

    // Makes room for at least one more span behind m_pNext (moving what is
    // there if it must), or throws std::bad_alloc.
    virtual void Grow() = 0;

    Span* m_pNext = nullptr;  // where the next span goes
    Span* m_pEnd = nullptr;   // the end of the room
};

// A sink that fills a vector, from empty: the vector holds the spans added
// once the sink is gone.
class SpanVectorSink final : public SpanSink {
  public:
    explicit SpanVectorSink(std::vector<Span>& v);
    ~SpanVectorSink();

  private:
    void Grow() override;

    std::vector<Span>& m_v;
};

class Abbreviations;  // the reader mode's list of words that a '.' does not end

struct SentenceOptions {
    bool bAttachClosers = false;  // closing quotes and brackets stay with their sentence
    bool bReader = false;         // cut where a reader would (builds on bAttachClosers)
    // Hard-wrapped text (implies bReader): a single line break inside a
    // paragraph is a blank, a blank line ends the sentence.
    bool bWrapped = false;
    // The words a '.' does not end: null for the built-in list (Abbreviations.h; a
    // list loaded from a file holds the built-in words too).
    const Abbreviations* pAbbreviations = nullptr;

    bool Any() const { return bAttachClosers || bReader || bWrapped; }
    bool Reads() const { return bReader || bWrapped; }  // the reader mode is on
};

// The options over the library's sentences of a text, given in order as the
// library finds them, a few at a time: the sentences that the options make go
// to a sink as soon as nothing that follows can change them. A pass reads the
// text where it lies and keeps no byte of it; it is used for one text after
// another, each begun with Start.
class OptionsPass {
  public:
    virtual ~OptionsPass() = default;

    // A text of p begins at p[nStart]. Its sentences go to out as offsets into
    // p plus nBase.
    virtual void Start(const char* p, size_t nStart, SpanSink& out, uint64_t nBase) = 0;

    // The library's next sentences of the text, in order. The text ends at
    // nEnd or, where nEnd is only as far as p is known, farther than
    // SentenceOptionsLookAhead() bytes behind the last of them.
    virtual void Add(const Span* pSpans, size_t nSpans, size_t nEnd) = 0;

    // The text ends at nEnd: the sentences it still holds are given.
    virtual void Finish(size_t nEnd) = 0;
};

// The pass of the options set, at the instruction-set level given for the
// reader mode's search; null with no option set. An abbreviation list that the
// options point to must outlive it.
std::unique_ptr<OptionsPass> MakeOptionsPass(int nEncode, const SentenceOptions& options,
                                             varnel::SimdLevel level);

// Rewrites vSpans, the library's sentences of the whole text p[0..n) in
// order, into the sentences that the options ask for: their pass over the
// text at once. With no option set, vSpans is left as it is. Reads no byte
// at or past p[n]. The reader mode searches at the instruction-set level
// given.
void ApplySentenceOptions(const char* p, size_t n, int nEncode, const SentenceOptions& options,
                          std::vector<Span>& vSpans,
                          varnel::SimdLevel level = varnel::BestSimdLevel());

// How far past a boundary between two of the library's sentences the
// options look to decide whether it stays: 3 bytes with the closers option,
// ReaderLookAhead() (Reader.h) with the reader mode. A boundary that stays, with at least this many
// bytes read after it, is final whatever follows: the input may be cut there
// and each part split on its own gives what the whole gives (the reader mode
// forgets, at every cut, the quotes and brackets still open). 0 with no
// option set.
size_t SentenceOptionsLookAhead(const SentenceOptions& options);

}  // namespace varnel_host

#endif
