// varnel-split's jobs: parts of the files split into lines, by worker
// threads or by the main thread, written out in input order.
#ifndef VARNEL_SPLIT_JOBS_H
#define VARNEL_SPLIT_JOBS_H

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "Lines.h"
#include "Report.h"
#include "Splitting.h"

// A part of a file, cut at a cut: each is split as a stream of its own.
struct Job {
    size_t nFile = 0;    // the file's place among the inputs
    uint64_t nBase = 0;  // the file offset of the part's first byte
    int nEncode = VNS_UTF8;
    bool bCheckUtf8 = false;  // look for bytes that are not well-formed UTF-8
};

// Runs jobs, each on an input buffer that the caller fills. With one worker
// the main thread splits each job as it is submitted; with more, each worker
// is a thread with splitters of its own, and the main thread writes the
// results in the order the jobs were submitted, telling Report what they
// found.
class JobQueue {
  public:
    // lines: the main thread's, for the jobs it splits itself.
    JobQueue(int nWorkers, size_t nBlock, const RunOptions& options, const LineFormat& format,
             Output& output, Report& report, OutputLines& lines);
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // False when the buffers could not be allocated or the workers could not
    // be started; the reason is on standard error.
    bool Ready() const { return m_bReady; }

    // The buffer for the next job: nBlock bytes. Waits for the job that used
    // it before to be written. The last job submitted stays readable. Null
    // after a failure.
    char* NextInput();

    // Starts the next job on the first nIn bytes of NextInput(). False after
    // a failure: the output failed, or memory ran out (told, naming the file).
    bool Submit(size_t nIn, const Job& job);

    // Waits for every job and writes out what is left. False after a failure.
    bool Finish();

  private:
    struct Slot;
    class SlotDrain;

    bool StartWorkers(int nWorkers);
    void StopWorkers();
    void RunWorker();
    static PartOutcome SplitSlot(Splitters& splitters, const Slot& slot, LineWriter& lines);
    bool SplitHere(Slot& slot);
    bool WriteHead(bool bWait);
    bool Conclude(const Slot& slot);
    bool Fail();

    const RunOptions& m_options;
    LineFormat m_format;
    Output& m_output;
    Report& m_report;
    bool m_bReady = false;
    bool m_bFailed = false;  // the output failed or memory ran out

    char* m_pMemory = nullptr;  // every slot's buffers
    size_t m_nMemory = 0;
    size_t m_nOutSize = 0;  // the bytes of a slot's output buffer
    std::vector<Slot> m_vSlots;
    Splitters m_splitters;  // the main thread's, with one worker
    OutputLines& m_lines;

    std::mutex m_mutex;
    std::condition_variable m_jobWaiting;     // a worker may start a job
    std::condition_variable m_outputWaiting;  // the main thread may write
    std::condition_variable m_outputWritten;  // a worker may go on
    size_t m_nSubmitted = 0, m_nStarted = 0, m_nWritten = 0;
    bool m_bStopping = false;
    std::vector<std::thread> m_vWorkers;
};

#endif
