// varnel-split as a filter: bounded memory on a line of any length, output as
// its input arrives, a progress bar only where it helps, and every failure
// told with the status the help gives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "SplitOutput.h"

namespace {

// varnel-split started with the given arguments; its standard input, output
// and error are the descriptors given, or pipes that the test holds.
class Child {
  public:
    static const int kPipe = -1;

    Child(const std::vector<std::string>& vsArgs, int fdIn = kPipe, int fdOut = kPipe,
          int fdErr = kPipe) {
        int aIn[2] = {fdIn, -1}, aOut[2] = {-1, fdOut}, aErr[2] = {-1, fdErr};
        if (fdIn == kPipe) {
            EXPECT_EQ(pipe(aIn), 0);
        }
        if (fdOut == kPipe) {
            EXPECT_EQ(pipe(aOut), 0);
        }
        if (fdErr == kPipe) {
            EXPECT_EQ(pipe(aErr), 0);
        }
        m_pid = fork();
        if (m_pid == 0) {
            dup2(aIn[0], STDIN_FILENO);
            dup2(aOut[1], STDOUT_FILENO);
            dup2(aErr[1], STDERR_FILENO);
            for (int fd = 3; fd < 256; ++fd) close(fd);
            std::vector<char*> vArgv{const_cast<char*>(VARNEL_SPLIT_PATH)};
            for (const std::string& s : vsArgs) vArgv.push_back(const_cast<char*>(s.c_str()));
            vArgv.push_back(nullptr);
            execv(VARNEL_SPLIT_PATH, vArgv.data());
            _exit(127);
        }
        m_fdIn = fdIn == kPipe ? aIn[1] : -1;
        m_fdOut = fdOut == kPipe ? aOut[0] : -1;
        m_fdErr = fdErr == kPipe ? aErr[0] : -1;
        if (fdIn == kPipe) close(aIn[0]);
        if (fdOut == kPipe) close(aOut[1]);
        if (fdErr == kPipe) close(aErr[1]);
    }
    ~Child() {
        CloseInput();
        if (m_pid > 0 && !m_bWaited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        for (int fd : {m_fdOut, m_fdErr})
            if (fd >= 0) close(fd);
    }

    bool Write(const std::string& s) {
        return write(m_fdIn, s.data(), s.size()) == static_cast<ssize_t>(s.size());
    }
    void CloseInput() {
        if (m_fdIn >= 0) close(m_fdIn);
        m_fdIn = -1;
    }

    // Reads standard output until it holds sWanted or nothing comes for 10 s.
    std::string ReadUntil(const std::string& sWanted) {
        while (m_sOut.find(sWanted) == std::string::npos && ReadSome(m_fdOut, m_sOut, 10000)) {
        }
        return m_sOut;
    }

    // Waits for the end; the exit status, or 128 + the signal that ended it.
    int Wait() {
        while (m_fdOut >= 0 && ReadSome(m_fdOut, m_sOut, 60000)) {
        }
        while (m_fdErr >= 0 && ReadSome(m_fdErr, m_sErr, 60000)) {
        }
        int nStatus = 0;
        wait4(m_pid, &nStatus, 0, &m_usage);
        m_bWaited = true;
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
    }

    // Appends what fd has to s; false at its end or after nMillis of silence.
    static bool ReadSome(int fd, std::string& s, int nMillis) {
        struct pollfd ready = {fd, POLLIN, 0};
        if (poll(&ready, 1, nMillis) <= 0) return false;
        char sBuffer[65536];
        ssize_t n = read(fd, sBuffer, sizeof sBuffer);
        if (n <= 0) return false;
        s.append(sBuffer, static_cast<size_t>(n));
        return true;
    }

    pid_t Pid() const { return m_pid; }
    const std::string& Out() const { return m_sOut; }
    const std::string& Err() const { return m_sErr; }
    // Peak resident memory of the finished child, in bytes.
    size_t PeakMemory() const { return static_cast<size_t>(m_usage.ru_maxrss) * 1024; }

  private:
    pid_t m_pid = -1;
    int m_fdIn = -1, m_fdOut = -1, m_fdErr = -1;
    bool m_bWaited = false;
    std::string m_sOut, m_sErr;
    struct rusage m_usage = {};
};

const std::string kSamples = std::string(VARNEL_SOURCE_DIR) + "/samples/";

class SplitToolFilterTest : public testing::Test {
  protected:
    std::string WriteInput(const std::string& sName, const std::string& sText) {
        std::string sPath = m_dir.path() + "/" + sName;
        std::ofstream(sPath, std::ios::binary) << sText;
        return sPath;
    }
    int Open(const std::string& sPath, int nFlags) {
        int fd = open(sPath.c_str(), nFlags, 0644);
        EXPECT_GE(fd, 0) << sPath;
        m_vFds.push_back(fd);
        return fd;
    }
    void TearDown() override {
        for (int fd : m_vFds) close(fd);
    }

    TempDir m_dir;
    std::vector<int> m_vFds;
};

// 24 MB without a line feed: short sentences with marks that make cuts, and
// sentences that only a '.' ends, which the splitter cuts as a stream.
TEST_F(SplitToolFilterTest, OneLongLineSplitsWithinTheDocumentedMemory) {
    const std::string kUnits[] = {
        "Hi there. How are you? \xE4\xBD\xA0\xE5\xA5\xBD\xE3\x80\x82OK! ",  // 你好。
        "Hi there. How are you. Fine. "};
    const size_t kMB = size_t(1) << 20;
    std::string sTiny = WriteInput("tiny.txt", "Hi.");
    for (const std::string& sUnit : kUnits) {
        const size_t nUnits = (24 << 20) / sUnit.size();
        std::string sIn = m_dir.path() + "/line.txt", sOut = m_dir.path() + "/out";
        {
            std::ofstream in(sIn, std::ios::binary);
            for (size_t i = 0; i < nUnits; ++i) in << sUnit;
        }
        // The help gives about the block size (1M) with one job and six times
        // it a worker with more, and up to 1 MB a splitter, beyond the program
        // itself.
        for (size_t nJobs : {1, 2}) {
            SCOPED_TRACE(sUnit + " -j " + std::to_string(nJobs));
            std::string sJobs = "-j" + std::to_string(nJobs);
            // A child's peak counts the pages of this process when it forked,
            // so the text is built only once the runs are done.
            Child tiny({"--no-progress", sJobs, sTiny}, Child::kPipe,
                       Open(sOut, O_WRONLY | O_CREAT | O_TRUNC));
            ASSERT_EQ(tiny.Wait(), 0);
            Child child({"--no-progress", sJobs, sIn}, Child::kPipe,
                        Open(sOut, O_WRONLY | O_TRUNC));
            ASSERT_EQ(child.Wait(), 0) << child.Err();
            std::string sText;
            for (size_t i = 0; i < nUnits; ++i) sText += sUnit;
            EXPECT_TRUE(ReadWholeFile(sOut) == ExpectedOutput(sText, 1));
            if (*VARNEL_SANITIZE) continue;  // a sanitizer's own memory hides the program's
            size_t nAllowed = nJobs == 1 ? kMB + kMB : nJobs * (6 * kMB + kMB);
            EXPECT_LE(child.PeakMemory(), tiny.PeakMemory() + nAllowed)
                << "peak " << child.PeakMemory() << " bytes, the program alone "
                << tiny.PeakMemory();
        }
    }
}

// The reader mode holds little more than the plain mode on what it could
// take as one long sentence: a run of end marks, and wrapped text without a
// blank line, whose lines make one paragraph (with end marks in it, or none).
TEST_F(SplitToolFilterTest, TheReaderModeHoldsLittleMoreThanThePlainMode) {
    const struct {
        const char* sArgs;
        const char* sUnit;
    } kCases[] = {
        {"--reader", "?!"},
        {"--wrapped", "a short line of words\n"},
        {"--wrapped", "Short one. And more\n"},
    };
    const size_t kMB = size_t(1) << 20;
    std::string sIn = m_dir.path() + "/in.txt";
    for (const auto& c : kCases) {
        {
            // Written a piece at a time: a child's peak counts this process's pages.
            std::ofstream in(sIn, std::ios::binary);
            for (size_t n = 0; n < 24 * kMB; n += strlen(c.sUnit)) in << c.sUnit;
        }
        for (const char* sJobs : {"-j1", "-j2"}) {
            SCOPED_TRACE(std::string(c.sArgs) + " " + sJobs + " on " + c.sUnit);
            Child plain({"--no-progress", sJobs, sIn}, Child::kPipe, Open("/dev/null", O_WRONLY));
            ASSERT_EQ(plain.Wait(), 0) << plain.Err();
            Child child({"--no-progress", sJobs, c.sArgs, sIn}, Child::kPipe,
                        Open("/dev/null", O_WRONLY));
            ASSERT_EQ(child.Wait(), 0) << child.Err();
            if (*VARNEL_SANITIZE) continue;  // a sanitizer's own memory hides the program's
            EXPECT_LE(child.PeakMemory(), plain.PeakMemory() + 16 * kMB)
                << "peak " << child.PeakMemory() << " bytes, plain " << plain.PeakMemory();
        }
    }
}

TEST_F(SplitToolFilterTest, PrintsEachLineAsItArrivesFromAPipe) {
    struct {
        const char* sLine;
        const char* sSentences;
    } const kLines[] = {
        {"One. Two? Three\n", "One.\nTwo?\nThree\n"},
        {"\xE5\x9B\x9B\xE3\x80\x82\xE4\xBA\x94\n",
         "\xE5\x9B\x9B\xE3\x80\x82\n\xE4\xBA\x94\n"},  // 四。五
        {"Last!\n", "Last!\n"},
    };
    for (const char* sJobs : {"-j1", "-j2"}) {
        SCOPED_TRACE(sJobs);
        Child child({"--no-progress", sJobs});
        std::string sWanted;
        for (const auto& line : kLines) {
            ASSERT_TRUE(child.Write(line.sLine));
            sWanted += line.sSentences;
            EXPECT_EQ(child.ReadUntil(sWanted), sWanted) << "not printed before the next line";
        }
        child.CloseInput();
        EXPECT_EQ(child.Wait(), 0);
        EXPECT_EQ(child.Out(), sWanted);
    }
}

// varnel-split with standard error on a pseudo-terminal of 40 columns, given
// its input in pieces: each written, then a pause. What the terminal showed.
struct OnTerminal {
    int nStatus;
    std::string sTerminal;
};

struct Piece {
    std::string sText;
    int nPauseMillis;
    unsigned short nColumnsAfter = 0;  // the terminal's width after the pause; 0: unchanged
};

// Everything fd gives in the next nMillis, or until its end.
std::string ReadFor(int fd, int nMillis) {
    std::string s;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMillis);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !Child::ReadSome(fd, s, static_cast<int>(left.count()))) return s;
    }
}

OnTerminal RunOnTerminal(const std::vector<std::string>& vsArgs, bool bOutputToo, int fdFile,
                         const std::vector<Piece>& vPieces) {
    int fdMaster, fdSlave;
    struct winsize size = {};
    size.ws_row = 24;
    size.ws_col = 40;
    EXPECT_EQ(openpty(&fdMaster, &fdSlave, nullptr, nullptr, &size), 0);
    OnTerminal result;
    {
        Child child(vsArgs, Child::kPipe, bOutputToo ? fdSlave : fdFile, fdSlave);
        close(fdSlave);
        for (const Piece& piece : vPieces) {
            child.Write(piece.sText);
            result.sTerminal += ReadFor(fdMaster, piece.nPauseMillis);
            if (piece.nColumnsAfter == 0) continue;
            size.ws_col = piece.nColumnsAfter;
            ioctl(fdMaster, TIOCSWINSZ, &size);
        }
        child.CloseInput();
        // The terminal's end comes once the child has ended.
        while (Child::ReadSome(fdMaster, result.sTerminal, 2000)) {
        }
        result.nStatus = child.Wait();
    }
    close(fdMaster);
    return result;
}

// The lines drawn on the terminal, each without its control sequences.
std::vector<std::string> Drawings(const std::string& sTerminal) {
    std::vector<std::string> vLines;
    std::string sLine;
    for (size_t i = 0; i <= sTerminal.size(); ++i) {
        char c = i < sTerminal.size() ? sTerminal[i] : '\r';
        if (c == '\r' || c == '\n') {
            if (!sLine.empty()) vLines.push_back(sLine);
            sLine.clear();
        } else if (c == '\033' && sTerminal.compare(i, 3, "\033[K") == 0) {
            i += 2;
        } else {
            sLine += c;
        }
    }
    return vLines;
}

const std::vector<Piece> kSlowInput = {{"One. Two.\n", 800}, {"Three.\n", 300}};

TEST_F(SplitToolFilterTest, DrawsTheBarOnlyWhereItHelps) {
    int fdFile = Open(m_dir.path() + "/out", O_WRONLY | O_CREAT);
    OnTerminal toFile = RunOnTerminal({}, false, fdFile, kSlowInput);
    EXPECT_EQ(toFile.nStatus, 0);
    EXPECT_NE(toFile.sTerminal.find("MB/s"), std::string::npos) << toFile.sTerminal;
    EXPECT_EQ(toFile.sTerminal.back(), '\n') << "the summary ends the line";

    OnTerminal both = RunOnTerminal({}, true, fdFile, kSlowInput);
    EXPECT_EQ(both.nStatus, 0);
    EXPECT_NE(both.sTerminal.find("One."), std::string::npos) << both.sTerminal;
    EXPECT_EQ(both.sTerminal.find("MB/s"), std::string::npos) << both.sTerminal;

    EXPECT_EQ(RunOnTerminal({"--no-progress"}, false, fdFile, kSlowInput).sTerminal, "");
    OnTerminal forced = RunOnTerminal({"--progress"}, true, fdFile, kSlowInput);
    EXPECT_NE(forced.sTerminal.find("MB/s"), std::string::npos) << forced.sTerminal;
}

// A run over within half a second leaves the terminal as it was.
TEST_F(SplitToolFilterTest, DrawsNothingForAQuickRun) {
    int fdFile = Open(m_dir.path() + "/out", O_WRONLY | O_CREAT);
    const std::vector<Piece> kQuick = {{"One. Two.\n", 0}};
    for (const char* sFlag : {"--progress", "-j2"}) {
        SCOPED_TRACE(sFlag);
        OnTerminal quick = RunOnTerminal({sFlag, kSamples + "en.txt", "-"}, false, fdFile, kQuick);
        EXPECT_EQ(quick.nStatus, 0);
        EXPECT_EQ(quick.sTerminal, "");
    }
}

// One line for the whole run, reused from one input to the next, cut to the
// terminal's width as it changes, then a summary; the bytes read show at the
// first drawing.
TEST_F(SplitToolFilterTest, DrawsOneLineThatFitsTheTerminal) {
    int fdFile = Open(m_dir.path() + "/out", O_WRONLY | O_CREAT);
    std::string sFirst(300000, 'x');
    const std::vector<Piece> kPieces = {
        {sFirst + ". Two.\n", 800, 30}, {"Three.\n", 500}, {"Four.\n", 300}};
    std::string sLongName = WriteInput("a-file-with-a-rather-long-name.txt", "Last.\n");
    OnTerminal run = RunOnTerminal({kSamples + "en.txt", "-", sLongName}, false, fdFile, kPieces);
    EXPECT_EQ(run.nStatus, 0);
    std::vector<std::string> vDrawn = Drawings(run.sTerminal);
    ASSERT_GE(vDrawn.size(), 3u) << run.sTerminal;
    EXPECT_NE(vDrawn.front().find("0.3 MB"), std::string::npos) << vDrawn.front();
    EXPECT_EQ(std::count(run.sTerminal.begin(), run.sTerminal.end(), '\n'), 1) << run.sTerminal;
    EXPECT_EQ(run.sTerminal.back(), '\n');
    for (const std::string& sLine : vDrawn) EXPECT_LT(sLine.size(), 40u) << sLine;
    // The last bar and the summary were drawn at 30 columns.
    EXPECT_LT(vDrawn[vDrawn.size() - 2].size(), 30u) << vDrawn[vDrawn.size() - 2];
    EXPECT_NE(vDrawn[vDrawn.size() - 2].find("MB/s"), std::string::npos);
    EXPECT_EQ(vDrawn.back().rfind("3 files: 0.3 MB in 0:0", 0), 0u) << vDrawn.back();
}

TEST_F(SplitToolFilterTest, ClearsTheBarOnCtrlC) {
    int fdMaster, fdSlave;
    ASSERT_EQ(openpty(&fdMaster, &fdSlave, nullptr, nullptr, nullptr), 0);
    m_vFds.push_back(fdMaster);
    Child child({}, Child::kPipe, Open("/dev/null", O_WRONLY), fdSlave);
    close(fdSlave);
    std::string sTerminal;
    child.Write("Waiting for more.\n");
    while (sTerminal.find("MB/s") == std::string::npos &&
           Child::ReadSome(fdMaster, sTerminal, 10000)) {
    }
    kill(child.Pid(), SIGINT);
    EXPECT_EQ(child.Wait(), 128 + SIGINT);
    while (Child::ReadSome(fdMaster, sTerminal, 500)) {
    }
    const std::string kClear = "\r\033[K";
    ASSERT_GE(sTerminal.size(), kClear.size());
    EXPECT_EQ(sTerminal.substr(sTerminal.size() - kClear.size()), kClear) << sTerminal;
}

TEST_F(SplitToolFilterTest, RefusesSizesThatOverflow) {
    const char* const kArgs[][2] = {
        {"-b", "17179869185G"}, {"-b", "18446744073709551616"}, {"-b", "2G"},
        {"-b", "1048577K"},     {"-j", "99999999999999999999"},
    };
    for (const auto& args : kArgs) {
        SCOPED_TRACE(args[1]);
        Child child({args[0], args[1]}, Open("/dev/null", O_RDONLY));
        EXPECT_EQ(child.Wait(), 2);
        EXPECT_NE(child.Err().find(std::string("not '") + args[1] + "'"), std::string::npos)
            << child.Err();
    }
}

TEST_F(SplitToolFilterTest, TellsWhenMemoryRunsOut) {
    if (*VARNEL_SANITIZE) GTEST_SKIP() << "a sanitizer's runtime does not start under these limits";
    // One sentence of 64 MB with 32 MB of data allowed.
    std::string sIn = WriteInput("sentence.txt", std::string(64 << 20, 'w') + ". Next.");
    int nRaw = system(("ulimit -d 32768 && exec '" VARNEL_SPLIT_PATH "' --no-progress '" + sIn +
                       "' >/dev/null 2>'" + m_dir.path() + "/err'")
                          .c_str());
    EXPECT_TRUE(WIFEXITED(nRaw) && WEXITSTATUS(nRaw) == 1);
    EXPECT_EQ(ReadWholeFile(m_dir.path() + "/err"),
              "varnel-split: not enough memory to split '" + sIn + "'\n");

    // Buffers for 64 jobs of 1G blocks, with 4 GB of address space.
    nRaw = system(("ulimit -v 4194304 && exec '" VARNEL_SPLIT_PATH "' -j 64 -b 1G </dev/null 2>'" +
                   m_dir.path() + "/err'")
                      .c_str());
    EXPECT_TRUE(WIFEXITED(nRaw) && WEXITSTATUS(nRaw) == 1);
    std::string sErr = ReadWholeFile(m_dir.path() + "/err");
    EXPECT_EQ(sErr.rfind("varnel-split: cannot allocate", 0), 0u) << sErr;
    EXPECT_EQ(std::count(sErr.begin(), sErr.end(), '\n'), 1) << sErr;
}

}  // namespace
