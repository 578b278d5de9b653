#include "Input.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// What is read ahead and, in a stretch longer than a block, what is read
// between two calls of the splitter.
constexpr size_t kReadPiece = size_t(64) << 10;

}  // namespace

bool Input::ReadAhead(size_t nWanted) {
    char sPiece[kReadPiece];
    while (AheadSize() < nWanted && !m_bEnded) {
        ssize_t nRead = ReadDescriptor(sPiece, sizeof sPiece);
        if (nRead < 0) return false;
        m_bEnded = nRead == 0;
        m_sAhead.append(sPiece, static_cast<size_t>(nRead));
    }
    return true;
}

// With data, at the end or with an error. When poll itself fails, the read
// will tell.
bool Input::Ready() const {
    if (AheadSize() > 0 || m_bEnded) return true;
    struct pollfd ready = {m_fd, POLLIN, 0};
    int n;
    do n = poll(&ready, 1, 0);
    while (n < 0 && errno == EINTR);
    return n != 0;
}

ssize_t Input::Read(char* p, size_t n) {
    if (AheadSize() == 0) return m_bEnded ? 0 : ReadDescriptor(p, n);
    size_t nGiven = n < AheadSize() ? n : AheadSize();
    memcpy(p, Ahead(), nGiven);
    m_nAheadUsed += nGiven;
    return static_cast<ssize_t>(nGiven);
}

ssize_t Input::ReadDescriptor(char* p, size_t n) {
    WaitDrawing();
    ssize_t nRead;
    do nRead = read(m_fd, p, n);
    while (nRead < 0 && errno == EINTR);
    if (nRead > 0) m_progress.Add(static_cast<size_t>(nRead));
    return nRead;
}

// While the input has nothing to give, the bar is drawn as time goes by.
void Input::WaitDrawing() const {
    for (;;) {
        int nMillis = m_progress.MillisToNextDrawing();
        if (nMillis < 0) return;
        struct pollfd ready = {m_fd, POLLIN, 0};
        if (poll(&ready, 1, nMillis) != 0) return;
        m_progress.Tick();
    }
}

FileSplitter::FileSplitter(const Options& options, const RunOptions& runOptions, JobQueue& queue,
                           OutputLines& lines, Progress& progress, Report& report)
    : m_options(options),
      m_runOptions(runOptions),
      m_queue(queue),
      m_lines(lines),
      m_progress(progress),
      m_report(report),
      m_splitters(runOptions) {}

FileSplitter::~FileSplitter() { ReleaseLong(); }

Outcome FileSplitter::Split(size_t nFile) {
    m_nFile = nFile;
    const std::string& sName = m_options.vsFiles[nFile];
    bool bStdin = sName == "-";
    int fd = bStdin ? STDIN_FILENO : open(sName.c_str(), O_RDONLY);
    if (fd < 0) {
        int nError = errno;
        m_queue.Finish();  // what the files before have to tell comes first
        m_report.CannotOpen(nFile, nError);
        return Outcome::kUnreadable;
    }
    struct stat info;
    bool bSized = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    m_progress.Start(sName, bSized ? static_cast<size_t>(info.st_size) : 0);
    Input input(fd, m_progress);
    Outcome outcome = ChooseEncoding(input) ? SplitFrom(input) : ReadError(errno);
    if (!bStdin) close(fd);
    return outcome;
}

// -e auto decides on the first bytes of each input; UTF-8, given or found,
// loses a byte-order mark at its start, which the offsets still count.
bool FileSplitter::ChooseEncoding(Input& input) {
    varnel_host::Encoding encoding = m_options.encoding;
    if (encoding == varnel_host::Encoding::kAuto) {
        if (!input.ReadAhead(varnel_host::kDetectBytes)) return false;
        encoding = varnel_host::DetectEncoding(input.Ahead(), input.AheadSize());
    }
    m_nEncode = SpansEncoding(encoding);
    m_bUtf8 = m_nEncode == VNS_UTF8;
    m_nOffset = 0;
    if (!m_bUtf8) return true;
    // Waits only while the bytes so far may be the mark's.
    const size_t nBom = sizeof varnel_host::kUtf8Bom - 1;
    while (input.AheadSize() < nBom && !input.Ended() &&
           memcmp(input.Ahead(), varnel_host::kUtf8Bom, input.AheadSize()) == 0)
        if (!input.ReadAhead(input.AheadSize() + 1)) return false;
    m_nOffset = varnel_host::Utf8BomLength(input.Ahead(), input.AheadSize());
    input.SkipAhead(m_nOffset);
    return true;
}

Outcome FileSplitter::SplitFrom(Input& input) {
    m_pCarry = nullptr;
    m_nCarry = 0;
    m_nCutScanned = 0;
    bool bEnd = false;
    while (!bEnd) {
        char* pIn = m_queue.NextInput();
        if (!pIn) return Failed();
        size_t n = m_nCarry;
        if (n > 0) memmove(pIn, m_pCarry, n);
        if (m_pLong && m_pCarry == m_pLong) ReleaseLong();
        Outcome outcome = FillBlock(input, pIn, n, bEnd);
        if (outcome != Outcome::kSplit) return outcome;
    }
    return Outcome::kSplit;
}

// Reads into the block at pIn, which holds n bytes, until a part of it is
// submitted or the input ends. A cut is looked for when the block is full,
// at the end, and whenever the input would block; before waiting for input,
// everything submitted is printed.
Outcome FileSplitter::FillBlock(Input& input, char* pIn, size_t n, bool& bEnd) {
    const size_t nBlock = m_options.nBlock;
    const VNS_Options* pOptions = m_runOptions.For(m_nEncode);
    for (;;) {
        bool bWait = !bEnd && n < nBlock && !input.Ready();
        if (bEnd || bWait || n == nBlock) {
            size_t nFrom = m_nCutScanned < n ? m_nCutScanned : n;
            size_t nCut = bEnd ? n : VNS_LastCut(pOptions, pIn, nFrom, n);
            m_nCutScanned = n;
            if (nCut > 0) return SubmitBlock(pIn, nCut, n);
            if (bEnd) return Outcome::kSplit;
            if (n == nBlock) return SplitLongStretch(input, pIn, n, bEnd);
            if (!m_queue.Finish()) return Failed();
        }
        ssize_t nRead = input.Read(pIn + n, nBlock - n);
        if (nRead < 0) return ReadError(errno);
        bEnd = nRead == 0;
        n += static_cast<size_t>(nRead);
    }
}

Outcome FileSplitter::SubmitBlock(const char* pIn, size_t nCut, size_t n) {
    Job job;
    job.nFile = m_nFile;
    job.nBase = m_nOffset;
    job.nEncode = m_nEncode;
    job.bCheckUtf8 = m_bUtf8 && !m_report.ToldBadUtf8(m_nFile);
    m_nOffset += nCut;
    m_pCarry = pIn + nCut;
    m_nCarry = n - nCut;
    m_nCutScanned = m_nCarry;
    return m_queue.Submit(nCut, job) ? Outcome::kSplit : Failed();
}

// A whole block without a cut: once every earlier job is printed, this
// thread splits it as a stream straight to the output. Where its sentences
// are short, it goes back to blocks at once with what is left; else the
// stretch moves to a buffer of its own, which grows as the stream is read on
// a piece at a time, until a cut leaves less than a block.
Outcome FileSplitter::SplitLongStretch(Input& input, const char* pBlock, size_t n, bool& bEnd) {
    if (!m_queue.Finish()) return Failed();
    VNS_Splitter* pSplitter = m_splitters.For(m_nEncode);
    if (!pSplitter) return NoMemory();
    VNS_Reset(pSplitter);
    m_lines.Lines().SetEncoding(m_nEncode);
    m_nStretchBase = m_nOffset;
    m_nLeft = 0;
    size_t nUsed;
    Outcome outcome = FeedStretch(pSplitter, pBlock, n, false, nUsed);
    if (outcome != Outcome::kSplit) return outcome;
    if (nUsed > 0) return BackToBlocks(pBlock + nUsed, n - nUsed);
    if (!GrowLong(2 * n)) return NoMemory();
    memcpy(m_pLong, pBlock, n);
    for (;;) {
        if (n == m_nLongSize && !GrowLong(2 * m_nLongSize)) return NoMemory();
        if (!input.Ready() && !m_lines.Lines().Flush()) return Failed();
        size_t nRoom = m_nLongSize - n < kReadPiece ? m_nLongSize - n : kReadPiece;
        ssize_t nRead = input.Read(m_pLong + n, nRoom);
        if (nRead < 0) return ReadError(errno);
        bEnd = nRead == 0;
        n += static_cast<size_t>(nRead);
        outcome = FeedStretch(pSplitter, m_pLong, n, bEnd, nUsed);
        if (outcome != Outcome::kSplit) return outcome;
        if (bEnd) {
            ReleaseLong();
            return m_lines.Lines().Flush() ? Outcome::kSplit : Failed();
        }
        n -= nUsed;
        memmove(m_pLong, m_pLong + nUsed, n);
        if (nUsed > 0 && n < m_options.nBlock) return BackToBlocks(m_pLong, n);
    }
}

// Gives the stretch's n bytes at p to the splitter, prints the sentences
// that are complete and checks what it is done with.
Outcome FileSplitter::FeedStretch(VNS_Splitter* pSplitter, const char* p, size_t n, bool bEnd,
                                  size_t& nUsed) {
    FeedResult result =
        FeedWindows(pSplitter, p, n, m_nLeft, bEnd, m_nStretchBase, m_lines.Lines(), nUsed);
    if (result == FeedResult::kNoMemory) return NoMemory();
    if (result == FeedResult::kStopped) return Failed();
    CheckStretch(p, nUsed);
    m_nOffset += nUsed;
    m_nLeft = n - nUsed;
    return Outcome::kSplit;
}

// What the splitter left, p[0..n), less than a block, starts the next one.
// The stretch's lines go out first, before any job's.
Outcome FileSplitter::BackToBlocks(const char* p, size_t n) {
    m_pCarry = p;
    m_nCarry = n;
    m_nCutScanned = 0;
    return m_lines.Lines().Flush() ? Outcome::kSplit : Failed();
}

// The bytes the splitter is done with end where a character ends: they are
// checked as a whole.
void FileSplitter::CheckStretch(const char* p, size_t nUsed) {
    if (!m_bUtf8 || m_report.ToldBadUtf8(m_nFile)) return;
    size_t nBad = varnel_host::FirstBadUtf8(p, nUsed, true);
    if (nBad < nUsed) m_report.BadUtf8(m_nFile, m_nOffset + nBad);
}

bool FileSplitter::GrowLong(size_t nWanted) {
    if (nWanted <= m_nLongSize) return true;
    char* p = static_cast<char*>(realloc(m_pLong, nWanted));
    if (!p) return false;
    m_pLong = p;
    m_nLongSize = nWanted;
    return true;
}

void FileSplitter::ReleaseLong() {
    free(m_pLong);
    m_pLong = nullptr;
    m_nLongSize = 0;
}

Outcome FileSplitter::ReadError(int nError) {
    m_queue.Finish();  // what the parts before have to tell comes first
    m_report.CannotRead(m_nFile, nError);
    return Outcome::kUnreadable;
}

Outcome FileSplitter::NoMemory() {
    m_report.NoMemory(m_nFile);
    return Outcome::kFailed;
}

// The queue has told why, or a failed write is told once, at the end.
Outcome FileSplitter::Failed() { return Outcome::kFailed; }
