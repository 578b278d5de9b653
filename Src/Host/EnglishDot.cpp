#include "EnglishDot.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "Punctuation.h"

namespace varnel_host {

namespace {

// Capitalised words that begin a sentence far more often than a name does,
// Src/Host/data/sentence-starters.txt: after U.S. or etc. they show that a
// new sentence starts.
constexpr char kSentenceStarters[] =
#include "sentence-starters.inc"
    ;

bool IsSentenceStarter(const char* p, size_t nLen) {
    static const std::vector<std::string_view> kWords = WordListLines(kSentenceStarters);
    for (std::string_view s : kWords)
        if (s == std::string_view(p, nLen)) return true;
    return false;
}

// The Latin letters at p, up to kMaxNextWord + 1 of them.
size_t WordLength(const char* p, size_t nLeft) {
    size_t n = 0;
    while (n < nLeft && n <= kMaxNextWord && IsLatin(p[n])) ++n;
    return n;
}

// A new sentence clearly starts at nNext: a word that begins sentences, or a
// character of another script or a curly quote.
bool ClearlyStarts(const DotContext& dot) {
    const char* q = dot.p + dot.nNext;
    if (static_cast<unsigned char>(*q) >= 0x80) return true;
    size_t nLen = WordLength(q, dot.nEnd - dot.nNext);
    return nLen <= kMaxNextWord && IsSentenceStarter(q, nLen);
}

// A capitalised word that is not one of the sentence starters: a name.
bool NameFollows(const DotContext& dot) {
    return IsCapitalLatin(dot.p[dot.nNext]) && !ClearlyStarts(dot);
}

// U.S, E.U, Ph.D: pieces of one or two letters with single periods between,
// the first a capital. (i.v and a.m close their sentence more often than not.)
bool IsMultiPeriod(const char* p, size_t nLen) {
    if (!IsCapitalLatin(p[0])) return false;
    size_t nPiece = 0, nPieces = 1;
    for (size_t i = 0; i < nLen; ++i) {
        if (p[i] != '.') {
            if (++nPiece > 2) return false;
            continue;
        }
        if (nPiece == 0) return false;
        nPiece = 0;
        ++nPieces;
    }
    return nPieces > 1 && nPiece > 0;
}

bool IsRoman(const char* p, size_t nLen) {
    static constexpr std::string_view kRoman[] = {"i",    "ii", "iii", "iv",   "v",  "vi",  "vii",
                                                  "viii", "ix", "x",   "I",    "II", "III", "IV",
                                                  "V",    "VI", "VII", "VIII", "IX", "X"};
    if (nLen > 4) return false;
    // Most words hold a letter that no numeral has.
    for (size_t i = 0; i < nLen; ++i) {
        char c = static_cast<char>(p[i] | 0x20);
        if (c != 'i' && c != 'v' && c != 'x') return false;
    }
    // Most words are told apart by length and first letter, without a call
    // to compare the rest.
    for (std::string_view s : kRoman)
        if (s.size() == nLen && s[0] == p[0] && s == std::string_view(p, nLen)) return true;
    return false;
}

// The number of a list item: 1 to 3 digits or one small letter.
bool IsItemNumber(const char* p, size_t nLen) {
    if (nLen == 1 && IsSmallLatin(p[0])) return true;
    if (nLen == 0 || nLen > 3) return false;
    for (size_t i = 0; i < nLen; ++i)
        if (!IsDigit(p[i])) return false;
    return true;
}

// "1." "a." "B." "iv." alone at the head of a sentence number what follows.
bool IsListMarker(const char* p, size_t nLen) {
    return IsItemNumber(p, nLen) || (nLen == 1 && IsCapitalLatin(p[0])) || IsRoman(p, nLen);
}

// The last dot of ". . ." marks words left out inside a sentence; a fourth
// dot, ". . . .", closes the sentence as well.
bool EndsSpacedEllipsis(const char* p, size_t nFloor, size_t nDot) {
    auto dotAt = [&](size_t nBack) {
        return nDot >= nFloor + nBack + 1 && p[nDot - nBack] == ' ' && p[nDot - nBack - 1] == '.';
    };
    return dotAt(1) && dotAt(3) && !dotAt(5);
}

// The length of the bullet at p[nPos..nEnd), or 0: '-', '*', and • and · of
// the encoding.
size_t BulletLength(const char* p, size_t nPos, size_t nEnd, int nEncode) {
    if (nPos >= nEnd) return 0;
    unsigned char c = static_cast<unsigned char>(p[nPos]);
    if (c == '-' || c == '*') return 1;
    // • E2 80 A2 and · C2 B7 in UTF-8, · A1 A4 in GBK.
    auto bullet = [&](const char* s, size_t nLen) {
        return nEnd - nPos >= nLen && memcmp(p + nPos, s, nLen) == 0 ? nLen : 0;
    };
    if (nEncode != 1) return c == 0xA1 ? bullet("\xA1\xA4", 2) : 0;
    if (c == 0xE2) return bullet("\xE2\x80\xA2", 3);
    return c == 0xC2 ? bullet("\xC2\xB7", 2) : 0;
}

}  // namespace

ListMarker ParseListMarker(const char* p, size_t nPos, size_t nEnd) {
    ListMarker marker = {0, 0, 0};
    size_t i = nPos;
    while (i < nEnd && i - nPos < 3 && IsDigit(p[i])) {
        marker.nValue = 10 * marker.nValue + static_cast<unsigned>(p[i] - '0');
        ++i;
    }
    if (i == nPos && i < nEnd && IsSmallLatin(p[i])) {
        marker.nValue = static_cast<unsigned>(p[i] - 'a' + 1);
        marker.nStyle = 4;
        ++i;
    }
    if (!IsItemNumber(p + nPos, i - nPos)) return {0, 0, 0};
    if (i < nEnd && p[i] == '.') {
        marker.nStyle |= 1;
        ++i;
    }
    if (i < nEnd && p[i] == ')') {
        marker.nStyle |= 2;
        ++i;
    }
    if ((marker.nStyle & 3) == 0 || i >= nEnd || !IsBlank(p[i])) return {0, 0, 0};
    marker.nLen = i + 1 - nPos;
    return marker;
}

size_t ListMarkerLength(const char* p, size_t nPos, size_t nEnd) {
    return ParseListMarker(p, nPos, nEnd).nLen;
}

size_t LineItemMarkerLength(const char* p, size_t nPos, size_t nEnd, int nEncode) {
    if (nPos >= nEnd) return 0;
    unsigned char c = static_cast<unsigned char>(p[nPos]);
    size_t i = nPos;
    if (c >= 0x80 || c == '-' || c == '*') {
        i += BulletLength(p, nPos, nEnd, nEncode);
        if (i == nPos) return 0;  // a wide character that is no bullet
    } else {
        while (i < nEnd && i - nPos < 3 && IsDigit(p[i])) ++i;
        bool bLetter = i == nPos && i < nEnd && IsLatin(p[i]);
        if (bLetter) ++i;
        if (i == nPos || i >= nEnd || (p[i] != ')' && (bLetter || p[i] != '.'))) return 0;
        ++i;
    }
    return i < nEnd && IsBlank(p[i]) ? i + 1 - nPos : 0;
}

bool DotEndsSentence(const DotContext& dot, const Abbreviations& abbreviations) {
    const char* p = dot.p;
    // A list marker has at most four letters.
    size_t nHead = dot.nDot - dot.nSentence;
    if (nHead <= 4 && IsListMarker(p + dot.nSentence, nHead)) return false;
    if (EndsSpacedEllipsis(p, dot.nFloor, dot.nDot)) return false;
    // A number after a sign shortened by a '.': N°. 3, §. 5 (No. 5 and p. 55
    // are in the list; after a plain word or a number it starts a sentence).
    if (IsDigit(p[dot.nNext])) {
        char cBefore = dot.nDot > dot.nFloor      ? p[dot.nDot - 1]
                       : dot.nDot > dot.nSentence ? '\x80'  // a wider character
                                                  : ' ';
        if (!IsLatin(cBefore) && !IsDigit(cBefore) && !IsSpace(cBefore)) return false;
    }
    size_t nWord = dot.nDot;
    bool bPeriods = false;  // inside the word
    for (; nWord > dot.nFloor; --nWord) {
        char c = p[nWord - 1];
        if (c == '.') {
            bPeriods = true;
        } else if (!IsLatin(c)) {
            break;
        }
    }
    const char* pWord = p + nWord;
    size_t nLen = dot.nDot - nWord;
    // An ellipsis, or a '.' behind no word.
    if (nLen == 0 || pWord[nLen - 1] == '.' || pWord[0] == '.') return true;
    switch (abbreviations.Find(pWord, nLen)) {
        case Abbreviations::kTitle:
            return false;
        case Abbreviations::kMayEnd:
            return ClearlyStarts(dot);
        case Abbreviations::kNone:
            break;
    }
    if (bPeriods && IsMultiPeriod(pWord, nLen)) return ClearlyStarts(dot);
    if (nLen == 1 && IsCapitalLatin(pWord[0])) return !NameFollows(dot);
    return true;
}

}  // namespace varnel_host
