#include "SpanSplitter.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "BlockCuts.h"
#include "ScanRules.h"

namespace varnel_host {

namespace {

// How far ahead of the scan a text is searched for a NUL at a time: about two
// of the scanner's windows. The search then runs only a little ahead of the
// scan, so the text comes in from memory while the scan works, and each byte
// is still read from memory once. A search 64 KiB ahead took the text in a
// pass of its own and cost the plain split a third of its rate at 64 MiB.
constexpr size_t kNulStretch = size_t(4) << 10;

// Spans to make room for at first: most texts given whole have a few.
constexpr size_t kFirstSpans = 64;

// The library's sentences that the options take at a time, in bytes of text:
// what a text of one-byte sentences costs in spans stays within megabytes.
constexpr size_t kOptionsStretch = size_t(64) << 10;

// The library's sentences handed to the options' pass at a time.
constexpr size_t kPassBatch = 64;

Span Shifted(const Span& span, uint64_t nBy) {
    return {static_cast<size_t>(span.nStart + nBy), static_cast<size_t>(span.nEnd + nBy)};
}

}  // namespace

SpanBuffer::~SpanBuffer() { free(m_pData); }

void SpanBuffer::Grow() {
    size_t nSize = Size(), nCapacity = static_cast<size_t>(m_pEnd - m_pData);
    size_t nNew = nCapacity ? 2 * nCapacity : kFirstSpans;
    void* p = realloc(m_pData, nNew * sizeof(Span));
    if (!p) throw std::bad_alloc();
    m_pData = static_cast<Span*>(p);
    m_pNext = m_pData + nSize;
    m_pEnd = m_pData + nNew;
}

SpanSplitter::SpanSplitter(int nEncode, const SentenceOptions& options)
    : m_nEncode(nEncode), m_options(options), m_nLookAhead(SentenceOptionsLookAhead(options)) {
    UseSimdLevel(varnel::BestSimdLevel());
}

void SpanSplitter::UseSimdLevel(varnel::SimdLevel level) {
    m_block.level = level;
    m_pPass = MakeOptionsPass(m_nEncode, m_options, level);
}

// Calls onSentence(span, end) for each of the library's sentences of
// p[0..n), in order, with where its text ends: at its NUL, or at n when none
// has been found, and then none lies within nAhead bytes behind the span; and
// onText(start, end) behind the last sentence of each text (every NUL ends
// one). The scanner is asked about a text as if it ran to n, and its windows
// list their sentences ahead; the bytes are searched for a NUL a stretch ahead
// of the sentences found, and when a NUL turns up inside what was taken as one
// sentence, the window is forgotten and the scan goes again from that
// sentence's start up to the NUL. So the NUL search and the scan read each
// byte from memory once, and a text of many NULs is still scanned in linear
// time: what is scanned again ends at the NUL.
template <class OnSentence, class OnText>
void SpanSplitter::ForEachLibrarySentence(const char* p, size_t n, size_t nAhead,
                                          OnSentence&& onSentence, OnText&& onText) {
    // The text in progress is [nTextStart, nTextEnd); nTextEnd stays n until
    // its NUL is found. No byte of [nTextStart, nChecked) is a NUL.
    size_t nPos = 0, nTextStart = 0, nTextEnd = n, nChecked = 0;
    varnel::ForgetWindow(m_block);
    for (;;) {
        size_t nStart, nEnd;
        const char *pStart, *pEnd;
        if (varnel::NextListedSentence(m_block, pStart, pEnd)) {
            nStart = static_cast<size_t>(pStart - p);
            nEnd = static_cast<size_t>(pEnd - p);
        } else {
            // A NUL is no blank: the skip stops at the end of a text.
            while (nPos < n && varnel::IsBlank(static_cast<unsigned char>(p[nPos]))) ++nPos;
            if (nPos == n || p[nPos] == '\0') {
                onText(nTextStart, nPos);
                if (nPos == n) return;
                // Every byte before the NUL was a blank or in a sentence checked.
                nTextStart = nChecked = ++nPos;
                nTextEnd = n;
                varnel::ForgetWindow(m_block);  // the window's state runs across the NUL
                continue;
            }
            size_t nLen =
                varnel::ScanSentenceEndBeyond(p + nPos, nTextEnd - nPos, m_nEncode, m_block);
            nStart = nPos;
            nEnd = nLen == varnel::kNoSentenceEnd ? nTextEnd : nPos + nLen;
        }
        if (nEnd + nAhead > nChecked && nTextEnd == n) {
            size_t nNeed = nEnd + nAhead;
            size_t nStop = nNeed > nChecked + kNulStretch ? nNeed : nChecked + kNulStretch;
            if (nStop > n) nStop = n;
            const void* pNul = memchr(p + nChecked, 0, nStop - nChecked);
            nChecked = pNul ? static_cast<size_t>(static_cast<const char*>(pNul) - p) : nStop;
            if (pNul) nTextEnd = nChecked;
        }
        if (nTextEnd < nEnd) {
            // The text ends inside what was taken as one sentence: the scan
            // goes again from nPos, up to the NUL.
            varnel::ForgetWindow(m_block);
            continue;
        }
        onSentence(Span{nStart, nEnd}, nTextEnd);
        nPos = nEnd;
    }
}

void SpanSplitter::Split(const char* p, size_t n, SpanSink& out, uint64_t nBase) {
    if (m_options.Any())
        SplitWithOptions(p, n, out, nBase);
    else
        SplitPlain(p, n, out, nBase);
}

void SpanSplitter::SplitPlain(const char* p, size_t n, SpanSink& out, uint64_t nBase) {
    ForEachLibrarySentence(
        p, n, 0, [&](const Span& span, size_t) { out.Add(Shifted(span, nBase)); },
        [](size_t, size_t) {});
}

// The options' pass over the library's sentences as the scan finds them, a
// few at a time, while their bytes are at hand.
void SpanSplitter::SplitWithOptions(const char* p, size_t n, SpanSink& out, uint64_t nBase) {
    Span aBatch[kPassBatch];
    size_t nBatch = 0;
    m_pPass->Start(p, 0, out, nBase);
    ForEachLibrarySentence(
        p, n, m_nLookAhead,
        [&](const Span& span, size_t nTextEnd) {
            aBatch[nBatch++] = span;
            if (nBatch < kPassBatch) return;
            m_pPass->Add(aBatch, nBatch, nTextEnd);
            nBatch = 0;
        },
        [&](size_t, size_t nEnd) {
            m_pPass->Add(aBatch, nBatch, nEnd);
            nBatch = 0;
            m_pPass->Finish(nEnd);
            if (nEnd < n) m_pPass->Start(p, nEnd + 1, out, nBase);  // past the NUL
        });
}

// The options over the library's sentences of p[0..n), a stretch at a time:
// the sentences before a cut that the options keep, with their look-ahead
// read behind it, are given, and the rest waits for more. With bFinal every
// text ends where its NUL or n is and is given whole; else the text that runs
// to n goes on past it. Returns where the sentences given end.
size_t SpanSplitter::SplitOptions(const char* p, size_t n, SpanSink& out, uint64_t nBase,
                                  bool bFinal) {
    m_vLibrary.clear();
    size_t nSegment = 0, nNextTry = kOptionsStretch;
    ForEachLibrarySentence(
        p, n, 0,
        [&](const Span& span, size_t) {
            m_vLibrary.push_back(span);
            if (span.nEnd - nSegment < nNextTry) return;
            size_t nCut = GiveFinal(p, nSegment, span.nEnd, out, nBase);
            // A stretch without a cut is tried again once it has doubled.
            nNextTry = nCut > nSegment ? kOptionsStretch : 2 * (span.nEnd - nSegment);
            nSegment = nCut;
        },
        [&](size_t nStart, size_t nEnd) {
            if (nSegment < nStart) nSegment = nStart;
            if (bFinal || nEnd < n) {
                GiveAll(p, nSegment, nEnd, out, nBase);
                nSegment = nEnd < n ? nEnd + 1 : n;  // past the NUL
            } else if (m_vLibrary.empty()) {
                nSegment = n;  // blanks only: nothing waits
            } else {
                nSegment = GiveFinal(p, nSegment, n, out, nBase);
            }
            nNextTry = kOptionsStretch;
        });
    return bFinal ? n : nSegment;
}

// The options on the library's sentences from nSegment, a cut, to nEnd, taken
// as the end of the text, into m_vFinal.
void SpanSplitter::ApplyOptions(const char* p, size_t nSegment, size_t nEnd) {
    SpanVectorSink final(m_vFinal);
    m_pPass->Start(p, nSegment, final, 0);
    m_pPass->Add(m_vLibrary.data(), m_vLibrary.size(), nEnd);
    m_pPass->Finish(nEnd);
}

void SpanSplitter::GiveAll(const char* p, size_t nSegment, size_t nEnd, SpanSink& out,
                           uint64_t nBase) {
    ApplyOptions(p, nSegment, nEnd);
    for (const Span& span : m_vFinal) out.Add(Shifted(span, nBase));
    m_vLibrary.clear();
}

// Of the library's sentences from nSegment on, read up to nKnown: a cut
// between two of the options' sentences is final when enough has been read
// behind it for the options to judge it, and the library, splitting from the
// cut, finds the sentences that it finds in the whole (the cut lies between
// two of its sentences, or it ends the one the cut lies in where the whole
// does). Gives the sentences before the last such cut and returns it;
// nSegment when there is none.
size_t SpanSplitter::GiveFinal(const char* p, size_t nSegment, size_t nKnown, SpanSink& out,
                               uint64_t nBase) {
    if (m_vLibrary.size() < 2) return nSegment;
    ApplyOptions(p, nSegment, nKnown);
    size_t nNeed = m_nLookAhead > 0 ? m_nLookAhead : 1;
    size_t i = m_vLibrary.size();  // the library's sentences that end after the cut: [i, ...)
    for (size_t j = m_vFinal.size(); j-- > 1;) {
        size_t nCut = m_vFinal[j - 1].nEnd;
        if (nKnown - nCut < nNeed) continue;
        size_t nNext = nCut;  // where the library's next sentence starts
        while (nNext < nKnown && varnel::IsBlank(static_cast<unsigned char>(p[nNext]))) ++nNext;
        while (i > 0 && m_vLibrary[i - 1].nEnd > nNext) --i;
        if (i == m_vLibrary.size()) continue;
        Span& first = m_vLibrary[i];
        if (first.nStart < nNext) {
            // The sentence must end before nKnown, not where the bytes read do.
            if (first.nEnd >= nKnown) continue;
            size_t nLen = varnel::ScanSentenceEnd(p + nNext, nKnown - nNext, m_nEncode);
            if (nLen == varnel::kNoSentenceEnd || nNext + nLen != first.nEnd) continue;
            first.nStart = nNext;
        }
        for (size_t k = 0; k < j; ++k) out.Add(Shifted(m_vFinal[k], nBase));
        m_vLibrary.erase(m_vLibrary.begin(), m_vLibrary.begin() + static_cast<ptrdiff_t>(i));
        return nCut;
    }
    return nSegment;
}

size_t SpanSplitter::Feed(const char* p, size_t n, bool bFinal, SpanSink& out) {
    try {
        if (bFinal) {
            Split(p, n, out, m_nStreamBase);
            Reset();
            return n;
        }
        return FeedStretch(p, n, out);
    } catch (...) {
        Reset();
        throw;
    }
}

// A block of a stream that goes on: cut after its last line cut when it has
// one, else between two sentences where what follows cannot change them.
size_t SpanSplitter::FeedStretch(const char* p, size_t n, SpanSink& out) {
    size_t nFrom = m_nLineScanned < n ? m_nLineScanned : n;
    size_t nCut = LastBlockCut(p, nFrom, n, m_nEncode, m_options.bWrapped);
    m_nLineScanned = n;
    if (nCut > 0) {
        m_nSentenceAsked = 0;
        Split(p, nCut, out, m_nStreamBase);
        return Advance(nCut, n);
    }
    // What is left of a stretch split before is split again once it has
    // doubled, so no byte is split more than a few times.
    if (n == 0 || n < 2 * m_nSentenceAsked) return 0;
    nCut =
        m_options.Any() ? SplitOptions(p, n, out, m_nStreamBase, false) : LastPlainCut(p, n, out);
    m_nSentenceAsked = n - nCut;
    return Advance(nCut, n);
}

// The bytes after the cut become the start of the next call's p; they hold no
// line cut.
size_t SpanSplitter::Advance(size_t nUsed, size_t n) {
    m_nLineScanned = n - nUsed;
    m_nStreamBase += nUsed;
    return nUsed;
}

void SpanSplitter::Reset() {
    m_nStreamBase = 0;
    m_nLineScanned = 0;
    m_nSentenceAsked = 0;
}

// Without options every end of the library's sentences with a byte after it
// is final: the '.' rule reads one byte past the mark, no rule more. A
// stretch of blanks only starts no sentence and may be cut after. The
// stretch holds no NUL, which would have been a line cut.
size_t SpanSplitter::LastPlainCut(const char* p, size_t n, SpanSink& out) {
    size_t nCut = 0;
    bool bAny = false;
    Span last = {0, 0};
    ForEachLibrarySentence(
        p, n, 0,
        [&](const Span& span, size_t) {
            if (bAny && last.nEnd < n) {
                out.Add(Shifted(last, m_nStreamBase));
                nCut = last.nEnd;
            }
            last = span;
            bAny = true;
        },
        [](size_t, size_t) {});
    if (!bAny) return n;
    if (last.nEnd < n) {
        out.Add(Shifted(last, m_nStreamBase));
        nCut = last.nEnd;
    }
    return nCut;
}

}  // namespace varnel_host
