// The characters that the sentence options judge: end marks, closing marks,
// the pairs of quotes and brackets, blanks. They come from one table
// (kPunctuation in Punctuation.cpp), from which every test below is built,
// for GBK and UTF-8 alike; a test reads one character at p, a character
// boundary, and never a byte at or past pEnd.
#ifndef VARNEL_HOST_PUNCTUATION_H
#define VARNEL_HOST_PUNCTUATION_H

#include <cstddef>
#include <cstdint>

namespace varnel_host {

// What the splitter skips in front of a sentence.
inline bool IsSpace(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// Blanks within a line.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Where a sentence starts behind the whitespace from nPos on; nEnd when
// nothing but whitespace is left.
inline size_t SkipSpaces(const char* p, size_t nPos, size_t nEnd) {
    while (nPos < nEnd && IsSpace(p[nPos])) ++nPos;
    return nPos;
}

inline bool IsSmallLatin(char c) { return c >= 'a' && c <= 'z'; }
inline bool IsCapitalLatin(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsLatin(char c) { return IsSmallLatin(c) || IsCapitalLatin(c); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAsciiAlnum(char c) { return IsLatin(c) || IsDigit(c); }

// The byte length of the character at p as the splitter reads it: in GBK two
// bytes when the first is 0x80 or above, in UTF-8 as many as the first byte
// announces; never past pEnd. Inline: the reader and the joining of wrapped
// lines ask it for nearly every character.
inline size_t CharLength(const char* p, const char* pEnd, int nEncode) {
    unsigned char c = static_cast<unsigned char>(*p);
    size_t nLen = 1;
    if (nEncode != 1) {
        nLen = c >= 0x80 ? 2 : 1;
    } else if (c >= 0xC0) {
        nLen = c >= 0xFC ? 6 : c >= 0xF8 ? 5 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    }
    size_t nLeft = static_cast<size_t>(pEnd - p);
    return nLen < nLeft ? nLen : nLeft;
}

// The pairs of quotes and brackets, kinds 1 to kPairKinds: the quotes “” ‘’
// 「」 『』 〝〞 and the ASCII '"', which both opens and closes; the brackets
// and titles 《》 〈〉 （） 【】 〔〕 ［］ 〖〗 ｛｝ and the ASCII ( ) [ ] { }.
constexpr int kPairKinds = 17;
constexpr int kAsciiQuote = kPairKinds;
constexpr int kSingleQuote = 2;   // ‘’
constexpr int kAsciiParen = 14;   // ( )
constexpr int kAsciiSquare = 15;  // [ ]
constexpr int kWideSquare = 11;   // ［ ］

// Whether the pair of a kind is a quotation (else a bracket or a title).
bool IsQuoteKind(int nKind);

// The rows of the wide characters that the options know: each is led, in
// UTF-8, by E2 80, E2 81, E3 80, EF B9, EF BC or EF BD, and in GBK by A1, A3,
// A8 or A9; its last byte is the column.
constexpr int kWideRows = 6;

// What the options know of a character, looked up by its bytes.
struct CharTables {
    enum : uint8_t {
        kCloser =
            1,  // moves onto the sentence before: ” ’ 」 』 ） 》 〉 】 〕 〗 ］ ｝ 〞 " ' ) ]
        kEndMark = 2,   // ends a sentence
        kBangLike = 4,  // an end mark that goes on before a small Latin letter: ! ? ‼ ⁇ ⁈ ⁉
        kReaderOnly = 8,  // an end mark of the reader mode that the library does not cut at
        kWideBlank = 16,  // U+3000, a blank of the reader mode
        kColon = 32,      // ':' and '：', which may introduce a list
        // What may change what an end mark right in front of it does: end
        // marks, closers, blanks and the openers of reference marks ([ ［).
        kAfterMark = 64,
    };
    uint8_t anAsciiFlags[128];
    int8_t anAsciiPair[128];
    uint8_t anFlags[2][kWideRows][256];  // [UTF-8 or not][row][last byte]
    int8_t anPair[2][kWideRows][256];    // 0: no pair mark; > 0: opens that kind; < 0: closes it
};
extern const CharTables kCharTables;

// The rows by the bytes that lead a character: in GBK by its first byte, in
// UTF-8 by its second where the first is E2, E3 or EF; -1 for none.
struct RowTables {
    int8_t anGbk[256];
    int8_t anUtf8Lead[256];  // 0, 1, 2 for E2, E3, EF
    int8_t anUtf8[3][256];   // [E2, E3, EF][second byte]
};
extern const RowTables kRowTables;

// The row of the wide character at p, -1 when it is in none; nLen is set to
// its length.
inline int WideRow(const char* p, const char* pEnd, int nEncode, size_t& nLen) {
    unsigned char c = static_cast<unsigned char>(p[0]);
    if (nEncode != 1) {
        nLen = 2;
        return pEnd - p < 2 ? -1 : kRowTables.anGbk[c];
    }
    nLen = 3;
    int nLead = kRowTables.anUtf8Lead[c];
    if (nLead < 0 || pEnd - p < 3) return -1;
    return kRowTables.anUtf8[nLead][static_cast<unsigned char>(p[1])];
}

// The flags of the character at p, a character boundary; nLen its length
// when it has any.
inline uint8_t CharFlags(const char* p, const char* pEnd, int nEncode, size_t& nLen) {
    unsigned char c = static_cast<unsigned char>(*p);
    nLen = 1;
    if (c < 0x80) return kCharTables.anAsciiFlags[c];
    int nRow = WideRow(p, pEnd, nEncode, nLen);
    if (nRow < 0) return 0;
    return kCharTables.anFlags[nEncode == 1][nRow][static_cast<unsigned char>(p[nLen - 1])];
}

// The length of the closing mark at p, or 0 (the kCloser characters).
inline size_t CloserLength(const char* p, const char* pEnd, int nEncode) {
    size_t nLen;
    return p < pEnd && (CharFlags(p, pEnd, nEncode, nLen) & CharTables::kCloser) ? nLen : 0;
}

// The length of the end mark at p, or 0: "。", "！", "？", '?', '!' and '.',
// and in the reader mode (bReader) also ｡ ﹖ ﹗ ‼ ⁇ ⁈ ⁉ where the encoding
// has them.
inline size_t EndMarkLength(const char* p, const char* pEnd, int nEncode, bool bReader = false) {
    size_t nLen;
    if (p >= pEnd) return 0;
    uint8_t nFlags = CharFlags(p, pEnd, nEncode, nLen);
    if (!(nFlags & CharTables::kEndMark)) return 0;
    return bReader || !(nFlags & CharTables::kReaderOnly) ? nLen : 0;
}

// The length of the blank at p in the reader mode: a space, a tab or the
// ideographic space U+3000; 0 when there is none.
inline size_t BlankLength(const char* p, const char* pEnd, int nEncode) {
    if (p >= pEnd) return 0;
    if (IsBlank(*p)) return 1;
    size_t nLen;
    return static_cast<unsigned char>(*p) >= 0x80 &&
                   (CharFlags(p, pEnd, nEncode, nLen) & CharTables::kWideBlank)
               ? nLen
               : 0;
}

// How the splitter ended a sentence, told by its last character.
enum class SentenceEnd : uint8_t {
    kNone,  // no mark: the end of the text
    kLine,  // CR or LF
    kWide,  // "。", "！" or "？"
    kBang,  // '!' or '?'
    kDot,   // '.'
};

// How the sentence p[nStart..nEnd) ends. The splitter cuts right behind a
// mark, so a full-width mark is the sentence's last two (GBK) or three
// (UTF-8) bytes.
__attribute__((always_inline)) inline SentenceEnd EndOfSentence(const char* p, size_t nStart,
                                                                size_t nEnd, int nEncode) {
    if (nEnd == nStart) return SentenceEnd::kNone;
    char cLast = p[nEnd - 1];
    if (static_cast<unsigned char>(cLast) < 0x80) {  // no full-width mark ends so
        if (IsLineEnd(cLast)) return SentenceEnd::kLine;
        if (cLast == '!' || cLast == '?') return SentenceEnd::kBang;
        return cLast == '.' ? SentenceEnd::kDot : SentenceEnd::kNone;
    }
    size_t nLen = nEncode == 1 ? 3 : 2;
    if (nEnd - nStart < nLen || static_cast<unsigned char>(p[nEnd - nLen]) < 0x80)
        return SentenceEnd::kNone;
    return EndMarkLength(p + nEnd - nLen, p + nEnd, nEncode) ? SentenceEnd::kWide
                                                             : SentenceEnd::kNone;
}

struct PairMark {
    int8_t nKind;  // 0: no pair mark; > 0: opens that kind; < 0: closes it
    uint8_t nLen;  // bytes of the character; 0 when no pair mark
};

// The pair mark at p, a character boundary.
inline PairMark PairMarkAt(const char* p, const char* pEnd, int nEncode) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x80) {
        int8_t nKind = kCharTables.anAsciiPair[c];
        return {nKind, static_cast<uint8_t>(nKind != 0)};
    }
    size_t nLen;
    int nRow = WideRow(p, pEnd, nEncode, nLen);
    if (nRow < 0) return {0, 0};
    int8_t nKind = kCharTables.anPair[nEncode == 1][nRow][static_cast<unsigned char>(p[nLen - 1])];
    return {nKind, static_cast<uint8_t>(nKind ? nLen : 0)};
}

// True when the ’ at p (nLen bytes) stands between two Latin letters, as in
// "don’t": an apostrophe, not a closer. Nothing before pFloor is read; in GBK
// the letter in front must have an ASCII byte before it, or it could be the
// second byte of a double-byte character.
bool IsApostrophe(const char* pFloor, const char* p, size_t nLen, const char* pEnd, int nEncode);

// One character of the table, for tests that walk it: its bytes in UTF-8 and
// in GBK (null where GBK has no such character), its flags and its pair kind.
struct PunctuationEntry {
    const char* sUtf8;
    const char* sGbk;
    uint8_t nFlags;
    int8_t nPair;
};
const PunctuationEntry* PunctuationTable(size_t& nCount);

}  // namespace varnel_host

#endif
