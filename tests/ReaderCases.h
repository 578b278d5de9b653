// The reader mode's cases that only GBK has: bytes that no UTF-8 text gives.
// The cases of both encodings are in tests/data/reader-cases.txt
// (ReaderFixtures.h).
#ifndef VARNEL_TESTS_READERCASES_H
#define VARNEL_TESTS_READERCASES_H

#include "OptionCases.h"

inline const OptionCase kGbkReaderCases[] = {
    // 0x81 0x5B (a character whose second byte is '[') 好。再见。]: no pair opens
    {"gbk second byte [",
     kGbk,
     "\x81\x5B\xBA\xC3\xA1\xA3\xD4\xD9\xBC\xFB\xA1\xA3]",
     {"\x81\x5B\xBA\xC3\xA1\xA3", "\xD4\xD9\xBC\xFB\xA1\xA3]", nullptr}},
    // 好。 then 　　 and a first byte alone at the end, whose last two bytes A1
    // A3 only look like 。
    {"bytes at the end that only look like a mark",
     kGbk,
     "\xBA\xC3\xA1\xA3\xA1\xA1\xA1\xA1\xA3",
     {"\xBA\xC3\xA1\xA3", "\xA3", nullptr}},
};

#endif
