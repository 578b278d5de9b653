/*
 * Holds abbreviations and their kinds in an open-addressing hash table, filled from the
 * compiled-in list and from users' files. ParseLine checks one line of a list. ReadLines feeds a
 * file to it line by line and collects the words, so Load adds none unless every line parses and
 * the read succeeds. Add keeps the table at most half full and inserts through Slot's linear
 * probing. It also sets a bit in m_anLengths for the word's first byte and length, so Find and
 * Look turn most words away without hashing.
 */
#include "Abbreviations.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace varnel_host {

namespace {

// The built-in list, Src/Host/data/abbreviations.txt.
constexpr char kBuiltInList[] =
#include "abbreviations.inc"
    ;

// Add sets bit 1 << size in a uint32_t, so 31 is the longest length whose bit fits.
constexpr size_t kMaxWord = 31;

// A bad line is shown up to this many bytes in a message.
constexpr size_t kShownBytes = 60;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Letters with single periods between them.
bool IsWord(std::string_view s) {
    if (s.empty() || s.size() > kMaxWord || !IsLetter(s.front()) || !IsLetter(s.back()))
        return false;
    // Since the back is a letter, a '.' is never last, so s[i + 1] stays inside s. "e..g" fails
    // because the first '.' is followed by another '.'.
    for (size_t i = 0; i < s.size(); ++i)
        if (!IsLetter(s[i]) && !(s[i] == '.' && IsLetter(s[i + 1]))) return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// The line as a message shows it: its first kShownBytes bytes, control bytes
// and bytes of 0x80 and above escaped, "..." where it was cut.
std::string Shown(std::string_view sLine, bool bCut) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string s;
    for (char c : sLine.substr(0, kShownBytes)) {
        unsigned char u = static_cast<unsigned char>(c);
        // A backslash is escaped too, as \x5C, so a line holding the text "\x41" cannot be read as
        // an escape.
        if (u >= 0x20 && u < 0x7F && c != '\\') {
            s += c;
        } else {
            s += "\\x";
            s += kHex[u >> 4];
            s += kHex[u & 15];
        }
    }
    if (bCut || sLine.size() > kShownBytes) s += "...";
    return s;
}

struct Word {
    std::string sWord;  // without its final '.'
    Abbreviations::Kind kind = Abbreviations::kNone;
};

// A line of a list: a word, alone or followed by a tab and its kind. word.kind
// stays kNone for a blank line or a comment; false, with sError set, when
// the line is at fault. bCut: the line was longer than what is given.
bool ParseLine(std::string_view sLine, bool bCut, Word& word, std::string& sError) {
    word = Word();
    std::string_view sTrimmed = Trim(sLine);
    if (sTrimmed.empty() || sTrimmed.front() == '#') return true;
    // A word without a tab is may-end: "etc." gives "etc"/kMayEnd, and "Dr\ttitle" gives
    // "Dr"/kTitle.
    std::string_view sWord = sTrimmed, sKind = "may-end";
    if (size_t nTab = sTrimmed.find('\t'); nTab != std::string_view::npos) {
        sWord = Trim(sTrimmed.substr(0, nTab));
        sKind = Trim(sTrimmed.substr(nTab + 1));
    }
    if (!sWord.empty() && sWord.back() == '.') sWord.remove_suffix(1);
    word.kind = Abbreviations::KindNamed(sKind);
    // A cut line is refused even when its first kMaxLine bytes would parse.
    if (!bCut && IsWord(sWord) && word.kind != Abbreviations::kNone) {
        word.sWord = sWord;
        return true;
    }
    sError = "\"" + Shown(sLine, bCut) +
             "\" is no abbreviation: letters with single periods between them, up to 31 "
             "bytes, one a line (like Dr. or e.g.), alone or followed by a tab and its kind, "
             "title or may-end";
    return false;
}

// The longest line kept whole; a longer one is no abbreviation.
constexpr size_t kMaxLine = 256;

bool ReadLines(FILE* fp, std::vector<Word>& vWords, std::string& sError) {
    std::string sLine;
    bool bCut = false;
    size_t nLine = 1;
    // On success, clears the line and moves on to the next line number; on failure, puts the line
    // number in front of ParseLine's message.
    auto endLine = [&] {
        Word word;
        if (!ParseLine(sLine, bCut, word, sError)) {
            sError = std::to_string(nLine) + ": " + sError;
            return false;
        }
        if (word.kind != Abbreviations::kNone) vWords.push_back(word);
        sLine.clear();
        bCut = false;
        ++nLine;
        return true;
    };
    // Bytes past kMaxLine are dropped but remembered in bCut, so an overlong line is still refused
    // as a whole.
    for (int c; (c = fgetc(fp)) != EOF;) {
        if (c == 0) {
            sError = std::to_string(nLine) + ": a NUL byte";
            return false;
        }
        if (c == '\n') {
            if (!endLine()) return false;
        } else if (sLine.size() < kMaxLine) {
            sLine += static_cast<char>(c);
        } else {
            bCut = true;
        }
    }
    // A last line without a line feed is parsed too; an empty one is a blank line and passes.
    return endLine();
}

}  // namespace

std::vector<std::string_view> WordListLines(std::string_view sList) {
    std::vector<std::string_view> vLines;
    while (!sList.empty()) {
        size_t nEnd = sList.find('\n');
        std::string_view sLine = sList.substr(0, nEnd);
        // With no line feed left, the rest of the list is the last line.
        sList.remove_prefix(nEnd == std::string_view::npos ? sList.size() : nEnd + 1);
        if (!sLine.empty() && sLine[0] != '#') vLines.push_back(sLine);
    }
    return vLines;
}

Abbreviations::Abbreviations() {
    for (std::string_view sLine : WordListLines(kBuiltInList)) {
        Word word;
        std::string sError;
        // A built-in line that does not parse is left out silently.
        if (ParseLine(sLine, false, word, sError)) Add(word.sWord, word.kind);
    }
}

const Abbreviations::Entry& Abbreviations::Slot(const char* p, size_t nLen) const {
    uint32_t nHash = 2166136261u;  // FNV-1a
    for (size_t i = 0; i < nLen; ++i)
        nHash = (nHash ^ static_cast<unsigned char>(p[i])) * 16777619u;
    // The size is a power of two (64, then doubled), so the mask works. The table is never full,
    // so the probe always ends, at the word or at a free slot. Callers reach here only after Add
    // has made the table.
    size_t nMask = m_entries.size() - 1;
    for (size_t i = nHash & nMask;; i = (i + 1) & nMask) {
        const Entry& entry = m_entries[i];
        if (entry.sWord.empty() ||
            (entry.sWord.size() == nLen && memcmp(entry.sWord.data(), p, nLen) == 0))
            return entry;
    }
}

void Abbreviations::Add(const std::string& sWord, Kind kind) {
    // E.g. with 64 slots, adding the 33rd word gives 66 > 64 and grows the table to 128. The first
    // Add grows it from 0 to 64.
    if (2 * (m_nWords + 1) > m_entries.size()) {
        std::vector<Entry> vOld(std::max<size_t>(64, 2 * m_entries.size()));
        vOld.swap(m_entries);
        for (Entry& entry : vOld)
            if (!entry.sWord.empty())
                const_cast<Entry&>(Slot(entry.sWord.data(), entry.sWord.size())) = std::move(entry);
    }
    Entry& slot = const_cast<Entry&>(Slot(sWord.data(), sWord.size()));
    // The built-in words come first, so a user's file cannot change their kinds.
    if (!slot.sWord.empty()) return;  // a word listed already keeps its kind
    slot = {sWord, kind};
    ++m_nWords;
    // sWord[0] is a letter, so the index stays below 128.
    m_anLengths[static_cast<unsigned char>(sWord[0])] |= uint32_t(1) << sWord.size();
}

bool Abbreviations::Load(const char* sPath, std::string& sError) {
    FILE* fp = fopen(sPath, "rb");
    if (!fp) {
        sError = std::string(sPath) + ": " + strerror(errno);
        return false;
    }
    std::vector<Word> vWords;
    bool bOk = ReadLines(fp, vWords, sError);
    // A read error that ended fgetc early is reported with the file's name, not as a line fault.
    if (bOk && ferror(fp)) sError = std::string(sPath) + ": " + strerror(errno);
    if (!bOk) sError = std::string(sPath) + ":" + sError;  // the line number follows
    bOk = bOk && !ferror(fp);
    fclose(fp);
    if (!bOk) return false;
    // Only reached when every line parsed and the read succeeded, so a failing file adds nothing.
    for (const Word& word : vWords) Add(word.sWord, word.kind);
    return true;
}

Abbreviations::Kind Abbreviations::KindNamed(std::string_view sName) {
    if (sName == "title") return kTitle;
    if (sName == "may-end") return kMayEnd;
    return kNone;
}

bool Abbreviations::AddWord(std::string_view sWord, Kind kind) {
    if (!sWord.empty() && sWord.back() == '.') sWord.remove_suffix(1);
    if (kind == kNone || !IsWord(sWord)) return false;
    Add(std::string(sWord), kind);
    return true;
}

Abbreviations::Kind Abbreviations::Look(const char* p, size_t nLen) const {
    // p[0] must be a letter so that the index into m_anLengths stays below 128.
    if (nLen == 0 || nLen > kMaxWord || !IsLetter(p[0])) return kNone;
    if (m_anLengths[static_cast<unsigned char>(p[0])] >> nLen & 1) {
        const Entry& entry = Slot(p, nLen);
        if (!entry.sWord.empty()) return entry.kind;
    }
    // A word listed all in small letters is found capitalised too.
    char cSmall = static_cast<char>(p[0] | 0x20);
    if (cSmall == p[0] || !(m_anLengths[static_cast<unsigned char>(cSmall)] >> nLen & 1))
        return kNone;
    char sSmall[kMaxWord];
    memcpy(sSmall, p, nLen);
    sSmall[0] = cSmall;
    const Entry& entry = Slot(sSmall, nLen);
    // A free slot has an empty word and kind kNone. A listed word with a capital past its first
    // byte, such as "e.G", is not found as "E.G".
    for (char c : entry.sWord)
        if (c >= 'A' && c <= 'Z') return kNone;
    return entry.kind;
}

const Abbreviations& Abbreviations::BuiltIn() {
    // Built once, on the first call, and shared by every caller after that.
    static const Abbreviations builtIn;
    return builtIn;
}

}  // namespace varnel_host
