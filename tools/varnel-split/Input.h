// varnel-split's inputs: each read as it arrives, its encoding and byte-order
// mark judged from its first bytes, and cut into jobs at cuts.
#ifndef VARNEL_SPLIT_INPUT_H
#define VARNEL_SPLIT_INPUT_H

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Jobs.h"
#include "Lines.h"
#include "Options.h"
#include "Progress.h"
#include "Report.h"
#include "Splitting.h"

enum class Outcome {
    kSplit,       // the whole input was split
    kUnreadable,  // it could not be opened or read; the next input may be split
    kFailed,      // the run cannot go on: the output failed or memory ran out
};

// An input read a piece at a time: first what was read ahead to judge it,
// then the rest from its descriptor. While it waits for more, the progress
// bar goes on being drawn.
class Input {
  public:
    Input(int fd, Progress& progress) : m_fd(fd), m_progress(progress) {}

    // Reads on until nWanted bytes are held ahead or the input ends; false on
    // an error (errno tells which).
    bool ReadAhead(size_t nWanted);
    const char* Ahead() const { return m_sAhead.data() + m_nAheadUsed; }
    size_t AheadSize() const { return m_sAhead.size() - m_nAheadUsed; }
    void SkipAhead(size_t n) { m_nAheadUsed += n; }
    bool Ended() const { return m_bEnded; }

    // Whether Read would return at once: with bytes, at the end or with an error.
    bool Ready() const;
    // Up to n bytes; 0 at the end, -1 on an error (errno tells which).
    ssize_t Read(char* p, size_t n);

  private:
    ssize_t ReadDescriptor(char* p, size_t n);
    void WaitDrawing() const;

    int m_fd;
    Progress& m_progress;
    std::string m_sAhead;
    size_t m_nAheadUsed = 0;
    bool m_bEnded = false;
};

// Splits one input after another through the job queue. Blocks are read
// with one read() at a time; whatever has arrived is cut and submitted when
// the input would block, and the output is flushed before waiting for more.
class FileSplitter {
  public:
    FileSplitter(const Options& options, const RunOptions& runOptions, JobQueue& queue,
                 OutputLines& lines, Progress& progress, Report& report);
    ~FileSplitter();
    FileSplitter(const FileSplitter&) = delete;
    FileSplitter& operator=(const FileSplitter&) = delete;

    // Splits options.vsFiles[nFile].
    Outcome Split(size_t nFile);

  private:
    bool ChooseEncoding(Input& input);
    Outcome SplitFrom(Input& input);
    Outcome FillBlock(Input& input, char* pIn, size_t n, bool& bEnd);
    Outcome SubmitBlock(const char* pIn, size_t nCut, size_t n);
    Outcome SplitLongStretch(Input& input, const char* pBlock, size_t n, bool& bEnd);
    Outcome FeedStretch(VNS_Splitter* pSplitter, const char* p, size_t n, bool bEnd, size_t& nUsed);
    Outcome BackToBlocks(const char* p, size_t n);
    void CheckStretch(const char* p, size_t nUsed);
    bool GrowLong(size_t nWanted);
    void ReleaseLong();
    Outcome ReadError(int nError);
    Outcome NoMemory();
    Outcome Failed();

    const Options& m_options;
    const RunOptions& m_runOptions;
    JobQueue& m_queue;
    OutputLines& m_lines;
    Progress& m_progress;
    Report& m_report;
    Splitters m_splitters;  // for stretches longer than a block

    // The input being split.
    size_t m_nFile = 0;
    int m_nEncode = VNS_UTF8;
    bool m_bUtf8 = true;             // checked for UTF-8 that is not well formed
    uint64_t m_nOffset = 0;          // the file offset of the next block's first byte
    const char* m_pCarry = nullptr;  // read but not yet split: the next block's start
    size_t m_nCarry = 0;
    size_t m_nCutScanned = 0;     // bytes at the block's start known to hold no cut
    uint64_t m_nStretchBase = 0;  // the file offset where the stretch's stream starts
    size_t m_nLeft = 0;           // bytes at the stretch's start that the splitter left
    char* m_pLong = nullptr;      // a stretch longer than a block
    size_t m_nLongSize = 0;
};

#endif
