/*
 * Wraps the span splitter's C interface. RunOptions holds one options object for each encoding.
 * Splitters builds each thread's splitters from those options when they are first asked for.
 * FeedWindows and SplitPart pass a file's bytes through a splitter and write the finished
 * sentences to a LineWriter. RunOptions must stay alive while a Splitters built on it is in use,
 * since For reads it each time it makes a splitter.
 */
#include "Splitting.h"

namespace {

// The bytes given to the splitter at a time: its spans of them, and the
// text, stay in the processor's caches.
constexpr size_t kWindow = size_t(64) << 10;

constexpr size_t kMessageSize = 512;

}  // namespace

int SpansEncoding(varnel_host::Encoding encoding) {
    return encoding == varnel_host::Encoding::kUtf8 ? VNS_UTF8 : VNS_GBK;
}

RunOptions::~RunOptions() {
    for (VNS_Options* pOptions : m_apOptions) VNS_OptionsFree(pOptions);
}

VNS_Status RunOptions::Add(int nEncode, unsigned nFlags, const std::string& sAbbreviations,
                           std::string& sError) {
    // A reference into the array, so the new options are stored, and later freed by the
    // destructor, even when loading the abbreviations fails.
    VNS_Options*& pOptions = m_apOptions[nEncode];
    VNS_Status status = VNS_OptionsNew(nEncode, nFlags, &pOptions);
    if (status == VNS_OK && !sAbbreviations.empty()) {
        char sMessage[kMessageSize];
        status = VNS_OptionsLoadAbbreviations(pOptions, sAbbreviations.c_str(), sMessage,
                                              sizeof sMessage);
        // A file failure comes with the library's own message; any other status gets only its
        // generic text.
        if (status == VNS_ERROR_FILE) {
            sError = sMessage;
            return status;
        }
    }
    if (status != VNS_OK) sError = VNS_StatusText(status);
    return status;
}

Splitters::~Splitters() {
    for (VNS_Splitter* pSplitter : m_apSplitters) VNS_SplitterFree(pSplitter);
}

VNS_Splitter* Splitters::For(int nEncode) {
    VNS_Splitter*& pSplitter = m_apSplitters[nEncode];
    // The splitter is made on first request. A failed make leaves the slot null, so a later call
    // tries again.
    if (!pSplitter && VNS_SplitterNew(m_options.For(nEncode), &pSplitter) != VNS_OK)
        pSplitter = nullptr;
    return pSplitter;
}

namespace {

// Writes to lines the spans that VNS_Feed gave for p, which stands at stream
// offset nStream; the stream starts at file offset nBase.
bool PrintSpans(const char* p, uint64_t nStream, uint64_t nBase, const VNS_Span* spans,
                size_t nCount, LineWriter& lines) {
    for (size_t i = 0; i < nCount; ++i) {
        const VNS_Span& span = spans[i];
        size_t nLength = static_cast<size_t>(span.end - span.start);
        // Span offsets count from the stream's start. Less nStream they index p, and plus nBase
        // they give the file offset.
        if (!lines.Add(p + (span.start - nStream), nLength, nBase + span.start)) return false;
    }
    return true;
}

}  // namespace

FeedResult FeedWindows(VNS_Splitter* pSplitter, const char* p, size_t n, size_t nLeft, bool bFinal,
                       uint64_t nBase, LineWriter& lines, size_t& nUsed) {
    nUsed = 0;
    size_t nHeld = nLeft;  // bytes at p + nUsed that the splitter has seen and left
    for (;;) {
        // At most one window of bytes not yet seen, after the nHeld bytes fed again. With n of 100
        // KiB, the first call gives 64 KiB. If the splitter leaves 1 KiB, the second call gives 1
        // + 36 KiB and is the last.
        size_t nNew = n - nUsed - nHeld < kWindow ? n - nUsed - nHeld : kWindow;
        size_t nLength = nHeld + nNew;
        bool bLast = nUsed + nLength == n;
        uint64_t nStream = VNS_StreamOffset(pSplitter);
        const VNS_Span* spans;
        size_t nCount, nTaken;
        if (VNS_Feed(pSplitter, p + nUsed, nLength, bFinal && bLast, &spans, &nCount, &nTaken) !=
            VNS_OK)
            return FeedResult::kNoMemory;
        if (!PrintSpans(p + nUsed, nStream, nBase, spans, nCount, lines))
            return FeedResult::kStopped;
        // Bytes the splitter did not take stay ahead of nUsed and are given again with the next
        // window.
        nUsed += nTaken;
        nHeld = nLength - nTaken;
        if (bLast) return FeedResult::kFed;
    }
}

PartOutcome SplitPart(VNS_Splitter* pSplitter, const char* p, size_t n, uint64_t nBase,
                      bool bCheckUtf8, LineWriter& lines) {
    PartOutcome outcome;
    outcome.nBadUtf8 = bCheckUtf8 ? varnel_host::FirstBadUtf8(p, n, true) : n;
    // Reset makes the part a stream of its own, so no bytes are held over and nLeft is 0.
    VNS_Reset(pSplitter);
    size_t nUsed;
    outcome.result = FeedWindows(pSplitter, p, n, 0, true, nBase, lines, nUsed);
    return outcome;
}
