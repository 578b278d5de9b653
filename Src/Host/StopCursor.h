// The mechanics of the reader mode's scan, apart from its rules: where the
// next character that a rule looks at starts. The stop search of the chosen
// instruction set marks the stops of the text 64 bytes at a time, in order
// from the text's start (in GBK only where a character starts, told for the
// whole block at once), and the marks are kept for the last kRing blocks,
// with, in GBK, where characters start:
// the look-ahead for the closer of a pair reads ahead of the scan, and the
// scan comes back to what it found. Private to Reader.cpp; inline, since the
// scan asks once a sentence.
#ifndef VARNEL_HOST_STOPCURSOR_H
#define VARNEL_HOST_STOPCURSOR_H

#include <cstddef>
#include <cstdint>

#include "StopScan.h"

namespace varnel_host {

class StopCursor {
  public:
    // Blocks searched at a time.
    static constexpr size_t kWords = 8;
    // Blocks kept: more than the look-ahead for a closer runs ahead of the
    // scan (Reader.h's kPairLookAhead, 2048 bytes), with the blocks searched
    // at a time on either side.
    static constexpr size_t kRing = 64;

    StopCursor(int nEncode, FindStopsWordsFunction find) : m_nEncode(nEncode), m_find(find) {}

    // The text of p from p[nStart] to at most p[n], from now on: nothing
    // found before is kept.
    void Start(const char* p, size_t nStart, size_t n) {
        m_p = p;
        m_nBase = nStart;
        m_n = n;
        m_nBlocks = 0;
        m_bSecond = false;
        m_nFrom = 1;
        m_nUntil = 0;
    }

    // The text ends at n as far as is known now. The blocks searched hold:
    // their stops before n are the same whatever the end, and no one asks
    // about the bytes from n on.
    void SetEnd(size_t n) { m_n = n; }

    // The first position in [i, nTo) where a stop character starts; nTo when
    // none. nTo is at most the text's end. The stop found is kept: asked again
    // from anywhere up to it, the cursor answers at once, so that a sentence
    // without a stop costs a comparison.
    __attribute__((always_inline)) size_t Next(size_t i, size_t nTo) {
        if (i < m_nFrom || i > m_nUntil) {
            m_nFrom = m_nUntil = i;
            m_bStop = false;
        }
        while (!m_bStop && m_nUntil < nTo) SearchBlock();
        return m_nUntil < nTo ? m_nUntil : nTo;
    }

    // Whether p[i], a byte of the last kRing blocks or behind them, starts a
    // character: in GBK a byte of the text may be the second of one.
    bool StartsCharacter(size_t i) {
        if (m_nEncode == 1) return true;
        size_t nOffset = i - m_nBase, b = nOffset / 64;
        while (b >= m_nBlocks) SearchWords();
        return m_anStarts[b % kRing] >> (nOffset % 64) & 1;
    }

    // Whether the bytes [nFrom, nTo) are all below 0x80, nTo at most where the
    // search has been: told from the blocks kept, and byte by byte before
    // them.
    bool AllAscii(size_t nFrom, size_t nTo) const {
        size_t nKept = m_nBase + 64 * (m_nBlocks > kRing ? m_nBlocks - kRing : 0);
        for (; nFrom < nTo && nFrom < nKept; ++nFrom)
            if (static_cast<unsigned char>(m_p[nFrom]) >= 0x80) return false;
        while (nFrom < nTo) {
            size_t nOffset = nFrom - m_nBase, b = nOffset / 64, nBlockEnd = m_nBase + 64 * (b + 1);
            uint64_t nHigh = ~m_anAscii[b % kRing] & (~uint64_t(0) << (nOffset % 64));
            if (nTo < nBlockEnd) nHigh &= (uint64_t(1) << (nTo - (nBlockEnd - 64))) - 1;
            if (nHigh) return false;
            nFrom = nBlockEnd;
        }
        return true;
    }

  private:
    // Moves m_nUntil to the first stop from it on in its block (m_bStop then
    // set), or else to the end of the block: no stop lies in [m_nFrom,
    // m_nUntil).
    __attribute__((always_inline)) void SearchBlock() {
        size_t nOffset = m_nUntil - m_nBase, b = nOffset / 64;
        while (b >= m_nBlocks) SearchWords();
        uint64_t nAhead = m_anStops[b % kRing] & (~uint64_t(0) << (nOffset % 64));
        if (!nAhead) {
            m_nUntil = m_nBase + 64 * (b + 1);
            return;
        }
        m_nUntil = m_nBase + 64 * b + static_cast<size_t>(__builtin_ctzll(nAhead));
        m_bStop = true;
    }

    // The next kWords blocks; in GBK the bytes found are kept where a
    // character starts. Out of line: it runs once in kWords blocks.
    __attribute__((noinline)) void SearchWords() {
        uint64_t anStops[kWords], anAscii[kWords];
        m_find(m_p, m_nBase + 64 * m_nBlocks, m_n, m_nEncode, kWords, anStops, anAscii);
        for (size_t w = 0; w < kWords; ++w) {
            size_t b = (m_nBlocks + w) % kRing;
            if (m_nEncode != 1) {
                m_anStarts[b] = GbkCharacterStarts(anAscii[w], m_bSecond);
                anStops[w] &= m_anStarts[b];
            }
            m_anStops[b] = anStops[w];
            m_anAscii[b] = anAscii[w];
        }
        m_nBlocks += kWords;
    }

    int m_nEncode;
    FindStopsWordsFunction m_find;
    const char* m_p = nullptr;
    size_t m_nBase = 0;  // where the text starts, and the first block
    size_t m_n = 0;      // the end of the text
    // The stops of block b, p[m_nBase + 64 b..) bit by bit, for the last
    // kRing of the m_nBlocks searched.
    uint64_t m_anStops[kRing] = {};
    uint64_t m_anStarts[kRing] = {};  // in GBK: where characters start
    uint64_t m_anAscii[kRing] = {};   // where the bytes are below 0x80
    size_t m_nBlocks = 0;
    bool m_bSecond = false;  // the next block starts with the second byte of a character
    // No stop lies in [m_nFrom, m_nUntil); with m_bStop, one starts at
    // m_nUntil.
    size_t m_nFrom = 1;
    size_t m_nUntil = 0;
    bool m_bStop = false;
};

}  // namespace varnel_host

#endif
