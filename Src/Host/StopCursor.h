// The mechanics of the reader mode's scan, apart from its rules: where the
// next character that a rule looks at starts, found some blocks of 64 bytes
// at a time by the stop search of the chosen instruction set and kept for
// the sentences that follow. Private to Reader.cpp; inline, since it runs once
// a stop and most stops lie in the block at hand.
#ifndef VARNEL_HOST_STOPCURSOR_H
#define VARNEL_HOST_STOPCURSOR_H

#include <cstddef>
#include <cstdint>
#include <utility>

#include "StopScan.h"

namespace varnel_host {

class StopCursor {
  public:
    StopCursor(int nEncode, FindStopsWordsFunction find) : m_nEncode(nEncode), m_find(find) {}

    // The text p[0..n) from now on: nothing found before is kept.
    void Start(const char* p, size_t n) {
        m_p = p;
        m_n = n;
        m_nBlock = kNowhere;
        m_aWords[0] = m_aWords[1] = Words();
    }

    // The text ends at n after all, before where it was thought to end.
    void SetEnd(size_t n) { Start(m_p, n); }

    // The next position in [i, nTo) where a stop character of the search may
    // start a character; nTo when none. i is a character boundary. In GBK a
    // stop byte counts where the bytes of 0x80 and above since the last byte
    // below 0x80 pair up in front of it.
    __attribute__((always_inline)) size_t Next(size_t i, size_t nTo) {
        while (i < nTo) {
            if (i < m_nBlock || i >= m_nBlock + 64) LoadBlock(i);
            uint64_t nFrom = uint64_t(1) << (i - m_nBlock), nAhead = m_nStops & ~(nFrom - 1);
            if (!nAhead) {
                i = NextBlock(i, nFrom);
                continue;
            }
            size_t nStop = m_nBlock + static_cast<size_t>(__builtin_ctzll(nAhead));
            if (nStop >= nTo) break;
            if (m_nEncode == 1 || StartsCharacter(i, nFrom, nAhead, nStop)) return nStop;
            i = nStop + 1;  // a second byte; the next character starts behind it
        }
        return nTo;
    }

  private:
    static constexpr size_t kNowhere = static_cast<size_t>(-1) - 64;

    bool StartsCharacter(size_t i, uint64_t nFrom, uint64_t nAhead, size_t nStop) const {
        uint64_t nBefore = (nAhead & (0 - nAhead)) - 1;  // the bits below the stop's
        uint64_t nAscii = m_nAscii & nBefore & ~(nFrom - 1);
        size_t nAsciiEnd =
            nAscii ? m_nBlock + 64 - static_cast<size_t>(__builtin_clzll(nAscii)) : i;
        return (nStop - nAsciiEnd) % 2 == 0;
    }

    // Where the search goes on past the block that has no more stops from i
    // (bit nFrom): in GBK at the character boundary at or behind its end.
    size_t NextBlock(size_t i, uint64_t nFrom) const {
        size_t nEnd = m_nBlock + 64;
        if (m_nEncode == 1) return nEnd;
        uint64_t nAscii = m_nAscii & ~(nFrom - 1);
        size_t nAsciiEnd = nAscii ? nEnd - static_cast<size_t>(__builtin_clzll(nAscii)) : i;
        return nEnd + (nEnd - nAsciiEnd) % 2;
    }

    // A block is taken from the words at hand when they hold i.
    void LoadBlock(size_t i) {
        if (!m_aWords[0].Holds(i)) LoadWords(i);
        const Words& words = m_aWords[0];
        size_t w = (i - words.nStart) / 64;
        m_nBlock = words.nStart + 64 * w;
        m_nStops = words.anStops[w];
        m_nAscii = words.anAscii[w];
    }

    // Makes the words that hold i those at hand: the others, or new ones
    // found. Two are kept, the last used first: the look-ahead for a closer
    // runs past the scan's words and the scan comes back to them, and neither
    // searches again what the other found.
    void LoadWords(size_t i) {
        Words& words = m_aWords[0];
        std::swap(words, m_aWords[1]);
        if (words.Holds(i)) return;
        words.nStart = i;
        m_find(m_p, i, m_n, m_nEncode, Words::kWords, words.anStops, words.anAscii);
    }

    struct Words {
        static constexpr size_t kWords = 4;
        size_t nStart = kNowhere - 64 * kWords;
        uint64_t anStops[kWords] = {};
        uint64_t anAscii[kWords] = {};
        bool Holds(size_t i) const { return i >= nStart && i < nStart + 64 * kWords; }
    };

    const char* m_p = nullptr;
    size_t m_n = 0;
    int m_nEncode;
    FindStopsWordsFunction m_find;
    size_t m_nBlock = kNowhere;  // the 64 bytes from here were searched:
    uint64_t m_nStops = 0;       // where stops may start, bit k for p[m_nBlock + k]
    uint64_t m_nAscii = 0;       // where the bytes are below 0x80
    Words m_aWords[2];
};

}  // namespace varnel_host

#endif
