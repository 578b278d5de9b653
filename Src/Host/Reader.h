// The reader mode: sentences cut where a reader of Chinese and English cuts
// them, found from the splitter's sentences in one pass.
//
// An end mark, or a run of them, is judged where it stands (the splitter's
// cuts, the '.' it passed over and the marks it does not know, ｡ ﹖ ﹗ ‼ ⁇ ⁈
// ⁉), after the closers and reference marks ("[3]") that follow it:
//   - a run of marks (？！, ?!, "? ? ?", ". . .", "! ...") is one, and ends
//     the sentence unless a small Latin letter follows;
//   - inside a pair that closes later on the same line (the same paragraph
//     in wrapped text), within kPairLookAhead bytes, a mark ends nothing;
//     a mark whose closers close a bracket or title ends nothing either,
//     unless that bracket opened the sentence; a quotation ends with its
//     closing quote;
//   - '!', '?' and their kin go on before a small Latin letter; a '.' is read
//     as English is read (Dr. Ellis, U.S. Army, a.m. on, J. Smith, e.g.
//     this), and where the splitter passed over it (after a wider character)
//     it ends a sentence only before a capital Latin letter or a closing
//     quote;
//   - a run longer than kPairLookAhead ends there, and sentences joined from
//     the splitter's are ended at the splitter's next end past
//     kMaxJoinedSentence bytes, so that no sentence outgrows the splitter's
//     by more than a bound.
// A line end ends a sentence; in wrapped text a single line break is a blank,
// and a blank line, or a list item after a line that ends with a mark or a
// colon or is an item itself, ends one, in front of its line break. In a sentence that starts with
// a list item marker the next marker of the same list starts the next item ("1. The first 2. The
// second").
//
// The look-ahead contract: a rule reads nothing before the sentence it
// judges began, and nothing more than ReaderLookAhead() bytes past the end of
// the splitter's sentence it is asked at. A cut that the pass keeps with that
// many bytes read behind it is final: the text cut there splits, part by part,
// as the whole does (a cut forgets the pairs still open, the list, the line).
#ifndef VARNEL_HOST_READER_H
#define VARNEL_HOST_READER_H

#include <cstddef>
#include <memory>

#include "Abbreviations.h"
#include "Scanner.h"
#include "SentenceOptions.h"

namespace varnel_host {

// How far past a mark the closer of an open pair is looked for, and how long a
// run of marks may grow: 2 KB, some 680 Chinese characters in UTF-8 and 1000
// in GBK, more than a quotation of a few sentences takes; the bound keeps the
// delay of streamed output, and what a stream holds, small.
constexpr size_t kPairLookAhead = 2048;

// Blanks skipped to reach the character after a mark; past them the mark
// ends the sentence.
constexpr size_t kMaxBlanks = 16;

// A sentence that the reader mode joins from the splitter's ends at the
// splitter's next end behind this many bytes.
constexpr size_t kMaxJoinedSentence = size_t(32) << 10;

// The reader mode over the splitter's sentences, as they come; bWrapped reads
// single line breaks as blanks. The stop search runs at the instruction-set
// level given. Most marks are judged by shortcuts of the rules (a sentence
// taken as it stands, a mark with nothing behind it that a rule reads);
// bShortcuts false walks every mark through the rules in full, for the tests
// that hold the shortcuts to them.
std::unique_ptr<OptionsPass> MakeReaderPass(int nEncode, const Abbreviations& abbreviations,
                                            bool bWrapped, varnel::SimdLevel level,
                                            bool bShortcuts = true);

// The bytes past a boundary that the reader mode reads to decide it.
size_t ReaderLookAhead();

}  // namespace varnel_host

#endif
