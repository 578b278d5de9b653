// Encodings as the hosts know them: one table of names for the command-line
// host and the Python package, so that both take the same names, and the
// judgements on a file's bytes that both make (a byte-order mark, UTF-8 that
// is not well formed, which encoding a file is in).
#ifndef VARNEL_HOST_ENCODING_H
#define VARNEL_HOST_ENCODING_H

#include <cstddef>

namespace varnel_host {

// kGb18030 is split as GBK (its four-byte sequences never look like an end
// mark or take one in) and decoded and encoded as GB18030. kAuto stands for
// UTF-8 or GBK, as DetectEncoding finds from a file's first bytes.
enum class Encoding { kGbk, kUtf8, kGb18030, kAuto };

// The encoding a name stands for; false when it is none of them, or "auto"
// and bAllowAuto is false. Case, '-', '_' and spaces do not count, so "UTF-8",
// "utf_8" and "utf8" are one name; the aliases are those of Python's codecs
// (u8, cp65001; cp936, 936, ms936; gb18030_2000).
bool EncodingFromName(const char* sName, bool bAllowAuto, Encoding& encoding);

// The library's encode switch for a name: 1 for UTF-8, 0 for GBK and
// GB18030, -1 for any other name (and for "auto").
int EncodeFromName(const char* sName);

// The library's encode switch of an encoding (not kAuto): 1 for UTF-8, else 0.
int SplitSwitch(Encoding encoding);

// The name of an encoding as Python's codecs know it: "utf-8", "gbk",
// "gb18030"; "auto" for kAuto.
const char* CodecName(Encoding encoding);

// The canonical name of an encode switch: "utf-8" for 1, "gbk" for any other.
const char* EncodingName(int nEncode);

// The accepted names, for messages: "utf-8, gbk or gb18030 (aliases: ...)".
// With bAuto, "auto" is named too.
const char* EncodingNamesHelp(bool bAuto = false);

// How many of a file's first bytes DetectEncoding reads: 64 KiB.
constexpr size_t kDetectBytes = size_t(64) << 10;

// UTF-8 when the first kDetectBytes of a file are well-formed UTF-8 as
// FirstBadUtf8 judges it, a character cut short at that bound counting as
// well formed; else GBK. p[0..n) holds at least those bytes, or the whole
// file when it is shorter. A byte-order mark is well-formed UTF-8.
Encoding DetectEncoding(const char* p, size_t n);

// The UTF-8 byte-order mark, and its length.
inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr size_t kUtf8BomBytes = sizeof kUtf8Bom - 1;

// The length of a UTF-8 byte-order mark at the start of p[0..n): 3 or 0.
size_t Utf8BomLength(const char* p, size_t n);

// Whether p[0..n), shorter than a byte-order mark, may be the start of one:
// a stream read in small pieces waits for more before it judges its start.
bool MayStartUtf8Bom(const char* p, size_t n);

// Where the first sequence of p[0..n) starts that is not well-formed UTF-8
// as Python's UTF-8 decoder judges it (no overlong forms, no surrogates,
// nothing above U+10FFFF, no five- and six-byte sequences), or n when there
// is none. A sequence cut short by n counts as well formed unless bFinal.
size_t FirstBadUtf8(const char* p, size_t n, bool bFinal);

}  // namespace varnel_host

#endif
