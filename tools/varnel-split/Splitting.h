// varnel-split's splitters, on the span splitter's C interface: the run's
// options, made once for each encoding in use; each thread's own splitters;
// and the split of a part of a file into lines.
#ifndef VARNEL_SPLIT_SPLITTING_H
#define VARNEL_SPLIT_SPLITTING_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "Encoding.h"
#include "Lines.h"
#include "VarnelSpans.h"

// VNS_UTF8 or VNS_GBK: GB18030 is split as GBK.
int SpansEncoding(varnel_host::Encoding encoding);

// The sentence options of the run, one object for each encoding in use.
class RunOptions {
  public:
    RunOptions() = default;
    ~RunOptions();
    RunOptions(const RunOptions&) = delete;
    RunOptions& operator=(const RunOptions&) = delete;

    // Makes the options for an encoding (VNS_UTF8 or VNS_GBK) with the flags
    // (VNS_ATTACH_CLOSERS, VNS_READER, VNS_WRAPPED) and the file of abbreviations (empty:
    // none). On failure, the reason is in sError.
    VNS_Status Add(int nEncode, unsigned nFlags, const std::string& sAbbreviations,
                   std::string& sError);

    // Null for an encoding not added.
    const VNS_Options* For(int nEncode) const { return m_apOptions[nEncode]; }

  private:
    VNS_Options* m_apOptions[2] = {};
};

// One thread's splitters, one for each encoding, made when first wanted.
class Splitters {
  public:
    explicit Splitters(const RunOptions& options) : m_options(options) {}
    ~Splitters();
    Splitters(const Splitters&) = delete;
    Splitters& operator=(const Splitters&) = delete;

    // Null when memory ran out.
    VNS_Splitter* For(int nEncode);

  private:
    const RunOptions& m_options;
    VNS_Splitter* m_apSplitters[2] = {};
};

// What became of the bytes given to the splitter.
enum class FeedResult { kFed, kNoMemory, kStopped };

// Gives p[0..n) to the splitter a window at a time, so that the spans of
// one window at a time are held, and writes the sentences it completes to
// lines. p[0..nLeft) is what the splitter left unused at its last call (0 at
// the start of a stream); the stream starts at nBase in the file. nUsed
// gets what the splitter is done with: all of n with bFinal, which ends the
// stream. kStopped when the lines could not be written.
FeedResult FeedWindows(VNS_Splitter* pSplitter, const char* p, size_t n, size_t nLeft, bool bFinal,
                       uint64_t nBase, LineWriter& lines, size_t& nUsed);

// What became of a part of a file.
struct PartOutcome {
    FeedResult result = FeedResult::kFed;
    // Where the first byte that is not well-formed UTF-8 lies in the part:
    // the part's length when there is none or it was not looked for.
    size_t nBadUtf8 = 0;
};

// Splits p[0..n), the bytes of a file from offset nBase on, which end at a
// cut or at the file's end, as a stream of its own, and writes its
// sentences to lines. With bCheckUtf8, the part is checked for UTF-8 that is
// not well formed first: it ends where a character ends.
PartOutcome SplitPart(VNS_Splitter* pSplitter, const char* p, size_t n, uint64_t nBase,
                      bool bCheckUtf8, LineWriter& lines);

#endif
