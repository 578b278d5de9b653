// The C interface of the span splitter: C objects around the C++ splitter,
// every exception caught at the border and turned into a status.
#include "VarnelSpans.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

#include "Abbreviations.h"
#include "BlockCuts.h"
#include "SpanSplitter.h"
#include "VarnelVersion.h"

using varnel_host::Abbreviations;
using varnel_host::Span;

// The splitter's spans are handed out as they lie in its buffer.
static_assert(sizeof(Span) == sizeof(VNS_Span) && offsetof(Span, nStart) == 0 &&
                  offsetof(Span, nEnd) == sizeof(uint64_t) && sizeof(size_t) == sizeof(uint64_t),
              "a Span is a VNS_Span");
// With the assertion above, this lets GiveSpans hand out the splitter's span buffer as an array of
// VNS_Span with no copy or conversion.
static_assert(std::is_standard_layout_v<Span> && std::is_trivially_copyable_v<Span>,
              "a Span is plain data");

// Holds what VNS_OptionsNew checked, plus an optional abbreviation list. VNS_SplitterNew reads it
// once, turning the flag bits into SentenceOptions.
struct VNS_Options {
    int nEncode = VNS_UTF8;
    unsigned nFlags = 0;
    // Null for the built-in list. Splitters share it; a change to a list that
    // a splitter holds is made on a copy.
    std::shared_ptr<const Abbreviations> pAbbreviations;
};

struct VNS_Splitter {
    VNS_Splitter(int nEncode, const varnel_host::SentenceOptions& options,
                 std::shared_ptr<const Abbreviations> pList)
        : pAbbreviations(std::move(pList)), splitter(nEncode, options) {}

    // Declared before splitter: members are built in declaration order and destroyed in reverse.
    // So the list exists before the splitter takes a raw pointer to it, and is freed only after
    // the splitter is gone.
    std::shared_ptr<const Abbreviations> pAbbreviations;  // the options point into it
    varnel_host::SpanSplitter splitter;
    // Holds the spans that VNS_Split and VNS_Feed hand out by pointer. VNS_Split, VNS_Feed and
    // VNS_Reset clear it before anything else.
    varnel_host::SpanBuffer spans;
};

namespace {

// Any bit outside these makes VNS_OptionsNew return VNS_ERROR_ARGUMENT.
constexpr unsigned kAllFlags = VNS_ATTACH_CLOSERS | VNS_READER | VNS_WRAPPED;

// Runs f, turning what it throws into a status.
template <class F>
VNS_Status Guarded(F&& f) {
    try {
        // The lambda's own status is passed through, so it can return VNS_ERROR_ARGUMENT or
        // VNS_ERROR_FILE without throwing.
        return f();
    } catch (...) {
        return VNS_ERROR_MEMORY;  // allocations are all that throw here
    }
}

// The options' list, made the options' own to change.
Abbreviations& OwnList(VNS_Options& options) {
    // A new list is made each time, copied from the current one or empty. A list that splitters
    // already share is never changed under them, and it lives on while any of them holds it.
    auto pList = options.pAbbreviations ? std::make_shared<Abbreviations>(*options.pAbbreviations)
                                        : std::make_shared<Abbreviations>();
    options.pAbbreviations = pList;
    return *pList;
}

void WriteMessage(const std::string& sMessage, char* pMessage, size_t nSize) {
    if (!pMessage || nSize == 0) return;
    // Leaves room for the terminator. With nSize 8 and a 20-byte message, 7 bytes are copied and
    // pMessage[7] is NUL; with nSize 1, only the NUL is written.
    size_t n = sMessage.size() < nSize - 1 ? sMessage.size() : nSize - 1;
    memcpy(pMessage, sMessage.data(), n);
    pMessage[n] = '\0';
}

// The pointer goes into the splitter's own buffer and stays valid only until that buffer is
// cleared or refilled.
void GiveSpans(const varnel_host::SpanBuffer& buffer, const VNS_Span** pSpans, size_t* pCount) {
    *pSpans = reinterpret_cast<const VNS_Span*>(buffer.Data());
    *pCount = buffer.Size();
}

}  // namespace

VNS_Status VNS_OptionsNew(int encoding, unsigned flags, VNS_Options** options) {
    // All checks come before the allocation, so a refused call leaves *options untouched.
    if (!options || (encoding != VNS_UTF8 && encoding != VNS_GBK) || (flags & ~kAllFlags))
        return VNS_ERROR_ARGUMENT;
    VNS_Options* p = new (std::nothrow) VNS_Options;
    if (!p) return VNS_ERROR_MEMORY;
    p->nEncode = encoding;
    p->nFlags = flags;
    *options = p;
    return VNS_OK;
}

void VNS_OptionsFree(VNS_Options* options) { delete options; }

VNS_Status VNS_OptionsAddAbbreviation(VNS_Options* options, const char* word, size_t length,
                                      int kind) {
    if (!options || !word) return VNS_ERROR_ARGUMENT;
    if (kind != VNS_ABBREVIATION_TITLE && kind != VNS_ABBREVIATION_MAY_END)
        return VNS_ERROR_ARGUMENT;
    Abbreviations::Kind listKind =
        kind == VNS_ABBREVIATION_TITLE ? Abbreviations::kTitle : Abbreviations::kMayEnd;
    return Guarded([&] {
        // Tried on a copy, so that a word refused leaves the options as they were.
        Abbreviations list = options->pAbbreviations ? *options->pAbbreviations : Abbreviations();
        if (!list.AddWord(std::string_view(word, length), listKind)) return VNS_ERROR_ARGUMENT;
        // The checked copy moves into a freshly owned list, so splitters made earlier keep the
        // list they were built with.
        OwnList(*options) = std::move(list);
        return VNS_OK;
    });
}

VNS_Status VNS_OptionsLoadAbbreviations(VNS_Options* options, const char* path, char* message,
                                        size_t size) {
    // message may be null only when size is 0, since WriteMessage then writes nothing.
    if (!options || !path || (!message && size > 0)) return VNS_ERROR_ARGUMENT;
    return Guarded([&] {
        Abbreviations list = options->pAbbreviations ? *options->pAbbreviations : Abbreviations();
        std::string sError;
        // The file is loaded into a copy: on failure the options keep their old list, and only the
        // message is written.
        if (!list.Load(path, sError)) {
            WriteMessage(sError, message, size);
            return VNS_ERROR_FILE;
        }
        OwnList(*options) = std::move(list);
        return VNS_OK;
    });
}

VNS_Status VNS_SplitterNew(const VNS_Options* options, VNS_Splitter** splitter) {
    if (!splitter) return VNS_ERROR_ARGUMENT;
    // With null options, a default-built VNS_Options stands in: UTF-8, no flags and no list.
    VNS_Options defaults;
    const VNS_Options& o = options ? *options : defaults;
    varnel_host::SentenceOptions sentenceOptions;
    sentenceOptions.bAttachClosers = (o.nFlags & VNS_ATTACH_CLOSERS) != 0;
    sentenceOptions.bReader = (o.nFlags & VNS_READER) != 0;
    sentenceOptions.bWrapped = (o.nFlags & VNS_WRAPPED) != 0;
    // Only a raw pointer; the VNS_Splitter built below also takes the shared_ptr, which keeps the
    // list alive for it.
    sentenceOptions.pAbbreviations = o.pAbbreviations.get();
    return Guarded([&] {
        *splitter = new VNS_Splitter(o.nEncode, sentenceOptions, o.pAbbreviations);
        return VNS_OK;
    });
}

void VNS_SplitterFree(VNS_Splitter* splitter) { delete splitter; }

VNS_Status VNS_Split(VNS_Splitter* splitter, const char* text, size_t length,
                     const VNS_Span** spans, size_t* count) {
    if (!splitter || (!text && length > 0) || !spans || !count) return VNS_ERROR_ARGUMENT;
    // Reset comes first, so a stream left half-fed by VNS_Feed does not carry into a whole-text
    // split.
    splitter->splitter.Reset();
    splitter->spans.Clear();
    VNS_Status status = Guarded([&] {
        splitter->splitter.Split(text, length, splitter->spans);
        return VNS_OK;
    });
    // On failure, *spans and *count are left as they were.
    if (status == VNS_OK) GiveSpans(splitter->spans, spans, count);
    return status;
}

VNS_Status VNS_Feed(VNS_Splitter* splitter, const char* block, size_t length, int final,
                    const VNS_Span** spans, size_t* count, size_t* used) {
    if (!splitter || (!block && length > 0) || !spans || !count || !used) return VNS_ERROR_ARGUMENT;
    // Only the output buffer is cleared. The stream state inside splitter stays, because Feed
    // continues it from call to call.
    splitter->spans.Clear();
    size_t nUsed = 0;
    VNS_Status status = Guarded([&] {
        nUsed = splitter->splitter.Feed(block, length, final != 0, splitter->spans);
        return VNS_OK;
    });
    // *used is written only on success, together with the spans.
    if (status != VNS_OK) return status;
    GiveSpans(splitter->spans, spans, count);
    *used = nUsed;
    return VNS_OK;
}

uint64_t VNS_StreamOffset(const VNS_Splitter* splitter) {
    // A null splitter reads as offset 0.
    return splitter ? splitter->splitter.StreamOffset() : 0;
}

void VNS_Reset(VNS_Splitter* splitter) {
    if (!splitter) return;
    splitter->splitter.Reset();
    splitter->spans.Clear();
}

size_t VNS_LastCut(const VNS_Options* options, const char* text, size_t from, size_t length) {
    // A null text, or from at or past length, gives 0, the same value that means no cut was found.
    if (!text || from >= length) return 0;
    int nEncode = options ? options->nEncode : VNS_UTF8;
    unsigned nFlags = options ? options->nFlags : 0;
    // With no flag set, the end marks other than '.' count as cuts too. Any set flag, even
    // VNS_ATTACH_CLOSERS alone, takes LastBlockCut, and only VNS_WRAPPED is passed on to it.
    if (nFlags == 0) return varnel_host::LastMarkCut(text, from, length, nEncode);
    return varnel_host::LastBlockCut(text, from, length, nEncode, (nFlags & VNS_WRAPPED) != 0);
}

const char* VNS_StatusText(VNS_Status status) {
    switch (status) {
        case VNS_OK:
            return "no error";
        case VNS_ERROR_ARGUMENT:
            return "bad argument";
        case VNS_ERROR_MEMORY:
            return "out of memory";
        case VNS_ERROR_FILE:
            return "the file of abbreviations could not be read or has a bad line";
    }
    // Reached for any value outside the four enumerators, such as a status cast from an integer.
    return "unknown status";
}

const char* VNS_Version(void) { return VARNEL_VERSION; }
