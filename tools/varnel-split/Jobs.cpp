#include "Jobs.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <new>

#include "SpanSplitter.h"

namespace {

// What goes through a worker's socket: a job's slot and its input size, and
// back its output size (kSplitFailed when the worker ran out of memory).
struct Message {
    size_t nSlot;
    size_t nSize;
};

// A worker's socket never raises SIGPIPE: a worker that died is reported.
bool WriteMessage(int fd, const Message& message) {
    for (;;) {
        ssize_t n = send(fd, &message, sizeof message, MSG_NOSIGNAL);
        if (n == static_cast<ssize_t>(sizeof message)) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

// False at the end of the stream or on an error.
bool ReadMessage(int fd, Message& message) {
    char* p = reinterpret_cast<char*>(&message);
    size_t nGot = 0;
    while (nGot < sizeof message) {
        ssize_t n = read(fd, p + nGot, sizeof message - nGot);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        nGot += static_cast<size_t>(n);
    }
    return true;
}

// The bytes of a sentence s[0..n) that are printed before its terminator: a
// sentence ending in its own CR or LF keeps a single line break, unless
// sentences end in NULs, which keep every byte.
size_t PrintedLength(const char* s, size_t n, bool bNull) {
    if (!bNull && n > 0 && (s[n - 1] == '\n' || s[n - 1] == '\r')) --n;
    return n;
}

// A job's lines, into a buffer large enough for all of them.
class BufferLines {
  public:
    BufferLines(char* p, bool bNull) : m_p(p), m_bNull(bNull) {}
    void Add(const char* s, size_t n) {
        memcpy(m_p, s, n);
        End(n);
    }
    char* Position() const { return m_p; }

  private:
    void End(size_t n) {
        m_p += PrintedLength(m_p, n, m_bNull);
        *m_p++ = m_bNull ? '\0' : '\n';
    }
    char* m_p;
    bool m_bNull;
};

// Lines written to a file through its buffer.
class FileLines {
  public:
    FileLines(FILE* fp, bool bNull) : m_fp(fp), m_bNull(bNull) {}
    void Add(const char* s, size_t n) {
        fwrite(s, 1, PrintedLength(s, n, m_bNull), m_fp);
        putc(m_bNull ? '\0' : '\n', m_fp);
    }

  private:
    FILE* m_fp;
    bool m_bNull;
};

// The sentences of the job's texts (a NUL ends each), as the options make
// them. A process splits one job at a time; the spans' memory is kept for
// the next.
template <class Lines>
bool SplitPieces(const char* pIn, size_t nIn, const SplitFormat& format, Lines& lines) {
    static varnel_host::SpanBuffer spans;
    spans.Clear();
    try {
        varnel_host::SpanSplitter splitter(format.nEncode, format.options);
        splitter.Split(pIn, nIn, spans);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t i = 0; i < spans.Size(); ++i) {
        const varnel_host::Span& span = spans.Data()[i];
        lines.Add(pIn + span.nStart, span.nEnd - span.nStart);
    }
    return true;
}

// A worker's life: split the jobs that arrive, until the socket closes.
[[noreturn]] void RunWorker(int fd, const std::vector<char*>& vIn, const std::vector<char*>& vOut,
                            const SplitFormat& format) {
    // The parent clears its progress bar on these; a worker just ends.
    for (int nSignal : {SIGINT, SIGTERM, SIGPIPE, SIGHUP}) signal(nSignal, SIG_DFL);
    Message message;
    int nStatus = 0;
    while (ReadMessage(fd, message)) {
        message.nSize = SplitJob(vIn[message.nSlot], message.nSize, format, vOut[message.nSlot]);
        if (!WriteMessage(fd, message)) {
            nStatus = 1;
            break;
        }
    }
    _exit(nStatus);
}

}  // namespace

size_t SplitJob(const char* pIn, size_t nIn, const SplitFormat& format, char* pOut) {
    BufferLines lines(pOut, format.bNull);
    if (!SplitPieces(pIn, nIn, format, lines)) return kSplitFailed;
    return static_cast<size_t>(lines.Position() - pOut);
}

bool PrintSpans(const char* p, size_t nBase, const varnel_host::Span* spans, size_t nSpans,
                const SplitFormat& format, FILE* fp) {
    FileLines lines(fp, format.bNull);
    for (size_t i = 0; i < nSpans; ++i)
        lines.Add(p + (spans[i].nStart - nBase), spans[i].nEnd - spans[i].nStart);
    return !ferror(fp);
}

JobQueue::JobQueue(int nWorkers, size_t nBlock, const SplitFormat& format) : m_format(format) {
    // Two slots a worker: one it splits while the next one is filled.
    size_t nSlots = nWorkers > 1 ? 2 * static_cast<size_t>(nWorkers) : 1;
    size_t nSlotBytes = (nBlock + 1) + 2 * nBlock;
    m_nMemory = nSlots * nSlotBytes;
    void* p = mmap(nullptr, m_nMemory, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        fprintf(stderr,
                "varnel-split: cannot allocate %zu MB of buffers for %d job(s) with blocks of "
                "%zu bytes: %s; use fewer jobs or a smaller block size\n",
                m_nMemory / 1000000, nWorkers, nBlock, strerror(errno));
        m_nMemory = 0;
        return;
    }
    m_pMemory = static_cast<char*>(p);
    for (size_t s = 0; s < nSlots; ++s) {
        char* pSlot = m_pMemory + s * nSlotBytes;
        m_vSlots.push_back({pSlot, pSlot + nBlock + 1});
    }
    m_bReady = nWorkers <= 1 || StartWorkers(nWorkers);
}

JobQueue::~JobQueue() {
    Stop();
    if (m_pMemory) munmap(m_pMemory, m_nMemory);
}

bool JobQueue::Stop() {
    // A worker ends when its socket closes.
    for (int fd : m_vWorkerSockets) close(fd);
    m_vWorkerSockets.clear();
    bool bAllWell = true;
    for (pid_t pid : m_vWorkers) {
        int nStatus = 0;
        while (waitpid(pid, &nStatus, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0) bAllWell = false;
    }
    m_vWorkers.clear();
    if (!bAllWell) Fail(QueueError::kWorkerStopped);
    return bAllWell;
}

bool JobQueue::StartWorkers(int nWorkers) {
    std::vector<char*> vIn, vOut;
    for (const Slot& slot : m_vSlots) {
        vIn.push_back(slot.pIn);
        vOut.push_back(slot.pOut);
    }
    fflush(nullptr);  // nothing buffered may be written twice
    for (int w = 0; w < nWorkers; ++w) {
        int aSockets[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, aSockets) != 0) {
            fprintf(stderr, "varnel-split: cannot start a worker: %s\n", strerror(errno));
            return false;
        }
        pid_t pid = fork();
        if (pid == 0) {
            // A worker keeps only its own end of its own socket.
            for (int fd : m_vWorkerSockets) close(fd);
            close(aSockets[0]);
            RunWorker(aSockets[1], vIn, vOut, m_format);
        }
        close(aSockets[1]);
        if (pid < 0) {
            fprintf(stderr, "varnel-split: cannot start a worker: %s\n", strerror(errno));
            close(aSockets[0]);
            return false;
        }
        m_vWorkers.push_back(pid);
        m_vWorkerSockets.push_back(aSockets[0]);
    }
    return true;
}

char* JobQueue::NextInput() {
    if (m_error != QueueError::kNone || !m_bReady) return nullptr;
    // The slot comes round again once its last job is written.
    if (m_nSubmitted - m_nWritten == m_vSlots.size() && !CollectOne()) return nullptr;
    return m_vSlots[m_nSubmitted % m_vSlots.size()].pIn;
}

bool JobQueue::Submit(size_t nIn) {
    if (m_error != QueueError::kNone || !m_bReady) return false;
    size_t nSlot = m_nSubmitted % m_vSlots.size();
    Slot& slot = m_vSlots[nSlot];
    slot.pIn[nIn] = '\0';
    size_t nJob = m_nSubmitted++;
    if (m_vWorkers.empty()) return WriteResult(nJob, SplitJob(slot.pIn, nIn, m_format, slot.pOut));
    if (WriteMessage(m_vWorkerSockets[nJob % m_vWorkers.size()], {nSlot, nIn})) return true;
    return WorkerStopped();
}

bool JobQueue::WorkerStopped() {
    Fail(QueueError::kWorkerStopped);
    return false;
}

bool JobQueue::CollectOne() {
    size_t nJob = m_nWritten;
    Message message;
    if (!ReadMessage(m_vWorkerSockets[nJob % m_vWorkers.size()], message)) return WorkerStopped();
    return WriteResult(nJob, message.nSize);
}

bool JobQueue::WriteResult(size_t nJob, size_t nOut) {
    const Slot& slot = m_vSlots[nJob % m_vSlots.size()];
    ++m_nWritten;
    if (nOut == kSplitFailed) {
        Fail(QueueError::kNoMemory);
        return false;
    }
    return Write(slot.pOut, nOut);
}

bool JobQueue::Write(const char* p, size_t n) {
    return fwrite(p, 1, n, stdout) == n || WriteFailed();
}

bool JobQueue::WriteFailed() {
    if (m_nWriteError == 0) m_nWriteError = errno;
    Fail(QueueError::kWriteFailed);
    return false;
}

bool JobQueue::Flush() { return Finish() && (fflush(stdout) == 0 || WriteFailed()); }

void JobQueue::Fail(QueueError error) {
    if (m_error == QueueError::kNone) m_error = error;
}

bool JobQueue::Finish() {
    while (m_error == QueueError::kNone && m_nWritten < m_nSubmitted)
        if (!CollectOne()) break;
    return m_error == QueueError::kNone;
}
