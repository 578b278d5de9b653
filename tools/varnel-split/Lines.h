// How varnel-split prints sentences: one a line, or each followed by a NUL,
// with their byte offsets in the file in front when asked; and where the
// printed bytes go.
#ifndef VARNEL_SPLIT_LINES_H
#define VARNEL_SPLIT_LINES_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "WrappedLines.h"

struct LineFormat {
    bool bNull = false;     // end each sentence with a NUL and keep its line breaks
    bool bOffsets = false;  // "START<TAB>END<TAB>" in front of each sentence
    // Hard-wrapped text in line output: each line break inside a sentence is
    // printed as JoinWrappedLines writes it, a space or nothing.
    bool bJoinLines = false;
};

// Where full buffers of lines go.
class Drain {
  public:
    // False when the bytes could not be written: the writing stops.
    virtual bool Write(const char* p, size_t n) = 0;

  protected:
    ~Drain() = default;
};

// Lines written into a buffer, handed to a drain whenever it is full: the
// memory stays that of the buffer, however long a sentence or however many.
class LineWriter {
  public:
    LineWriter(char* pBuffer, size_t nSize, const LineFormat& format, Drain& drain);

    // The encoding of the sentences added from now on, VNS_UTF8 (1, the
    // default) or VNS_GBK (0): what joining their lines takes a CJK
    // character to be.
    void SetEncoding(int nEncode) { m_nEncode = nEncode; }

    // The sentence s[0..n), which starts at nStart in its file. Without
    // bNull a sentence's own final CR or LF is not printed and a LF ends it;
    // with bNull a NUL ends it. False when the drain failed.
    bool Add(const char* s, size_t n, uint64_t nStart) {
        size_t nPrinted = PrintedLength(s, n);
        if (m_nSize - m_nHeld < nPrinted + kMostExtra) return AddInPieces(s, n, nStart);
        char* p = m_pBuffer + m_nHeld;
        if (m_format.bOffsets) p = PutOffsets(p, nStart, nStart + n);
        if (m_format.bJoinLines) {
            p += varnel_host::JoinWrappedLines(s, nPrinted, m_nEncode, p);
        } else {
            memcpy(p, s, nPrinted);
            p += nPrinted;
        }
        *p++ = m_format.bNull ? '\0' : '\n';
        m_nHeld = static_cast<size_t>(p - m_pBuffer);
        return true;
    }

    // Hands what the buffer holds to the drain.
    bool Flush();

    // The bytes the buffer holds, from its start.
    size_t Held() const { return m_nHeld; }

  private:
    // Two offsets of up to 20 digits, two tabs, the terminator.
    static constexpr size_t kMostExtra = 20 + 1 + 20 + 1 + 1;

    size_t PrintedLength(const char* s, size_t n) const {
        if (!m_format.bNull && n > 0 && (s[n - 1] == '\n' || s[n - 1] == '\r')) --n;
        return n;
    }
    static char* PutOffsets(char* p, uint64_t nStart, uint64_t nEnd);
    bool AddInPieces(const char* s, size_t n, uint64_t nStart);
    bool Put(const char* p, size_t n);
    bool PutJoined(const char* s, size_t n);

    char* m_pBuffer;
    size_t m_nSize;
    size_t m_nHeld = 0;
    LineFormat m_format;
    int m_nEncode = 1;
    Drain& m_drain;
};

// Standard output, written straight to its descriptor: the lines are
// gathered in buffers of their own. Keeps the error of the first write that
// failed, after which nothing more is written.
class Output final : public Drain {
  public:
    bool Write(const char* p, size_t n) override;
    // The error number of the first failure, or 0.
    int Error() const { return m_nError; }

  private:
    int m_nError = 0;
};

// A buffer of lines written straight to standard output, for what the main
// thread splits itself.
class OutputLines {
  public:
    OutputLines(const LineFormat& format, Output& output);
    LineWriter& Lines() { return m_lines; }

  private:
    std::unique_ptr<char[]> m_pBuffer;  // its pages are touched only once used
    LineWriter m_lines;
};

#endif
