#include "Punctuation.h"

#include <cstring>
#include <iterator>

namespace varnel_host {

namespace {

using F = CharTables;

// Every character the options judge, once. A pair's opener has the kind, its
// closer the kind negated; kinds follow the order of IsQuoteKind below. An
// ASCII character has the same byte in both encodings; GBK lacks a few.
const PunctuationEntry kPunctuation[] = {
    // End marks.
    {"\xE3\x80\x82", "\xA1\xA3", F::kEndMark, 0},                               // 。
    {"\xEF\xBC\x81", "\xA3\xA1", F::kEndMark, 0},                               // ！
    {"\xEF\xBC\x9F", "\xA3\xBF", F::kEndMark, 0},                               // ？
    {"\xEF\xBD\xA1", nullptr, F::kEndMark | F::kReaderOnly, 0},                 // ｡
    {"\xEF\xB9\x96", "\xA9\x74", F::kEndMark | F::kReaderOnly, 0},              // ﹖
    {"\xEF\xB9\x97", "\xA9\x75", F::kEndMark | F::kReaderOnly, 0},              // ﹗
    {"\xE2\x80\xBC", nullptr, F::kEndMark | F::kReaderOnly | F::kBangLike, 0},  // ‼
    {"\xE2\x81\x87", nullptr, F::kEndMark | F::kReaderOnly | F::kBangLike, 0},  // ⁇
    {"\xE2\x81\x88", nullptr, F::kEndMark | F::kReaderOnly | F::kBangLike, 0},  // ⁈
    {"\xE2\x81\x89", nullptr, F::kEndMark | F::kReaderOnly | F::kBangLike, 0},  // ⁉
    {"?", "?", F::kEndMark | F::kBangLike, 0},
    {"!", "!", F::kEndMark | F::kBangLike, 0},
    {".", ".", F::kEndMark, 0},
    // The quotes, kinds 1 to 5.
    {"\xE2\x80\x9C", "\xA1\xB0", 0, 1},            // “
    {"\xE2\x80\x9D", "\xA1\xB1", F::kCloser, -1},  // ”
    {"\xE2\x80\x98", "\xA1\xAE", 0, 2},            // ‘
    {"\xE2\x80\x99", "\xA1\xAF", F::kCloser, -2},  // ’
    {"\xE3\x80\x8C", "\xA1\xB8", 0, 3},            // 「
    {"\xE3\x80\x8D", "\xA1\xB9", F::kCloser, -3},  // 」
    {"\xE3\x80\x8E", "\xA1\xBA", 0, 4},            // 『
    {"\xE3\x80\x8F", "\xA1\xBB", F::kCloser, -4},  // 』
    {"\xE3\x80\x9D", "\xA8\x94", 0, 5},            // 〝
    {"\xE3\x80\x9E", "\xA8\x95", F::kCloser, -5},  // 〞
    // The brackets and titles, kinds 6 to 16.
    {"\xE3\x80\x8A", "\xA1\xB6", 0, 6},             // 《
    {"\xE3\x80\x8B", "\xA1\xB7", F::kCloser, -6},   // 》
    {"\xE3\x80\x88", "\xA1\xB4", 0, 7},             // 〈
    {"\xE3\x80\x89", "\xA1\xB5", F::kCloser, -7},   // 〉
    {"\xEF\xBC\x88", "\xA3\xA8", 0, 8},             // （
    {"\xEF\xBC\x89", "\xA3\xA9", F::kCloser, -8},   // ）
    {"\xE3\x80\x90", "\xA1\xBE", 0, 9},             // 【
    {"\xE3\x80\x91", "\xA1\xBF", F::kCloser, -9},   // 】
    {"\xE3\x80\x94", "\xA1\xB2", 0, 10},            // 〔
    {"\xE3\x80\x95", "\xA1\xB3", F::kCloser, -10},  // 〕
    {"\xEF\xBC\xBB", "\xA3\xDB", 0, 11},            // ［
    {"\xEF\xBC\xBD", "\xA3\xDD", F::kCloser, -11},  // ］
    {"\xE3\x80\x96", "\xA1\xBC", 0, 12},            // 〖
    {"\xE3\x80\x97", "\xA1\xBD", F::kCloser, -12},  // 〗
    {"\xEF\xBD\x9B", "\xA3\xFB", 0, 13},            // ｛
    {"\xEF\xBD\x9D", "\xA3\xFD", F::kCloser, -13},  // ｝
    {"(", "(", 0, kAsciiParen},
    {")", ")", F::kCloser, -kAsciiParen},
    {"[", "[", 0, kAsciiSquare},
    {"]", "]", F::kCloser, -kAsciiSquare},
    {"{", "{", 0, 16},
    {"}", "}", 0, -16},  // a closer of its pair, but not one that the closers option moves
    // The ASCII '"' opens kAsciiQuote; the reader decides where it closes.
    {"\"", "\"", F::kCloser, kAsciiQuote},
    // A closer of no pair: an ASCII '\'' is an apostrophe too often.
    {"'", "'", F::kCloser, 0},
    {"\xE3\x80\x80", "\xA1\xA1", F::kWideBlank, 0},  // the ideographic space
    {":", ":", F::kColon, 0},
    {"\xEF\xBC\x9A", "\xA3\xBA", F::kColon, 0},  // ：
};

RowTables BuildRowTables() {
    RowTables rows;
    memset(&rows, -1, sizeof rows);
    // GBK: A1 A3 A8 A9; UTF-8: E2 80, E2 81, E3 80, EF B9, EF BC, EF BD.
    rows.anGbk[0xA1] = 0;
    rows.anGbk[0xA3] = 1;
    rows.anGbk[0xA8] = 2;
    rows.anGbk[0xA9] = 3;
    rows.anUtf8Lead[0xE2] = 0;
    rows.anUtf8Lead[0xE3] = 1;
    rows.anUtf8Lead[0xEF] = 2;
    rows.anUtf8[0][0x80] = 0;
    rows.anUtf8[0][0x81] = 1;
    rows.anUtf8[1][0x80] = 2;
    rows.anUtf8[2][0xB9] = 3;
    rows.anUtf8[2][0xBC] = 4;
    rows.anUtf8[2][0xBD] = 5;
    return rows;
}

// Sets the flags and the pair kind of the character s of one encoding.
void Enter(CharTables& tables, const char* s, int nEncode, uint8_t nFlags, int8_t nPair) {
    size_t nLen = strlen(s);
    unsigned char c = static_cast<unsigned char>(s[0]);
    if (nLen == 1) {
        tables.anAsciiFlags[c] |= nFlags;
        if (nPair) tables.anAsciiPair[c] = nPair;
        return;
    }
    int nRow = WideRow(s, s + nLen, nEncode, nLen);
    unsigned char cLast = static_cast<unsigned char>(s[nLen - 1]);
    tables.anFlags[nEncode == 1][nRow][cLast] |= nFlags;
    if (nPair) tables.anPair[nEncode == 1][nRow][cLast] = nPair;
}

// Whether a character of the table may change what an end mark in front of
// it does (CharTables::kAfterMark).
bool FollowsAMark(const PunctuationEntry& entry) {
    return (entry.nFlags & (F::kEndMark | F::kCloser | F::kWideBlank)) || entry.nPair < 0 ||
           entry.nPair == kAsciiSquare || entry.nPair == kWideSquare;
}

CharTables BuildCharTables() {
    CharTables tables;
    memset(&tables, 0, sizeof tables);
    for (const PunctuationEntry& entry : kPunctuation) {
        uint8_t nFlags = entry.nFlags | (FollowsAMark(entry) ? F::kAfterMark : 0);
        Enter(tables, entry.sUtf8, 1, nFlags, entry.nPair);
        if (entry.sGbk) Enter(tables, entry.sGbk, 0, nFlags, entry.nPair);
    }
    for (char c : {' ', '\t'}) tables.anAsciiFlags[static_cast<unsigned char>(c)] |= F::kAfterMark;
    return tables;
}

}  // namespace

const RowTables kRowTables = BuildRowTables();
const CharTables kCharTables = BuildCharTables();

bool IsQuoteKind(int nKind) { return (nKind >= 1 && nKind <= 5) || nKind == kAsciiQuote; }

const PunctuationEntry* PunctuationTable(size_t& nCount) {
    nCount = std::size(kPunctuation);
    return kPunctuation;
}

bool IsApostrophe(const char* pFloor, const char* p, size_t nLen, const char* pEnd, int nEncode) {
    if (p - pFloor < 1 || pEnd - p <= static_cast<ptrdiff_t>(nLen)) return false;
    if (!IsLatin(p[-1]) || !IsLatin(p[nLen])) return false;
    return nEncode == 1 || p - pFloor < 2 || static_cast<unsigned char>(p[-2]) < 0x80;
}

}  // namespace varnel_host
