// The fast part of the check of UTF-8 that Encoding.h's FirstBadUtf8 makes:
// 64 bytes at a time on x86-64 processors with AVX2, nothing elsewhere. The
// byte-by-byte check in Encoding.cpp finishes what it leaves.
#ifndef VARNEL_HOST_UTF8CHECK_H
#define VARNEL_HOST_UTF8CHECK_H

#include <cstddef>

namespace varnel_host {

// A position in p[0..n) where a sequence starts, such that p[0..it) is
// whole, well-formed sequences: the first sequence that is not well formed,
// if any, starts at or after it, and it lies less than kUtf8Unchecked bytes
// before that sequence or the end. 0 where the processor has no vector check.
size_t Utf8CheckedPrefix(const char* p, size_t n);

// Two vectors of 32 bytes and the sequence that ends in the last one checked.
constexpr size_t kUtf8Unchecked = 64 + 8;

}  // namespace varnel_host

#endif
