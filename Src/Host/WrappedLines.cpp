#include "WrappedLines.h"

#include <cstring>

#include "Punctuation.h"

namespace varnel_host {

namespace {

// Whether the character p[0..nLen) is CJK: U+2E80 and above in UTF-8 (a lead
// byte of E2 BA 80 or more, or of four bytes), any two-byte character in GBK.
bool IsCjk(const char* p, size_t nLen, int nEncode) {
    if (nEncode != 1) return nLen == 2;
    const unsigned char* q = reinterpret_cast<const unsigned char*>(p);
    if (nLen == 4) return true;
    if (nLen != 3) return false;
    return q[0] > 0xE2 || (q[0] == 0xE2 && q[1] >= 0xBA);
}

size_t LineBreakLength(const char* p, size_t i, size_t n) {
    if (p[i] == '\r') return i + 1 < n && p[i + 1] == '\n' ? 2 : 1;
    return p[i] == '\n' ? 1 : 0;
}

}  // namespace

size_t JoinWrappedLines(const char* p, size_t n, int nEncode, char* pOut) {
    // The line breaks at the end stay.
    size_t nBody = n;
    while (nBody > 0 && IsLineEnd(p[nBody - 1])) --nBody;
    // The characters between two line breaks go out as a run: p[nRun..i).
    size_t nOut = 0, nRun = 0;
    bool bCjkBefore = false;
    for (size_t i = 0; i < nBody;) {
        // ASCII is one byte a character in both encodings, and no CJK.
        if (static_cast<unsigned char>(p[i]) < 0x80 && !IsLineEnd(p[i])) {
            bCjkBefore = false;
            ++i;
            continue;
        }
        size_t nBreak = LineBreakLength(p, i, nBody);
        if (nBreak == 0) {
            size_t nLen = CharLength(p + i, p + nBody, nEncode);
            bCjkBefore = IsCjk(p + i, nLen, nEncode);
            i += nLen;
            continue;
        }
        memmove(pOut + nOut, p + nRun, i - nRun);
        nOut += i - nRun;
        size_t nNext = i + nBreak;
        size_t nLen = CharLength(p + nNext, p + nBody, nEncode);
        if (!(bCjkBefore && IsCjk(p + nNext, nLen, nEncode))) pOut[nOut++] = ' ';
        i = nRun = nNext;
    }
    memmove(pOut + nOut, p + nRun, n - nRun);
    return nOut + n - nRun;
}

}  // namespace varnel_host
