#include "Reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "EnglishDot.h"
#include "Punctuation.h"
#include "StopCursor.h"

namespace varnel_host {

namespace {

constexpr size_t kNoSentence = static_cast<size_t>(-1);

// A line of blanks longer than this counts as a blank line.
constexpr size_t kMaxBlankLine = 256;

// Blanks skipped in front of reference marks and between them.
constexpr size_t kMaxCitationBlanks = 4;

// The look-ahead for the closer of a pair runs ahead of the scan, which then
// comes back to where it stood: the stops found on the way are kept.
static_assert(64 * StopCursor::kRing >= kPairLookAhead + 2 * 64 * StopCursor::kWords + 64,
              "the stop cursor keeps what the look-ahead for a closer searched");

// A pair open in the sentence being built.
struct OpenPair {
    int8_t nKind = 0;       // 0: none
    bool bAtStart = false;  // its opener starts the sentence
};

// The pairs open in the sentence being built, the innermost last. A closer
// closes the innermost open pair of its kind and every pair opened inside
// it; a closer of no open pair is let be; an ASCII '"' closes an open one and
// opens one otherwise. Pairs opened beyond kMaxOpen deep are not remembered.
class OpenPairs {
  public:
    size_t Depth() const { return m_nDepth; }
    void Clear() { m_nDepth = 0; }
    const OpenPair& Innermost() const { return m_aPairs[m_nDepth - 1]; }  // Depth() > 0

    bool Has(int nKind) const {
        for (size_t i = 0; i < m_nDepth; ++i)
            if (m_aPairs[i].nKind == nKind) return true;
        return false;
    }

    // Returns the pair that the mark closed; nKind 0 when it closed none.
    OpenPair Feed(int nKind, bool bAtStart) {
        if (nKind == kAsciiQuote && Has(kAsciiQuote)) return Close(kAsciiQuote);
        if (nKind < 0) return Close(-nKind);
        if (m_nDepth < kMaxOpen) m_aPairs[m_nDepth++] = {static_cast<int8_t>(nKind), bAtStart};
        return {};
    }

  private:
    static constexpr size_t kMaxOpen = 16;

    OpenPair Close(int nKind) {
        for (size_t i = m_nDepth; i-- > 0;) {
            if (m_aPairs[i].nKind != nKind) continue;
            m_nDepth = i;
            return m_aPairs[i];
        }
        return {};
    }

    OpenPair m_aPairs[kMaxOpen];
    size_t m_nDepth = 0;
};

// A run of end marks from a mark on.
struct MarkRun {
    size_t nEnd;    // behind its last mark
    size_t nMarks;  // how many
    bool bCapped;   // it went on past kPairLookAhead and was ended there
};

// The closers behind a run.
struct Closers {
    size_t nEnd;
    bool bQuotation;  // the last pair they close is a quotation, or a bracket that opened the
                      // sentence
    bool bAside;      // the last pair they close is a bracket or title inside the sentence
};

class ReaderPass final : public OptionsPass {
  public:
    ReaderPass(int nEncode, const Abbreviations& abbreviations, bool bWrapped,
               FindStopsWordsFunction find, bool bShortcuts)
        : m_nEncode(nEncode),
          m_nWide(nEncode == 1 ? 3 : 2),
          m_cWideBlankLead(static_cast<char>(nEncode == 1 ? 0xE3 : 0xA1)),
          m_bWrapped(bWrapped),
          m_bShortcuts(bShortcuts),
          m_abbreviations(abbreviations),
          m_cursor(nEncode, find) {}

    void Start(const char* p, size_t nStart, SpanSink& out, uint64_t nBase) override;
    void Add(const Span* pSpans, size_t nSpans, size_t nEnd) override;
    void Finish(size_t nEnd) override;

  private:
    // The walk over the splitter's sentences.
    bool TakeAsItIs(const Span& span);
    void ScanSentence(const Span& span);
    bool EndsWithWideMark(const Span& span) const;
    size_t AtStop(size_t i);
    size_t PastStopInLine(size_t i) const;
    void FeedPair(size_t i, const PairMark& m);

    // Sentences begun and ended.
    size_t SkipToStart(size_t i, size_t nTo) const;
    void Begin(size_t nStart);
    void Cut(size_t nEnd) {
        Emit({m_nStart, nEnd});
        m_nStart = kNoSentence;
        m_open.Clear();
        m_nOpenUntil = 0;
    }
    void CutBefore(size_t nItem);
    void Emit(const Span& span) {
        m_pOut->Add(
            {static_cast<size_t>(span.nStart + m_nBase), static_cast<size_t>(span.nEnd + m_nBase)});
    }

    // The rules.
    size_t AtMark(size_t nMark, size_t nAfter, bool bSplitterEnd, bool bEnglishDot);
    bool WideMarkEndsAtOnce(uint8_t nMarkFlags, size_t nAfter) const;
    size_t QuotationEndsAtOnce(uint8_t nMarkFlags, size_t nAfter) const;
    uint8_t FlagsAt(size_t nPos) const {
        size_t nLen;
        return CharFlags(m_p + nPos, m_p + m_n, m_nEncode, nLen);
    }
    bool MarkEnds(size_t nMark, const MarkRun& run, const Closers& closers, size_t nEnd,
                  size_t nNext, bool bEnglishDot);
    MarkRun ReadRun(size_t nMark, size_t nAfter) const;
    size_t MarkAfterBlanks(size_t nPos) const;
    Closers ReadClosers(size_t nFrom, size_t nLimit);
    size_t CitationsEnd(size_t nFrom, size_t nLimit) const;
    size_t CitationLength(size_t nPos, size_t nLimit) const;
    bool DotEnds(size_t nDot, size_t nNext) const;
    bool CapitalAt(size_t nPos) const;
    bool SplitterWouldEndDot(size_t nDot) const;
    void AtLineEnd(size_t nBreak, size_t nTo);
    bool ItemLineFollows(size_t nBreak) const;
    bool LineEndsWithMarkOrColon(size_t nBreak) const;
    size_t ItemAt(size_t nMark) { return List().nLen ? NextItemAt(nMark) : kNoSentence; }
    size_t NextItemAt(size_t nMark);
    // Read only where a rule asks: most sentences have no '.' or ')' that
    // could end an item.
    const ListMarker& List() {
        if (!m_bListRead) ReadList();
        return m_list;
    }
    void ReadList();
    bool InsidePair(size_t nFrom);
    size_t FindClose(size_t nFrom);
    size_t PairScopeEnd(size_t nFrom, size_t nTo);
    size_t NextLineEnd(size_t nFrom, size_t nTo);

    // Reading around a position.
    bool MayStartWideBlank(char c) const {  // the first byte of the ideographic space
        return c == m_cWideBlankLead;
    }
    size_t SkipBlanks(size_t nPos, size_t nMax) const;
    size_t NextVisible(size_t nPos) const;
    size_t AfterLineBreak(size_t nPos) const;
    bool BlankLineAt(size_t nPos) const;
    bool LineBlankUpTo(size_t nLine, size_t nFirst) const;
    bool BlankOrBreakAt(size_t nPos) const;
    size_t WordFloor(size_t nDot) const;
    uint8_t FlagsBefore(size_t nPos, size_t& nLen) const;

    int m_nEncode;
    size_t m_nWide;  // the length of a full-width character: 3 in UTF-8, 2 in GBK
    char m_cWideBlankLead;
    bool m_bWrapped;
    bool m_bShortcuts;  // marks judged by the shortcuts of the rules where they can be
    const Abbreviations& m_abbreviations;
    StopCursor m_cursor;
    const char* m_p = nullptr;
    size_t m_n = 0;  // where the text ends, or as far as it is known to hold no end
    SpanSink* m_pOut = nullptr;
    uint64_t m_nBase = 0;

    size_t m_nSplitterStart = 0;    // the splitter's sentence being scanned
    size_t m_nPos = 0;              // everything before it is judged
    size_t m_nStart = kNoSentence;  // the sentence being built
    ListMarker m_list = {};         // the list item marker it starts with,
    bool m_bListRead = false;       // once read
    bool m_bLineItem = false;       // wrapped text: its last line is a list item
    OpenPairs m_open;               // in the sentence being built
    size_t m_nOpenUntil = 0;        // an open pair closes before here
    // No line end that ends a pair's scope lies in [m_nScopeFrom,
    // m_nScopeRead); with m_bScopeEnd, one is at m_nScopeRead.
    size_t m_nScopeFrom = 1;
    size_t m_nScopeRead = 0;
    bool m_bScopeEnd = false;
};

void ReaderPass::Start(const char* p, size_t nStart, SpanSink& out, uint64_t nBase) {
    m_p = p;
    m_n = nStart;
    m_cursor.Start(p, nStart, nStart);
    m_pOut = &out;
    m_nBase = nBase;
    m_nSplitterStart = m_nPos = nStart;
    m_nStart = kNoSentence;
    m_bListRead = false;
    m_bLineItem = false;
    m_open.Clear();
    m_nOpenUntil = 0;
    m_nScopeFrom = 1;
    m_nScopeRead = 0;
}

void ReaderPass::Add(const Span* pSpans, size_t nSpans, size_t nEnd) {
    if (nEnd != m_n) {
        m_n = nEnd;
        m_cursor.SetEnd(nEnd);
    }
    for (size_t i = 0; i < nSpans; ++i) {
        // A sentence taken into a run, its closers or citations is passed.
        if (pSpans[i].nEnd > m_nPos && !(m_bShortcuts && TakeAsItIs(pSpans[i])))
            ScanSentence(pSpans[i]);
    }
}

// Most of the splitter's sentences are the reader's as they stand, and are
// taken without the walk of ScanSentence, by the same rules: none is being
// built, the sentence starts with no blank, and its mark ends it at once: a
// wide mark (WideMarkEndsAtOnce) with no stop in front of it, or a line end
// outside wrapped text with no stop in front of it that could end the
// sentence first (PastStopInLine).
inline __attribute__((always_inline)) bool ReaderPass::TakeAsItIs(const Span& span) {
    if (m_nStart != kNoSentence || span.nStart < m_nPos) return false;
    char cFirst = m_p[span.nStart], cLast = m_p[span.nEnd - 1];
    if (IsSpace(cFirst) || MayStartWideBlank(cFirst)) return false;
    size_t nMark;
    if (IsLineEnd(cLast)) {
        if (m_bWrapped) return false;
        nMark = span.nEnd - 1;
        // Where a list item marker may start the sentence, a '.' or ')' may
        // end an item.
        bool bMayList = IsDigit(cFirst) || IsSmallLatin(cFirst);
        for (size_t i = span.nStart;;) {
            size_t nStop = m_cursor.Next(i, nMark);
            if (nStop >= nMark) break;
            if (bMayList) return false;
            i = PastStopInLine(nStop);
            if (!i) return false;
        }
    } else {
        // The splitter's wide marks, as EndOfSentence tells them; at the
        // text's end the last bytes may only look like one.
        if (static_cast<unsigned char>(cLast) < 0x80 || span.nEnd == m_n ||
            span.nEnd - span.nStart < m_nWide)
            return false;
        nMark = span.nEnd - m_nWide;
        if (static_cast<unsigned char>(m_p[nMark]) < 0x80) return false;
        uint8_t nFlags = FlagsAt(nMark);
        if ((nFlags & (CharTables::kEndMark | CharTables::kReaderOnly)) != CharTables::kEndMark ||
            !WideMarkEndsAtOnce(nFlags, span.nEnd) || m_cursor.Next(span.nStart, nMark) < nMark)
            return false;
    }
    Emit(span);
    m_nPos = span.nEnd;
    return true;
}

void ReaderPass::Finish(size_t nEnd) {
    if (nEnd != m_n) {
        m_n = nEnd;
        m_cursor.SetEnd(nEnd);
    }
    if (m_nStart != kNoSentence) Emit({m_nStart, m_nPos});
    m_nStart = kNoSentence;
}

// One sentence of the splitter: the stops in front of its end mark, then the
// mark.
void ReaderPass::ScanSentence(const Span& span) {
    m_nSplitterStart = span.nStart;
    SentenceEnd end = EndOfSentence(m_p, span.nStart, span.nEnd, m_nEncode);
    // The splitter cuts behind a mark; at the end of the text the last bytes
    // may only look like one.
    if (end == SentenceEnd::kWide && span.nEnd == m_n && !EndsWithWideMark(span))
        end = SentenceEnd::kNone;
    size_t nMark = span.nEnd;
    if (end == SentenceEnd::kWide) {
        nMark -= m_nWide;
    } else if (end != SentenceEnd::kNone) {
        nMark -= 1;
    }
    size_t i = std::max(span.nStart, m_nPos);
    for (;;) {
        if (m_nStart == kNoSentence) {
            i = SkipToStart(i, span.nEnd);
            if (i >= span.nEnd) {
                m_nPos = std::max(m_nPos, span.nEnd);  // a run may have gone past it
                return;
            }
            Begin(i);
        }
        if (i >= nMark) break;
        size_t nStop = m_cursor.Next(i, nMark);
        if (nStop >= nMark) {
            i = nMark;
            break;
        }
        i = AtStop(nStop);
    }
    if (i > nMark) return;  // the mark went into a run that an earlier one began
    m_nPos = nMark;
    if (end == SentenceEnd::kNone) {
        m_nPos = span.nEnd;
    } else if (end == SentenceEnd::kLine) {
        AtLineEnd(nMark, span.nEnd);
    } else {
        AtMark(nMark, span.nEnd, true, end == SentenceEnd::kDot);
    }
}

// Whether the last character of the splitter's sentence, read from its
// start, is the wide end mark that its last bytes spell.
bool ReaderPass::EndsWithWideMark(const Span& span) const {
    size_t nWide = m_nWide, i = span.nStart;
    while (i + nWide < span.nEnd) i += CharLength(m_p + i, m_p + span.nEnd, m_nEncode);
    return i + nWide == span.nEnd;
}

// A stop inside one of the splitter's sentences: a pair mark, a '.' that it
// passed over, or an end mark that it does not know. Returns where the scan
// goes on.
size_t ReaderPass::AtStop(size_t i) {
    if (m_p[i] == '.') return AtMark(i, i + 1, false, SplitterWouldEndDot(i));
    PairMark m = PairMarkAt(m_p + i, m_p + m_n, m_nEncode);
    if (m.nLen) {
        FeedPair(i, m);
        return i + m.nLen;
    }
    if (size_t nLen = EndMarkLength(m_p + i, m_p + m_n, m_nEncode, true))
        return AtMark(i, i + nLen, false, false);
    // A wide character that the search found but no rule knows; in UTF-8 the
    // bytes that follow its first are none of the stop bytes.
    return i + (static_cast<unsigned char>(m_p[i]) < 0x80 || m_nEncode == 1 ? 1 : 2);
}

// In a sentence that a line end ends (outside wrapped text) and that has no
// list item marker in front, where the scan goes on past the stop at i when
// the stop cannot end the sentence before the line end; 0 when it may. The
// pairs are forgotten at the line end, so a pair mark ends nothing; nor does
// a '.' with nothing behind it that a rule reads (AtMark), nor a character
// found that no rule knows (AtStop); an end mark may.
size_t ReaderPass::PastStopInLine(size_t i) const {
    if (m_p[i] == '.') return i + 1 < m_n && !(FlagsAt(i + 1) & CharTables::kAfterMark) ? i + 1 : 0;
    PairMark m = PairMarkAt(m_p + i, m_p + m_n, m_nEncode);
    if (m.nLen) return i + m.nLen;
    if (EndMarkLength(m_p + i, m_p + m_n, m_nEncode, true)) return 0;
    return i + (static_cast<unsigned char>(m_p[i]) < 0x80 || m_nEncode == 1 ? 1 : 2);
}

void ReaderPass::FeedPair(size_t i, const PairMark& m) {
    // A ')' that closes nothing may end a list item marker ("2) The").
    if (m.nKind == -kAsciiParen && m_open.Depth() == 0) {
        if (size_t nItem = ItemAt(i); nItem != kNoSentence) CutBefore(nItem);
    }
    if (m.nKind == -kSingleQuote &&
        IsApostrophe(m_p + m_nStart, m_p + i, m.nLen, m_p + m_n, m_nEncode))
        return;
    m_open.Feed(m.nKind, i == m_nStart);
}

// Where a sentence starts behind whitespace and ideographic spaces from i on;
// nTo when there is none before it.
size_t ReaderPass::SkipToStart(size_t i, size_t nTo) const {
    while (i < nTo) {
        if (IsSpace(m_p[i])) {
            ++i;
            continue;
        }
        size_t nLen = MayStartWideBlank(m_p[i]) ? BlankLength(m_p + i, m_p + nTo, m_nEncode) : 0;
        if (!nLen) break;
        i += nLen;
    }
    return i;
}

void ReaderPass::Begin(size_t nStart) {
    m_nStart = nStart;
    m_bListRead = false;
    m_bLineItem = m_bWrapped && LineItemMarkerLength(m_p, nStart, m_n, m_nEncode) > 0;
}

void ReaderPass::CutBefore(size_t nItem) {
    size_t nEnd = nItem;
    while (IsBlank(m_p[nEnd - 1])) --nEnd;
    Cut(nEnd);
    Begin(nItem);
}

// The end mark at nMark, nAfter its end: with the marks, closers and
// citations that follow it, it ends the sentence or not. bSplitterEnd: the
// splitter ended a sentence behind it; bEnglishDot: a '.' that the splitter's
// English rule ends. Returns where the scan goes on.
size_t ReaderPass::AtMark(size_t nMark, size_t nAfter, bool bSplitterEnd, bool bEnglishDot) {
    if (m_bShortcuts && static_cast<unsigned char>(m_p[nMark]) >= 0x80) {
        uint8_t nFlags = FlagsAt(nMark);
        size_t nEnd =
            WideMarkEndsAtOnce(nFlags, nAfter) ? nAfter : QuotationEndsAtOnce(nFlags, nAfter);
        if (nEnd) {
            Cut(nEnd);
            m_nPos = nEnd;
            return nEnd;
        }
    }
    if (m_p[nMark] == '.') {
        // A '.' inside a word or number ("3.14", "e.g") is no end.
        if (!bSplitterEnd && nAfter < m_n && IsAsciiAlnum(m_p[nAfter])) {
            m_nPos = nAfter;
            return nAfter;
        }
        if (size_t nItem = ItemAt(nMark); nItem != kNoSentence) {
            CutBefore(nItem);  // and the item goes on past the '.'
            m_nPos = nAfter;
            return nAfter;
        }
        // One that the splitter passed over ends a sentence only before a
        // blank or line break and a capital, or with a quotation it closes
        // (MarkEnds): with nothing behind it that a rule reads, it ends
        // nothing.
        if (m_bShortcuts && !bSplitterEnd && !bEnglishDot && nAfter < m_n &&
            !(FlagsAt(nAfter) & CharTables::kAfterMark) &&
            !(m_bWrapped && IsLineEnd(m_p[nAfter]))) {
            m_nPos = nAfter;
            return nAfter;
        }
    }
    MarkRun run = {nAfter, 1, false};
    Closers closers = {nAfter, false, false};
    size_t nEnd = nAfter, nNext = kNoSentence;
    // Most marks of English text: a blank and a word behind, no run, closer or
    // citation; the word is what follows.
    if (m_bShortcuts && nAfter + 1 < m_n && m_p[nAfter] == ' ' && IsAsciiAlnum(m_p[nAfter + 1])) {
        nNext = nAfter + 1;
    } else {
        run = ReadRun(nMark, nAfter);
        if (run.bCapped) {
            Cut(run.nEnd);
            m_nPos = run.nEnd;
            return run.nEnd;
        }
        size_t nLimit = std::min(m_n, nMark + kPairLookAhead);
        closers = ReadClosers(run.nEnd, nLimit);
        size_t nCitations = CitationsEnd(closers.nEnd, nLimit);
        nEnd = nCitations ? nCitations : closers.nEnd;
    }
    m_nPos = nEnd;
    bool bEnds = MarkEnds(nMark, run, closers, nEnd, nNext, bEnglishDot);
    // A sentence joined from the splitter's ends at last.
    if (!bEnds && bSplitterEnd && nEnd - m_nStart >= kMaxJoinedSentence) bEnds = true;
    if (bEnds) Cut(nEnd);
    return nEnd;
}

// Most marks of Chinese text end their sentence whatever follows: a wide mark
// (of the flags given) that does not go on before a small letter, no pair
// open, and nothing behind it that a rule reads (a run, a closer, a blank, a
// citation).
inline __attribute__((always_inline)) bool ReaderPass::WideMarkEndsAtOnce(uint8_t nMarkFlags,
                                                                          size_t nAfter) const {
    if (m_open.Depth() != 0 || (nMarkFlags & CharTables::kBangLike)) return false;
    return nAfter == m_n || !(FlagsAt(nAfter) & CharTables::kAfterMark);
}

// nNext: the character after the blanks behind nEnd (NextVisible), or
// kNoSentence when not read yet.
// Most quotations of Chinese text end with a wide mark and their closing
// quote, the one pair open: the mark ends the sentence behind the quote
// (ReadClosers, MarkEnds) when it does not go on before a small letter, the
// pair is a quotation or a bracket that opened the sentence, and nothing
// behind the quote is read by a rule. Where the sentence ends then; else 0.
size_t ReaderPass::QuotationEndsAtOnce(uint8_t nMarkFlags, size_t nAfter) const {
    if (m_open.Depth() != 1 || (nMarkFlags & CharTables::kBangLike) || nAfter >= m_n) return 0;
    const OpenPair& open = m_open.Innermost();
    if (!IsQuoteKind(open.nKind) && !open.bAtStart) return 0;
    PairMark m = PairMarkAt(m_p + nAfter, m_p + m_n, m_nEncode);
    if (m.nKind != -open.nKind || m.nLen < 2) return 0;
    size_t nEnd = nAfter + m.nLen;
    return nEnd == m_n || !(FlagsAt(nEnd) & CharTables::kAfterMark) ? nEnd : 0;
}

bool ReaderPass::MarkEnds(size_t nMark, const MarkRun& run, const Closers& closers, size_t nEnd,
                          size_t nNext, bool bEnglishDot) {
    if (closers.bAside || InsidePair(nEnd)) return false;
    if (nNext == kNoSentence) nNext = NextVisible(nEnd);
    size_t nLen;
    uint8_t nFlags = CharFlags(m_p + nMark, m_p + m_n, m_nEncode, nLen);
    if (run.nMarks > 1 || (nFlags & CharTables::kBangLike))
        return nNext >= m_n || !IsSmallLatin(m_p[nNext]);
    if (m_p[nMark] != '.') return true;
    // After a wider character a '.' ends a sentence only before a capital
    // Latin letter ("we’re here. Then", "here. “Then"), or with the quotation
    // it closes.
    if (!bEnglishDot && !closers.bQuotation && !(BlankOrBreakAt(nEnd) && CapitalAt(nNext)))
        return false;
    return DotEnds(nMark, nNext);
}

// The run of end marks from nMark on: marks side by side, or apart by
// blanks ("? ? ?", ". . .", "! ...").
MarkRun ReaderPass::ReadRun(size_t nMark, size_t nAfter) const {
    MarkRun run = {nAfter, 1, false};
    for (;;) {
        size_t nNext = run.nEnd;
        size_t nLen = EndMarkLength(m_p + nNext, m_p + m_n, m_nEncode, true);
        if (!nLen) {
            nNext = SkipBlanks(run.nEnd, kMaxBlanks);
            nLen = nNext > run.nEnd ? MarkAfterBlanks(nNext) : 0;
        }
        if (!nLen) return run;
        if (nNext + nLen - nMark > kPairLookAhead) {
            run.bCapped = true;
            return run;
        }
        run.nEnd = nNext + nLen;
        ++run.nMarks;
    }
}

// The length of the end mark at nPos that joins a run behind blanks, or 0: a
// '.' only where it stands alone (". . ."), not where it starts ".5" or ".NET".
size_t ReaderPass::MarkAfterBlanks(size_t nPos) const {
    size_t nLen = EndMarkLength(m_p + nPos, m_p + m_n, m_nEncode, true);
    if (!nLen || m_p[nPos] != '.') return nLen;
    size_t nNext = nPos + 1;
    if (nNext >= m_n || IsSpace(m_p[nNext]) || m_p[nNext] == '.') return nLen;
    return CloserLength(m_p + nNext, m_p + m_n, m_nEncode) ? nLen : 0;
}

// The closing marks right behind a run. An ASCII '"' closes only a quotation
// that one opened since the last cut, and is no closer otherwise.
Closers ReaderPass::ReadClosers(size_t nFrom, size_t nLimit) {
    Closers closers = {nFrom, false, false};
    for (size_t i = nFrom; i < nLimit;) {
        size_t nLen;
        bool bCloser = CharFlags(m_p + i, m_p + m_n, m_nEncode, nLen) & CharTables::kCloser;
        PairMark m = PairMarkAt(m_p + i, m_p + m_n, m_nEncode);
        if (m.nKind == kAsciiQuote && !m_open.Has(kAsciiQuote)) break;
        bool bClosesPair = m.nKind < 0 || m.nKind == kAsciiQuote;
        if (!bCloser && !bClosesPair) break;
        OpenPair closed = bClosesPair ? m_open.Feed(m.nKind, false) : OpenPair();
        if (!bCloser && !closed.nKind) break;  // a '}' of no open pair
        if (closed.nKind) {
            closers.bQuotation = IsQuoteKind(closed.nKind) || closed.bAtStart;
            closers.bAside = !closers.bQuotation;
        }
        i += nLen;
        closers.nEnd = i;
    }
    return closers;
}

// Behind reference marks that follow a mark ("1990.[3]", "完工。[2]", "1990.
// [3][4]"): where they end; 0 when there are none.
size_t ReaderPass::CitationsEnd(size_t nFrom, size_t nLimit) const {
    size_t nEnd = 0;
    for (size_t i = nFrom;;) {
        i = SkipBlanks(i, kMaxCitationBlanks);
        size_t nLen = CitationLength(i, nLimit);
        if (!nLen) return nEnd;
        i += nLen;
        nEnd = i;
    }
}

// The length of the reference mark at nPos, or 0: '[' or '［', digits (groups
// joined by ',' or '-') or a single letter, then ']' or '］'.
size_t ReaderPass::CitationLength(size_t nPos, size_t nLimit) const {
    auto squareAt = [&](size_t i, bool bOpen) -> size_t {
        if (i >= nLimit) return 0;
        if (m_p[i] == (bOpen ? '[' : ']')) return 1;
        PairMark m = PairMarkAt(m_p + i, m_p + nLimit, m_nEncode);
        return m.nLen > 1 && m.nKind == (bOpen ? kWideSquare : -kWideSquare) ? m.nLen : 0;
    };
    size_t nOpen = squareAt(nPos, true);
    if (!nOpen) return 0;
    size_t i = nPos + nOpen;
    if (i < nLimit && IsLatin(m_p[i])) {
        ++i;
    } else {
        size_t nDigits = 0;
        for (; i < nLimit && i - nPos < 32; ++i) {
            if (IsDigit(m_p[i])) {
                ++nDigits;
            } else if ((m_p[i] != ',' && m_p[i] != '-') || !IsDigit(m_p[i - 1])) {
                break;
            }
        }
        if (!nDigits || !IsDigit(m_p[i - 1])) return 0;
    }
    size_t nClose = squareAt(i, false);
    return nClose ? i + nClose - nPos : 0;
}

// Whether the '.' at nDot, with nNext the character after its closers and
// blanks, ends the sentence.
bool ReaderPass::DotEnds(size_t nDot, size_t nNext) const {
    if (nNext >= m_n || IsSpace(m_p[nNext])) return true;  // the line, paragraph or text ends
    // A small word, or the next dot of ". . .", goes on.
    if (IsSmallLatin(m_p[nNext]) || m_p[nNext] == '.') return false;
    DotContext dot = {m_p, m_nStart, WordFloor(nDot), nDot, nNext, m_n};
    return DotEndsSentence(dot, m_abbreviations);
}

// Whether a capital Latin letter stands at nPos, behind the quotes and
// brackets that open there.
bool ReaderPass::CapitalAt(size_t nPos) const {
    for (size_t nOpeners = 0; nPos < m_n && nOpeners < 4; ++nOpeners) {
        PairMark m = PairMarkAt(m_p + nPos, m_p + m_n, m_nEncode);
        if (m.nKind <= 0) break;
        nPos += m.nLen;
    }
    return nPos < m_n && IsCapitalLatin(m_p[nPos]);
}

// In wrapped text a line break is a blank, so the splitter's English rule
// would end a '.' of single-byte text in front of one. The text is read from
// where both the splitter's sentence and the one being built have begun.
bool ReaderPass::SplitterWouldEndDot(size_t nDot) const {
    if (!m_bWrapped || nDot + 1 >= m_n || !IsLineEnd(m_p[nDot + 1])) return false;
    return m_cursor.AllAscii(std::max(m_nSplitterStart, m_nStart), nDot);
}

// The splitter's sentence ended at the line break at nBreak, nTo behind it.
void ReaderPass::AtLineEnd(size_t nBreak, size_t nTo) {
    m_nPos = nTo;
    if (m_nStart == kNoSentence) return;
    if (!m_bWrapped) {
        Cut(nTo);
        return;
    }
    size_t nNextLine = AfterLineBreak(nBreak);
    size_t nFirst = SkipBlanks(nNextLine, kMaxBlankLine);
    bool bItem = LineItemMarkerLength(m_p, nFirst, m_n, m_nEncode) > 0;
    if (LineBlankUpTo(nNextLine, nFirst) || nTo - m_nStart >= kMaxJoinedSentence ||
        (bItem && ItemLineFollows(nBreak))) {
        // A line break in wrapped text is a blank, and no sentence ends with
        // blanks: whether a '.' or the line break ended it, it ends the same.
        size_t nEnd = nBreak;
        while (nEnd > m_nStart + 1 && IsBlank(m_p[nEnd - 1])) --nEnd;
        Cut(nEnd);
        return;
    }
    // A line break inside a paragraph: a blank, and the sentence goes on. A
    // list item goes on over the lines it wraps onto.
    m_bLineItem = m_bLineItem || bItem;
}

// A line that starts with a list item marker starts a new sentence behind a
// line that ends with an end mark or a colon, or is a list item itself.
bool ReaderPass::ItemLineFollows(size_t nBreak) const {
    return m_bLineItem || LineEndsWithMarkOrColon(nBreak);
}

bool ReaderPass::LineEndsWithMarkOrColon(size_t nBreak) const {
    size_t i = nBreak;
    while (i > m_nStart && IsBlank(m_p[i - 1])) --i;
    for (;;) {
        size_t nLen;
        uint8_t nFlags = FlagsBefore(i, nLen);
        if (nFlags & (CharTables::kEndMark | CharTables::kColon)) return true;
        if (!(nFlags & CharTables::kCloser)) return false;
        i -= nLen;
    }
}

// The flags of the character that ends right before nPos, within the
// sentence; nLen its length.
uint8_t ReaderPass::FlagsBefore(size_t nPos, size_t& nLen) const {
    nLen = 1;
    if (nPos <= m_nStart) return 0;
    if (static_cast<unsigned char>(m_p[nPos - 1]) < 0x80)
        return CharFlags(m_p + nPos - 1, m_p + nPos, m_nEncode, nLen);
    size_t nWide = m_nWide;
    if (nPos - m_nStart < nWide) return 0;
    uint8_t nFlags = CharFlags(m_p + nPos - nWide, m_p + nPos, m_nEncode, nLen);
    return nLen == nWide ? nFlags : 0;
}

// In a sentence that starts with a list item marker, the next marker of the
// same list (" 2. The", " b) The") starts the next item: where it starts,
// when the '.' or ')' at nMark ends one; else kNoSentence.
size_t ReaderPass::NextItemAt(size_t nMark) {
    size_t nItem = nMark;
    while (nItem > m_nStart && nMark - nItem < 3 && IsDigit(m_p[nItem - 1])) --nItem;
    if (nItem == nMark && nItem > m_nStart && IsSmallLatin(m_p[nItem - 1])) --nItem;
    if (nItem <= m_nStart + 1 || !IsBlank(m_p[nItem - 1])) return kNoSentence;
    ListMarker marker = ParseListMarker(m_p, nItem, m_n);
    if (!marker.nLen || nItem + marker.nLen <= nMark) return kNoSentence;
    if (marker.nStyle != m_list.nStyle || marker.nValue <= m_list.nValue) return kNoSentence;
    size_t nNext = NextVisible(nItem + marker.nLen);
    return nNext < m_n && IsCapitalLatin(m_p[nNext]) ? nItem : kNoSentence;
}

void ReaderPass::ReadList() {
    m_bListRead = true;
    // A list item marker starts with a digit or a small letter.
    char c = m_p[m_nStart];
    m_list = IsDigit(c) || IsSmallLatin(c) ? ParseListMarker(m_p, m_nStart, m_n) : ListMarker{};
}

bool ReaderPass::InsidePair(size_t nFrom) {
    if (m_open.Depth() == 0) return false;
    if (nFrom < m_nOpenUntil) return true;
    size_t nClose = FindClose(nFrom);
    if (nClose == kNoSentence) return false;
    m_nOpenUntil = nClose;
    return true;
}

// Where a pair open at nFrom closes, read as the scan will read it, when that
// is on the same line (the same paragraph in wrapped text) within
// kPairLookAhead bytes; else kNoSentence.
size_t ReaderPass::FindClose(size_t nFrom) {
    OpenPairs pairs = m_open;
    size_t nDepth = pairs.Depth(), nTo = std::min(m_n, nFrom + kPairLookAhead);
    for (size_t i = nFrom;;) {
        i = m_cursor.Next(i, nTo);
        // The line or paragraph may end before the next stop.
        if (i >= nTo || PairScopeEnd(nFrom, i) < i) return kNoSentence;
        PairMark m = PairMarkAt(m_p + i, m_p + nTo, m_nEncode);  // a closer ends within the bound
        if (!m.nLen) {
            i += static_cast<unsigned char>(m_p[i]) < 0x80 || m_nEncode == 1 ? 1 : 2;
            continue;
        }
        if (!(m.nKind == -kSingleQuote &&
              IsApostrophe(m_p + m_nStart, m_p + i, m.nLen, m_p + m_n, m_nEncode)))
            pairs.Feed(m.nKind, false);
        i += m.nLen;
        if (pairs.Depth() < nDepth) return i;
    }
}

// The line end at or after nFrom that ends its line (in wrapped text the
// line end in front of a blank line, which ends its paragraph), when it lies
// before nTo; else nTo. What was read is kept, so that the look-ahead of the
// marks that follow on the line reads each byte once.
size_t ReaderPass::PairScopeEnd(size_t nFrom, size_t nTo) {
    if (nFrom < m_nScopeFrom || nFrom > m_nScopeRead) {
        m_nScopeFrom = m_nScopeRead = nFrom;
        m_bScopeEnd = false;
    }
    while (!m_bScopeEnd && m_nScopeRead < nTo) {
        size_t nLineEnd = NextLineEnd(m_nScopeRead, nTo);
        if (nLineEnd >= nTo) {
            m_nScopeRead = nTo;
            break;
        }
        size_t nNextLine = AfterLineBreak(nLineEnd);
        m_bScopeEnd = !m_bWrapped || BlankLineAt(nNextLine);
        m_nScopeRead = m_bScopeEnd ? nLineEnd : nNextLine;
    }
    return m_nScopeRead < nTo ? m_nScopeRead : nTo;
}

// The first CR or LF in [nFrom, nTo) that is a character of its own (in GBK
// one may be the second byte of a character); nTo when none.
size_t ReaderPass::NextLineEnd(size_t nFrom, size_t nTo) {
    while (nFrom < nTo) {
        const void* pLf = memchr(m_p + nFrom, '\n', nTo - nFrom);
        size_t nLf = pLf ? static_cast<size_t>(static_cast<const char*>(pLf) - m_p) : nTo;
        const void* pCr = memchr(m_p + nFrom, '\r', nLf - nFrom);
        size_t nEnd = pCr ? static_cast<size_t>(static_cast<const char*>(pCr) - m_p) : nLf;
        if (nEnd >= nTo || m_cursor.StartsCharacter(nEnd)) return nEnd;
        nFrom = nEnd + 1;
    }
    return nTo;
}

size_t ReaderPass::SkipBlanks(size_t nPos, size_t nMax) const {
    // Most characters are no blank and start with no byte a blank starts with.
    if (nPos >= m_n || !(IsBlank(m_p[nPos]) || MayStartWideBlank(m_p[nPos]))) return nPos;
    size_t nLast = std::min(m_n, nPos + nMax);
    while (nPos < nLast) {
        size_t nLen = BlankLength(m_p + nPos, m_p + m_n, m_nEncode);
        if (!nLen) break;
        nPos += nLen;
    }
    return nPos;
}

// The character after the blanks from nPos on; in wrapped text past a single
// line break too. A line break that ends the line, the paragraph or the text
// is what comes next then.
size_t ReaderPass::NextVisible(size_t nPos) const {
    nPos = SkipBlanks(nPos, kMaxBlanks);
    if (!m_bWrapped || nPos >= m_n || !IsLineEnd(m_p[nPos])) return nPos;
    size_t nNextLine = AfterLineBreak(nPos);
    return BlankLineAt(nNextLine) ? nPos : SkipBlanks(nNextLine, kMaxBlanks);
}

size_t ReaderPass::AfterLineBreak(size_t nPos) const {
    return m_p[nPos] == '\r' && nPos + 1 < m_n && m_p[nPos + 1] == '\n' ? nPos + 2 : nPos + 1;
}

// Whether the line from nPos holds blanks only, or the text ends there.
bool ReaderPass::BlankLineAt(size_t nPos) const {
    return LineBlankUpTo(nPos, SkipBlanks(nPos, kMaxBlankLine));
}

// The same, nFirst being where the blanks from nLine on end (SkipBlanks up to
// kMaxBlankLine): a line of blanks longer than that counts as blank.
bool ReaderPass::LineBlankUpTo(size_t nLine, size_t nFirst) const {
    return nFirst >= std::min(m_n, nLine + kMaxBlankLine) || IsLineEnd(m_p[nFirst]);
}

bool ReaderPass::BlankOrBreakAt(size_t nPos) const {
    return nPos >= m_n || BlankLength(m_p + nPos, m_p + m_n, m_nEncode) ||
           (m_bWrapped && IsLineEnd(m_p[nPos]));
}

// Where the word in front of the '.' at nDot may start: the sentence's start,
// or in GBK behind the last double-byte character, whose second byte may be
// a letter.
size_t ReaderPass::WordFloor(size_t nDot) const {
    if (m_nEncode == 1) return m_nStart;
    size_t nWord = nDot;
    while (nWord > m_nStart && static_cast<unsigned char>(m_p[nWord - 1]) < 0x80) --nWord;
    if (nWord == m_nStart) return m_nStart;
    size_t nRun = nWord;  // the bytes of 0x80 and above in front start at a character
    while (nRun > m_nStart && static_cast<unsigned char>(m_p[nRun - 1]) >= 0x80) --nRun;
    return (nWord - nRun) % 2 ? nWord + 1 : nWord;
}

}  // namespace

std::unique_ptr<OptionsPass> MakeReaderPass(int nEncode, const Abbreviations& abbreviations,
                                            bool bWrapped, varnel::SimdLevel level,
                                            bool bShortcuts) {
    return std::make_unique<ReaderPass>(nEncode, abbreviations, bWrapped, StopScanAt(level),
                                        bShortcuts);
}

size_t ReaderLookAhead() {
    // Past the splitter's end the pass reads a run, its closers and citations
    // (kPairLookAhead from the mark), then from their end the closer of an
    // open pair (kPairLookAhead, and a blank line behind a line break), or the
    // blanks, a line break and the word after them.
    constexpr size_t kAfterRun = kPairLookAhead + kMaxBlankLine + 2;
    constexpr size_t kNextWord = 2 * kMaxBlanks + kMaxBlankLine + 2 + kMaxNextWord + 1;
    static_assert(kNextWord < kAfterRun, "the closer of a pair is read farthest");
    return kPairLookAhead + kAfterRun;
}

}  // namespace varnel_host
