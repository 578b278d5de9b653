// VarnelSpans.dll as a Windows host uses it, linked through its import
// library: the shared splitting cases, a stream fed in pieces, the reader
// mode, statuses, and two threads with a splitter each.
#include <string>
#include <thread>
#include <vector>

#include "Check.h"
#include "SplitCases.h"
#include "VarnelSpans.h"

namespace {

// Brackets each sentence the spans mark in sText. The spans from a fresh splitter's single
// VNS_Split count from sText's first byte, so they index it directly.
std::string Joined(const char* sText, const VNS_Span* spans, size_t nCount) {
    std::string s;
    for (size_t i = 0; i < nCount; ++i)
        s += "[" + std::string(sText + spans[i].start, spans[i].end - spans[i].start) + "]";
    return s;
}

std::string Expected(const SplitCase& c) {
    std::string s;
    // The case's sentences end at a null pointer.
    for (const char* const* p = c.vsSentences; *p; ++p) s += "[" + std::string(*p) + "]";
    return s;
}

// The sentences of sText split by a new splitter with the options.
std::string SplitWith(const VNS_Options* pOptions, const std::string& sText) {
    VNS_Splitter* pSplitter = nullptr;
    if (VNS_SplitterNew(pOptions, &pSplitter) != VNS_OK) return "no splitter";
    const VNS_Span* spans = nullptr;
    size_t nCount = 0;
    VNS_Status status = VNS_Split(pSplitter, sText.data(), sText.size(), &spans, &nCount);
    // A failed split yields the status text instead, so the status shows in the mismatch.
    std::string s = status == VNS_OK ? Joined(sText.data(), spans, nCount) : VNS_StatusText(status);
    VNS_SplitterFree(pSplitter);
    return s;
}

void CheckCases(CChecker& checker) {
    VNS_Options* aOptions[2] = {nullptr, nullptr};
    // Indexed by kGbk and kUtf8, the values that each case's nEncode takes.
    checker.Check(VNS_OptionsNew(VNS_GBK, 0, &aOptions[kGbk]) == VNS_OK &&
                      VNS_OptionsNew(VNS_UTF8, 0, &aOptions[kUtf8]) == VNS_OK,
                  "VNS_OptionsNew");
    for (const SplitCase& c : kSplitCases)
        checker.Equal(SplitWith(aOptions[c.nEncode], c.sText), Expected(c), c.sName);
    VNS_OptionsFree(aOptions[kGbk]);
    VNS_OptionsFree(aOptions[kUtf8]);
}

// The stream "One. Two? Thr" then "ee\nFour", fed as a host feeds it.
void CheckStream(CChecker& checker) {
    VNS_Splitter* pSplitter = nullptr;
    checker.Check(VNS_SplitterNew(nullptr, &pSplitter) == VNS_OK, "VNS_SplitterNew(NULL)");
    std::string sHeld = "One. Two? Thr", sGot;
    const VNS_Span* spans;
    size_t nCount, nUsed;
    // Two feeds: the first is not final, and the second is final and ends the stream.
    for (int bFinal = 0; bFinal < 2; ++bFinal) {
        // The stream offset of sHeld's first byte, so span.start - nBase indexes sHeld.
        uint64_t nBase = VNS_StreamOffset(pSplitter);
        if (VNS_Feed(pSplitter, sHeld.data(), sHeld.size(), bFinal, &spans, &nCount, &nUsed) !=
            VNS_OK)
            break;
        for (size_t i = 0; i < nCount; ++i)
            sGot += "[" + sHeld.substr(spans[i].start - nBase, spans[i].end - spans[i].start) + "]";
        // What the splitter did not take, such as the unfinished "Thr", is kept and fed again
        // ahead of the next piece, which makes "Three\n" whole.
        sHeld.erase(0, nUsed);
        // On the second pass this append is never fed, because the loop ends.
        sHeld += "ee\nFour";
    }
    checker.Equal(sGot, "[One.][Two?][Three\n][Four]", "a stream fed in two pieces");
    VNS_SplitterFree(pSplitter);
}

void CheckReaderOnThreads(CChecker& checker) {
    VNS_Options* pOptions = nullptr;
    checker.Check(VNS_OptionsNew(VNS_UTF8, VNS_READER, &pOptions) == VNS_OK, "the reader mode");
    const std::string kText = "Dr. Smith came at 9 a.m. on Monday. Then he left!";
    // In the reader mode "Dr." and "a.m." do not end sentences.
    const std::string kExpected = "[Dr. Smith came at 9 a.m. on Monday.][Then he left!]";
    std::vector<std::string> vsGot(2);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < vsGot.size(); ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 100; ++k) vsGot[t] = SplitWith(pOptions, kText);
        });
    for (std::thread& thread : threads) thread.join();
    for (const std::string& sGot : vsGot) checker.Equal(sGot, kExpected, "a splitter a thread");
    VNS_OptionsFree(pOptions);
}

void CheckStatuses(CChecker& checker) {
    VNS_Options* pOptions = nullptr;
    // 5 is no known encoding; pOptions is then reused for valid options.
    checker.Check(VNS_OptionsNew(5, 0, &pOptions) == VNS_ERROR_ARGUMENT, "an unknown encoding");
    checker.Check(VNS_OptionsNew(VNS_UTF8, VNS_READER, &pOptions) == VNS_OK, "VNS_OptionsNew");
    char sMessage[300] = "";
    checker.Check(VNS_OptionsLoadAbbreviations(pOptions, "C:\\no\\such\\file.txt", sMessage,
                                               sizeof sMessage) == VNS_ERROR_FILE,
                  "a file that cannot be read");
    // The failure message must name the file that could not be read.
    checker.Check(std::string(sMessage).find("file.txt") != std::string::npos,
                  "the message names the file: " + std::string(sMessage));
    VNS_OptionsFree(pOptions);
    // The version reported by the linked library must equal VARNEL_TEST_VERSION.
    checker.Equal(VNS_Version(), VARNEL_TEST_VERSION, "VNS_Version");
}

}  // namespace

int main() {
    CChecker checker;
    CheckCases(checker);
    CheckStream(checker);
    CheckReaderOnThreads(checker);
    CheckStatuses(checker);
    // The checker's Finish gives the exit status after all four groups of checks have run.
    return checker.Finish();
}
