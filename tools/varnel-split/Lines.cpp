#include "Lines.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Punctuation.h"

namespace {

// What the main thread's lines are gathered in before they are written.
constexpr size_t kOutputLinesSize = size_t(256) << 10;

char* PutNumber(char* p, uint64_t n) {
    char sDigits[20];
    size_t nDigits = 0;
    do {
        sDigits[nDigits++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (nDigits > 0) *p++ = sDigits[--nDigits];
    return p;
}

// The longest prefix of the sentence p[0..n), at most nRoom bytes, that ends
// between two characters neither of which is a line break: the pieces of a
// sentence cut there, joined one by one, give what the whole joined gives.
// 0 when there is none.
size_t JoinablePiece(const char* p, size_t n, size_t nRoom, int nEncode) {
    if (n <= nRoom) return n;
    size_t nCut = 0;
    bool bBreakBefore = false;
    for (size_t i = 0; i <= nRoom;) {
        bool bBreak = varnel_host::IsLineEnd(p[i]);
        if (i > 0 && !bBreak && !bBreakBefore) nCut = i;
        bBreakBefore = bBreak;
        i += varnel_host::CharLength(p + i, p + n, nEncode);
    }
    return nCut;
}

}  // namespace

LineWriter::LineWriter(char* pBuffer, size_t nSize, const LineFormat& format, Drain& drain)
    : m_pBuffer(pBuffer), m_nSize(nSize), m_format(format), m_drain(drain) {}

char* LineWriter::PutOffsets(char* p, uint64_t nStart, uint64_t nEnd) {
    p = PutNumber(p, nStart);
    *p++ = '\t';
    p = PutNumber(p, nEnd);
    *p++ = '\t';
    return p;
}

bool LineWriter::Flush() {
    size_t n = m_nHeld;
    m_nHeld = 0;
    return n == 0 || m_drain.Write(m_pBuffer, n);
}

// A line longer than the room left: its pieces go in as the buffer drains.
bool LineWriter::AddInPieces(const char* s, size_t n, uint64_t nStart) {
    char sExtra[kMostExtra];
    size_t nOffsets = m_format.bOffsets
                          ? static_cast<size_t>(PutOffsets(sExtra, nStart, nStart + n) - sExtra)
                          : 0;
    char cEnd = m_format.bNull ? '\0' : '\n';
    if (!Put(sExtra, nOffsets)) return false;
    size_t nPrinted = PrintedLength(s, n);
    bool bText = m_format.bJoinLines ? PutJoined(s, nPrinted) : Put(s, nPrinted);
    return bText && Put(&cEnd, 1);
}

bool LineWriter::Put(const char* p, size_t n) {
    while (n > 0) {
        if (m_nHeld == m_nSize && !Flush()) return false;
        size_t nPart = n < m_nSize - m_nHeld ? n : m_nSize - m_nHeld;
        memcpy(m_pBuffer + m_nHeld, p, nPart);
        m_nHeld += nPart;
        p += nPart;
        n -= nPart;
    }
    return true;
}

// A sentence of wrapped text joined in pieces, each as large as the room
// left in the buffer allows.
bool LineWriter::PutJoined(const char* s, size_t n) {
    while (n > 0) {
        size_t nRoom = m_nSize - m_nHeld;
        size_t nPiece = JoinablePiece(s, n, nRoom, m_nEncode);
        if (nPiece == 0 && m_nHeld > 0) {
            if (!Flush()) return false;
            continue;
        }
        // A whole buffer without a cut would be a run of line breaks, which
        // no sentence of wrapped text holds: it goes as it stands.
        if (nPiece == 0) nPiece = nRoom < n ? nRoom : n;
        m_nHeld += varnel_host::JoinWrappedLines(s, nPiece, m_nEncode, m_pBuffer + m_nHeld);
        s += nPiece;
        n -= nPiece;
    }
    return true;
}

bool Output::Write(const char* p, size_t n) {
    while (n > 0 && m_nError == 0) {
        ssize_t nWritten = write(STDOUT_FILENO, p, n);
        if (nWritten < 0 && errno == EINTR) continue;
        if (nWritten <= 0) {
            m_nError = nWritten < 0 ? errno : EIO;
            break;
        }
        p += nWritten;
        n -= static_cast<size_t>(nWritten);
    }
    return m_nError == 0;
}

OutputLines::OutputLines(const LineFormat& format, Output& output)
    : m_pBuffer(new char[kOutputLinesSize]),
      m_lines(m_pBuffer.get(), kOutputLinesSize, format, output) {}
