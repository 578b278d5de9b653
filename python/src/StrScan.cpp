#include "StrScan.h"

#include <cstdint>
#include <iterator>
#include <memory>

#include "ScanRules.h"

namespace varnel_python {

namespace {

using varnel_host::Encoding;
using varnel_host::Span;
using varnel_host::SpanSink;

// What a unit means to the scan. Plain units, the most by far, are 0.
enum UnitClass : uint8_t { kPlain = 0, kMark, kStop, kNul, kBad };

// The full-width marks as characters, from the library's own UTF-8 bytes.
constexpr char32_t ThreeByteCodePoint(const unsigned char (&b)[3]) {
    return (char32_t(b[0] & 0x0F) << 12) | (char32_t(b[1] & 0x3F) << 6) | char32_t(b[2] & 0x3F);
}

constexpr size_t kWideMarkCount = std::size(varnel::kUtf8Marks);

struct WideMarks {
    char32_t a[kWideMarkCount];
};

constexpr WideMarks MakeWideMarks() {
    WideMarks marks{};
    for (size_t k = 0; k < kWideMarkCount; ++k)
        marks.a[k] = ThreeByteCodePoint(varnel::kUtf8Marks[k]);
    return marks;
}

constexpr bool AllThreeByteSequences() {
    for (const auto& mark : varnel::kUtf8Marks)
        if (varnel::Utf8Length(mark[0]) != 3) return false;
    return true;
}

constexpr bool AllBelow0x80(const unsigned char* p, size_t n) {
    for (size_t k = 0; k < n; ++k)
        if (p[k] >= 0x80) return false;
    return true;
}

inline constexpr WideMarks kWideMarks = MakeWideMarks();

static_assert(AllThreeByteSequences(), "the full-width marks are three-byte UTF-8 sequences");
// GBK's marks are the same characters, two bytes each.
static_assert(std::size(varnel::kGbkMarks) == kWideMarkCount, "one mark list in both encodings");
static_assert(AllBelow0x80(varnel::kSingleByteMarks, sizeof varnel::kSingleByteMarks) &&
                  varnel::kEnglishStop < 0x80 && varnel::kEnglishStopFollower < 0x80,
              "the single-byte marks are characters below U+0080");

// A class for every character of the Basic Multilingual Plane; those above
// it are all plain or all bad.
struct ClassTable {
    uint8_t a[0x10000];
    uint8_t nAbove;
};

// Made once, with the GIL held. GBK's asks Python's codec, which may let
// other threads run meanwhile: it is published only when it is whole.
ClassTable g_utf8Classes;  // UTF-8 and GB18030: every character but the lone surrogates
bool g_bUtf8Ready = false;
const ClassTable* g_pGbkClasses = nullptr;

void SetMarks(ClassTable& table) {
    for (unsigned c = 0; c < 0x80; ++c) {
        table.a[c] = varnel::IsSingleByteMark(static_cast<unsigned char>(c)) ? kMark
                     : c == varnel::kEnglishStop                             ? kStop
                     : c == 0                                                ? kNul
                                                                             : kPlain;
    }
    for (char32_t c : kWideMarks.a) table.a[c] = kMark;
}

void FillUtf8Classes() {
    for (unsigned c = 0xD800; c < 0xE000; ++c) g_utf8Classes.a[c] = kBad;
    g_utf8Classes.nAbove = kPlain;
    SetMarks(g_utf8Classes);
}

// GBK holds ASCII and the characters that Python's codec encodes, each as a
// pair whose first byte is 81-FE. One str of every other character of the
// plane, encoded with errors="replace", says which: a pair for each that GBK
// holds, a '?' for each that it does not.
bool FillGbkClasses(ClassTable& table) {
    constexpr Py_UCS4 kFirst = 0x80, kEnd = 0x10000;
    PyObject* pAll = PyUnicode_New(kEnd - kFirst, kEnd - 1);
    if (!pAll) return false;
    for (Py_UCS4 c = kFirst; c < kEnd; ++c)
        PyUnicode_WRITE(PyUnicode_2BYTE_KIND, PyUnicode_DATA(pAll), c - kFirst, c);
    PyObject* pEncoded = PyUnicode_AsEncodedString(pAll, "gbk", "replace");
    Py_DECREF(pAll);
    if (!pEncoded) return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(PyBytes_AS_STRING(pEncoded));
    size_t n = static_cast<size_t>(PyBytes_GET_SIZE(pEncoded)), j = 0;
    table.nAbove = kBad;
    Py_UCS4 c = kFirst;
    for (; c < kEnd && j < n; ++c) {
        bool bHeld = p[j] >= 0x81;
        table.a[c] = bHeld ? kPlain : kBad;
        j += bHeld ? 2 : 1;
    }
    Py_DECREF(pEncoded);
    if (c != kEnd || j != n) {
        PyErr_SetString(PyExc_SystemError, "varnel: the gbk codec gave neither a pair nor '?'");
        return false;
    }
    SetMarks(table);
    return true;
}

const ClassTable& ClassesOf(Encoding encoding) {
    return encoding == Encoding::kGbk ? *g_pGbkClasses : g_utf8Classes;
}

inline bool IsBlankOrNul(Py_UCS4 c) {
    return c < 0x80 && (c == 0 || varnel::IsBlank(static_cast<unsigned char>(c)));
}

template <class Unit>
inline uint8_t ClassOf(const ClassTable& table, Unit c) {
    if constexpr (sizeof(Unit) == 4) return c < 0x10000 ? table.a[c] : table.nAbove;
    return table.a[c];
}

// Whether every unit of p[nFrom..nTo) is below U+0080.
template <class Unit>
bool AllSingleByte(const Unit* p, size_t nFrom, size_t nTo) {
    Unit nAny = 0;
    for (size_t i = nFrom; i < nTo; ++i) nAny |= p[i];
    return nAny < 0x80;
}

// The library's loop (skip the blanks, scan to the end of the sentence) on
// characters. A '.' ends a sentence only when every character since its
// start is below U+0080, which is asked only at a '.', from where the last
// '.' left off; a NUL ends a text, so a sentence.
template <class Unit>
bool ScanUnits(const Unit* p, size_t nPos, size_t n, const ClassTable& table, SpanSink& out) {
    for (;;) {
        while (nPos < n && IsBlankOrNul(p[nPos])) ++nPos;
        if (nPos == n) return true;
        size_t nStart = nPos, nEnglishTo = nPos;
        bool bEnglish = true;
        for (;;) {
            while (nPos + 4 <= n &&
                   (ClassOf(table, p[nPos]) | ClassOf(table, p[nPos + 1]) |
                    ClassOf(table, p[nPos + 2]) | ClassOf(table, p[nPos + 3])) == 0)
                nPos += 4;
            while (nPos < n && ClassOf(table, p[nPos]) == kPlain) ++nPos;
            if (nPos == n) {
                out.Add(Span{nStart, n});
                return true;
            }
            uint8_t nClass = ClassOf(table, p[nPos]);
            if (nClass == kMark) {
                ++nPos;
                break;
            }
            if (nClass == kNul) break;
            if (nClass == kBad) return false;
            bEnglish = bEnglish && AllSingleByte(p, nEnglishTo, nPos);
            nEnglishTo = nPos;
            ++nPos;
            // Before a NUL the sentence ends there anyway.
            if (bEnglish && (nPos == n || p[nPos] == varnel::kEnglishStopFollower)) break;
        }
        out.Add(Span{nStart, nPos});
    }
}

}  // namespace

bool PrepareStrScan(Encoding encoding) {
    if (encoding == Encoding::kGbk) {
        if (g_pGbkClasses) return true;
        auto pTable = std::make_unique<ClassTable>();
        if (!FillGbkClasses(*pTable)) return false;
        if (!g_pGbkClasses) g_pGbkClasses = pTable.release();
        return true;
    }
    if (!g_bUtf8Ready) {
        FillUtf8Classes();
        g_bUtf8Ready = true;
    }
    return true;
}

bool ScanStr(const void* pData, int nKind, size_t nStart, size_t n, Encoding encoding,
             SpanSink& out) {
    const ClassTable& table = ClassesOf(encoding);
    switch (nKind) {
        case PyUnicode_1BYTE_KIND:
            return ScanUnits(static_cast<const Py_UCS1*>(pData), nStart, n, table, out);
        case PyUnicode_2BYTE_KIND:
            return ScanUnits(static_cast<const Py_UCS2*>(pData), nStart, n, table, out);
        default:
            return ScanUnits(static_cast<const Py_UCS4*>(pData), nStart, n, table, out);
    }
}

}  // namespace varnel_python
