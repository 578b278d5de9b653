// Byte offsets into a text in its encoding turned into character offsets, as
// Python counts the characters of the decoded text.
#ifndef VARNEL_PYTHON_CHARACTERSPANS_H
#define VARNEL_PYTHON_CHARACTERSPANS_H

#include <cstddef>

#include "Encoding.h"

namespace varnel_python {

// Walks a text from its start, so that each offset asked for costs what lies
// between it and the one before. The text must be well formed in its
// encoding: every UTF-8 sequence complete, every GBK and GB18030 byte of
// 0x80 and above the first of a pair or of a four-byte sequence.
class CharacterCounter {
  public:
    CharacterCounter(const char* p, varnel_host::Encoding encoding);

    // The number of characters in p[0..nByte). nByte lies on a character
    // boundary and is no less than the one asked for before.
    size_t At(size_t nByte);

  private:
    const unsigned char* m_p;
    size_t (*m_count)(const unsigned char*, size_t);
    size_t m_nByte = 0;
    size_t m_nChar = 0;
};

}  // namespace varnel_python

#endif
