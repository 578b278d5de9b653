#include "Progress.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

namespace {

const size_t kBarWidth = 20;
const size_t kNameWidth = 16;
const double kMB = 1e6;
const auto kFirstDrawing = std::chrono::milliseconds(500);
const auto kDrawEvery = std::chrono::milliseconds(100);
const double kRateSeconds = 3;  // the rate shown is over this many seconds
const size_t kDefaultColumns = 80;

// Erases the line the cursor is on: back to its start, then clear to its end.
const char kClearLine[] = "\r\033[K";

// Whether a bar is on the terminal's line now, for the signal handler.
volatile sig_atomic_t g_bBarShown = 0;

const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Clears the bar, then ends the program as the signal would have.
void ClearAndEnd(int nSignal) {
    if (g_bBarShown) {
        ssize_t nIgnored = write(STDERR_FILENO, kClearLine, sizeof kClearLine - 1);
        (void)nIgnored;
    }
    signal(nSignal, SIG_DFL);
    raise(nSignal);
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// "1:02:03" or "2:03".
std::string Duration(double fSeconds) {
    long n = fSeconds < 0 ? 0 : static_cast<long>(fSeconds + 0.5);
    char s[32];
    if (n >= 3600)
        snprintf(s, sizeof s, "%ld:%02ld:%02ld", n / 3600, n / 60 % 60, n % 60);
    else
        snprintf(s, sizeof s, "%ld:%02ld", n / 60, n % 60);
    return s;
}

size_t TerminalColumns() {
    struct winsize size;
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return kDefaultColumns;
}

// The name in nWidth columns: shortened in front, where it differs least,
// and padded. A byte takes at most a column in the terminal (a wide
// character takes more bytes than columns), and no character is cut.
std::string Fitted(const std::string& sName, size_t nWidth) {
    std::string s = sName;
    if (s.size() > nWidth) {
        size_t nCut = s.size() - (nWidth - 3);
        while (nCut < s.size() && (static_cast<unsigned char>(s[nCut]) & 0xC0) == 0x80) ++nCut;
        s = "..." + s.substr(nCut);
    }
    return s + std::string(nWidth - s.size(), ' ');
}

// "  12.3 MB    4.5 MB/s"
std::string Amounts(size_t nBytes, double fRate) {
    char s[64];
    snprintf(s, sizeof s, "%8.1f MB %7.1f MB/s", nBytes / kMB, fRate);
    return s;
}

}  // namespace

Progress::Progress(bool bOn) : m_bOn(bOn), m_runStart(Clock::now()) {
    if (!m_bOn) return;
    for (int nSignal : kEndingSignals) {
        struct sigaction action = {};
        action.sa_handler = ClearAndEnd;
        sigemptyset(&action.sa_mask);
        sigaction(nSignal, &action, nullptr);
    }
}

Progress::~Progress() {
    if (!m_bOn) return;
    Clear();
    for (int nSignal : kEndingSignals) signal(nSignal, SIG_DFL);
}

void Progress::Start(const std::string& sName, size_t nTotal) {
    if (!m_bOn) return;
    m_sName = sName == "-" ? "(standard input)" : sName;
    ++m_nFiles;
    m_nTotal = nTotal;
    m_nDone = 0;
    m_nSamples = 0;
    m_start = Clock::now();
    Tick();
}

void Progress::Add(size_t nBytes) {
    if (!m_bOn) return;
    m_nDone += nBytes;
    m_nRunDone += nBytes;
    Tick();
}

void Progress::Tick() {
    if (!m_bOn) return;
    Clock::time_point now = Clock::now();
    if (Due(now)) Draw(now);
}

bool Progress::Due(Clock::time_point now) const {
    if (now - m_runStart < kFirstDrawing) return false;
    return !m_bDrawn || now - m_lastDraw >= kDrawEvery;
}

int Progress::MillisToNextDrawing() const {
    if (!m_bOn) return -1;
    Clock::time_point next = m_bDrawn ? m_lastDraw + kDrawEvery : m_runStart + kFirstDrawing;
    auto nMillis =
        std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
    return nMillis < 0 ? 0 : static_cast<int>(nMillis) + 1;
}

void Progress::Clear() {
    if (!m_bOn || !g_bBarShown) return;
    fputs(kClearLine, stderr);
    fflush(stderr);
    g_bBarShown = 0;
}

void Progress::End(bool bSummary) {
    if (!m_bOn || !m_bDrawn) return;
    if (!bSummary) return Clear();
    Clock::time_point now = Clock::now();
    std::string sLine = Summary(now);
    size_t nColumns = TerminalColumns();
    if (sLine.size() >= nColumns) sLine.resize(nColumns - 1);
    Show(sLine);
    fputc('\n', stderr);
    fflush(stderr);
    g_bBarShown = 0;
}

// The rate between now and the oldest sample of the last few seconds; before
// there is one, the rate since the input's start.
double Progress::RecentRate(Clock::time_point now) const {
    const Sample* pOldest = nullptr;
    size_t nKept = m_nSamples < kSamples ? m_nSamples : kSamples;
    for (size_t k = 0; k < nKept; ++k) {
        const Sample& sample = m_aSamples[(m_nSamples - 1 - k) % kSamples];
        if (Seconds(now - sample.time) > kRateSeconds) break;
        pOldest = &sample;
    }
    Sample since = pOldest ? *pOldest : Sample{m_start, 0};
    double fSeconds = Seconds(now - since.time);
    return fSeconds > 0 ? (m_nDone - since.nDone) / kMB / fSeconds : 0;
}

void Progress::Draw(Clock::time_point now) {
    std::string sLine = Line(now, TerminalColumns());
    m_aSamples[m_nSamples++ % kSamples] = {now, m_nDone};
    m_lastDraw = now;
    m_bDrawn = true;
    Show(sLine);
}

void Progress::Show(const std::string& sLine) {
    g_bBarShown = 1;  // before the first byte, so that a signal clears a half-drawn bar
    fputc('\r', stderr);
    fputs(sLine.c_str(), stderr);
    fputs("\033[K", stderr);  // what a longer line drawn before left behind
    fflush(stderr);
}

// The most that fits in one column less than the terminal has, so that the
// cursor never wraps: the bar and the time left go first when it is narrow,
// then the name is shortened.
std::string Progress::Line(Clock::time_point now, size_t nColumns) const {
    double fRate = RecentRate(now);
    std::string sStats = Amounts(m_nDone, fRate);
    std::string sBar, sLeft;
    if (m_nTotal > 0) {
        size_t nDone = m_nDone < m_nTotal ? m_nDone : m_nTotal;
        size_t nFilled = nDone * kBarWidth / m_nTotal;
        sBar = "[" + std::string(nFilled, '#') + std::string(kBarWidth - nFilled, '-') + "] " +
               std::to_string(nDone * 100 / m_nTotal) + "% ";
        if (fRate > 0 && m_nDone < m_nTotal)
            sLeft = " " + Duration((m_nTotal - m_nDone) / kMB / fRate) + " left";
    }
    std::string sName = Fitted(m_sName, kNameWidth) + " ";
    for (const std::string& sLine :
         {sName + sBar + sStats + sLeft, sName + sStats + sLeft, sName + sStats})
        if (sLine.size() < nColumns) return sLine;
    if (sStats.size() + 5 < nColumns)
        return Fitted(m_sName, nColumns - 2 - sStats.size()) + " " + sStats;
    return sStats.substr(0, nColumns - 1);
}

// "notes.txt: 12.3 MB in 0:04, 3.1 MB/s", or "3 files: ...".
std::string Progress::Summary(Clock::time_point now) const {
    double fSeconds = Seconds(now - m_runStart);
    char sAmounts[64];
    snprintf(sAmounts, sizeof sAmounts, ": %.1f MB in %s, %.1f MB/s", m_nRunDone / kMB,
             Duration(fSeconds).c_str(), fSeconds > 0 ? m_nRunDone / kMB / fSeconds : 0);
    return (m_nFiles == 1 ? m_sName : std::to_string(m_nFiles) + " files") + sAmounts;
}
