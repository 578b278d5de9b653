#include "Jobs.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

struct JobQueue::Slot {
    char* pIn = nullptr;
    char* pOut = nullptr;
    size_t nIn = 0;
    Job job;
    PartOutcome outcome;
    // Under m_mutex while a worker holds the slot:
    bool bDone = false;     // the worker has finished the job
    bool bOutFull = false;  // the worker waits for pOut[0..nOut) to be written
    size_t nOut = 0;
};

PartOutcome JobQueue::SplitSlot(Splitters& splitters, const Slot& slot, LineWriter& lines) {
    const Job& job = slot.job;
    VNS_Splitter* pSplitter = splitters.For(job.nEncode);
    lines.SetEncoding(job.nEncode);
    if (pSplitter)
        return SplitPart(pSplitter, slot.pIn, slot.nIn, job.nBase, job.bCheckUtf8, lines);
    PartOutcome outcome;
    outcome.result = FeedResult::kNoMemory;
    outcome.nBadUtf8 = slot.nIn;
    return outcome;
}

// A worker's full output buffer waits for the main thread to write it, and
// is used again once it has.
class JobQueue::SlotDrain final : public Drain {
  public:
    SlotDrain(JobQueue& queue, Slot& slot) : m_queue(queue), m_slot(slot) {}
    bool Write(const char*, size_t n) override {
        std::unique_lock<std::mutex> lock(m_queue.m_mutex);
        m_slot.nOut = n;
        m_slot.bOutFull = true;
        m_queue.m_outputWaiting.notify_one();
        m_queue.m_outputWritten.wait(lock, [&] { return !m_slot.bOutFull || m_queue.m_bStopping; });
        return !m_queue.m_bStopping;
    }

  private:
    JobQueue& m_queue;
    Slot& m_slot;
};

JobQueue::JobQueue(int nWorkers, size_t nBlock, const RunOptions& options, const LineFormat& format,
                   Output& output, Report& report, OutputLines& lines)
    : m_options(options),
      m_format(format),
      m_output(output),
      m_report(report),
      m_splitters(options),
      m_lines(lines) {
    // With workers, two slots each: one it splits while the next one is
    // filled. A slot's output has room for a block's lines, so that a worker
    // seldom waits for its turn to be written.
    bool bThreads = nWorkers > 1;
    size_t nSlots = bThreads ? 2 * static_cast<size_t>(nWorkers) : 1;
    m_nOutSize = bThreads ? 2 * nBlock : 0;
    size_t nSlotBytes = nBlock + m_nOutSize;
    m_nMemory = nSlots * nSlotBytes;
    void* p = mmap(nullptr, m_nMemory, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        fprintf(stderr,
                "varnel-split: cannot allocate %zu MB of buffers for %d job(s) with blocks of "
                "%zu bytes: %s; use fewer jobs or a smaller block size\n",
                m_nMemory / 1000000, nWorkers, nBlock, strerror(errno));
        m_nMemory = 0;
        return;
    }
    m_pMemory = static_cast<char*>(p);
    m_vSlots.resize(nSlots);
    for (size_t s = 0; s < nSlots; ++s) {
        m_vSlots[s].pIn = m_pMemory + s * nSlotBytes;
        m_vSlots[s].pOut = m_vSlots[s].pIn + nBlock;
    }
    m_bReady = !bThreads || StartWorkers(nWorkers);
}

JobQueue::~JobQueue() {
    StopWorkers();
    if (m_pMemory) munmap(m_pMemory, m_nMemory);
}

bool JobQueue::StartWorkers(int nWorkers) {
    try {
        for (int w = 0; w < nWorkers; ++w) m_vWorkers.emplace_back([this] { RunWorker(); });
    } catch (const std::system_error& error) {
        fprintf(stderr, "varnel-split: cannot start a worker thread: %s\n",
                strerror(error.code().value()));
        return false;
    }
    return true;
}

void JobQueue::StopWorkers() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStopping = true;
    }
    m_jobWaiting.notify_all();
    m_outputWritten.notify_all();
    for (std::thread& worker : m_vWorkers) worker.join();
    m_vWorkers.clear();
}

// A worker's life: split the jobs in the order they come, until told to stop.
void JobQueue::RunWorker() {
    Splitters splitters(m_options);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_jobWaiting.wait(lock, [&] { return m_bStopping || m_nStarted < m_nSubmitted; });
        if (m_bStopping) return;
        Slot& slot = m_vSlots[m_nStarted++ % m_vSlots.size()];
        lock.unlock();
        SlotDrain drain(*this, slot);
        LineWriter lines(slot.pOut, m_nOutSize, m_format, drain);
        PartOutcome outcome = SplitSlot(splitters, slot, lines);
        lock.lock();
        slot.outcome = outcome;
        slot.nOut = lines.Held();
        slot.bDone = true;
        m_outputWaiting.notify_one();
    }
}

char* JobQueue::NextInput() {
    if (m_bFailed || !m_bReady) return nullptr;
    // The slot comes round again once its last job is written.
    while (m_nSubmitted - m_nWritten == m_vSlots.size())
        if (!WriteHead(true)) return nullptr;
    return m_vSlots[m_nSubmitted % m_vSlots.size()].pIn;
}

bool JobQueue::Submit(size_t nIn, const Job& job) {
    if (m_bFailed || !m_bReady) return false;
    Slot& slot = m_vSlots[m_nSubmitted % m_vSlots.size()];
    slot.nIn = nIn;
    slot.job = job;
    if (m_vWorkers.empty()) {
        ++m_nSubmitted;
        ++m_nWritten;
        return SplitHere(slot);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nSubmitted;
    }
    m_jobWaiting.notify_one();
    // What is done already goes out now, so that the output flows.
    while (m_nWritten < m_nSubmitted && WriteHead(false)) {
    }
    return !m_bFailed;
}

bool JobQueue::SplitHere(Slot& slot) {
    LineWriter& lines = m_lines.Lines();
    slot.outcome = SplitSlot(m_splitters, slot, lines);
    if (slot.outcome.result == FeedResult::kStopped || !lines.Flush()) return Fail();
    return Conclude(slot);
}

// Writes the output of the oldest job not written yet, or the part of it
// that its worker has made so far: false when it was not ready and bWait is
// false, or when writing failed.
bool JobQueue::WriteHead(bool bWait) {
    Slot& slot = m_vSlots[m_nWritten % m_vSlots.size()];
    std::unique_lock<std::mutex> lock(m_mutex);
    auto ready = [&] { return slot.bDone || slot.bOutFull; };
    if (!bWait && !ready()) return false;
    m_outputWaiting.wait(lock, ready);
    bool bDone = slot.bDone;
    size_t nOut = slot.nOut;
    slot.bDone = false;
    lock.unlock();
    // The worker touches the buffer again only once told.
    bool bWritten = m_output.Write(slot.pOut, nOut);
    if (!bDone) {
        lock.lock();
        slot.bOutFull = false;
        lock.unlock();
        m_outputWritten.notify_all();
        return bWritten || Fail();
    }
    ++m_nWritten;
    if (!bWritten) return Fail();
    return Conclude(slot);
}

// Tells what a job found, in input order.
bool JobQueue::Conclude(const Slot& slot) {
    const Job& job = slot.job;
    if (slot.outcome.nBadUtf8 < slot.nIn)
        m_report.BadUtf8(job.nFile, job.nBase + slot.outcome.nBadUtf8);
    if (slot.outcome.result != FeedResult::kNoMemory) return true;
    m_report.NoMemory(job.nFile);
    return Fail();
}

bool JobQueue::Fail() {
    m_bFailed = true;
    if (!m_vWorkers.empty()) {
        // The workers stop at their next wait; what they were doing is lost.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStopping = true;
    }
    m_jobWaiting.notify_all();
    m_outputWritten.notify_all();
    return false;
}

bool JobQueue::Finish() {
    while (!m_bFailed && m_nWritten < m_nSubmitted)
        if (!WriteHead(true)) break;
    return !m_bFailed;
}
