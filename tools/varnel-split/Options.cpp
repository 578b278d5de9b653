/*
 * Turns varnel-split's arguments into an Options value, or ends the run with an exit status.
 * ParseOptions walks argv once, sending each argument to the file list or to ParseOption.
 * ParseOption tries the flags without a value first, then each entry of the kValued table, whose
 * setter checks the value and stores it. Every refusal goes through BadUse, which prints one
 * message and sets status 2. Once the loop ends, defaults that depend on more than one option are
 * settled: standard input as the only file, line joining, and whether the progress bar is drawn.
 */
#include "Options.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "VarnelSpans.h"
#include "VarnelVersion.h"

namespace {

// Printed whole by --help through Answer; it is one string, so it is written by a single fputs.
const char kUsage[] =
    "Usage: varnel-split [OPTION]... [FILE]...\n"
    "Split the text of each FILE (standard input when there is none, or for \"-\")\n"
    "into sentences and print one sentence per line, in input order. A sentence\n"
    "that ends in its own line break keeps a single one. A NUL byte ends a text:\n"
    "what follows it is split as a text of its own.\n"
    "\n"
    "  -e, --encoding ENC       encoding of the input: utf-8 (default), gbk,\n"
    "                           gb18030 (split as GBK) or auto (UTF-8 when the\n"
    "                           first 64 KiB of an input are well-formed UTF-8,\n"
    "                           else GBK); any case, and aliases such as utf8, u8,\n"
    "                           cp936, 936\n"
    "  -z, --null               end each sentence with a NUL byte instead of a line\n"
    "                           feed, and keep its own line breaks\n"
    "      --offsets            print each sentence after its byte offsets in its\n"
    "                           file, START<TAB>END<TAB> (END exclusive and after\n"
    "                           the sentence's own line break)\n"
    "      --attach-closers     keep closing quotes and brackets that follow an end\n"
    "                           mark with the sentence they close\n"
    "      --reader             cut where a reader would: runs of end marks,\n"
    "                           quotations, brackets, abbreviations and initials\n"
    "                           stay together (builds on --attach-closers)\n"
    "      --wrapped            read hard-wrapped text (implies --reader): a single\n"
    "                           line break inside a paragraph is a blank, a blank\n"
    "                           line ends a sentence; a line prints each line\n"
    "                           break inside a sentence as one space, or none\n"
    "                           between two CJK characters\n"
    "      --abbreviations FILE  more words for the reader mode, one a line: a word\n"
    "                           ('Dr', 'approx.', 'Ph.D.') alone, or WORD<TAB>KIND\n"
    "                           with KIND 'title' (a '.' after it ends no\n"
    "                           sentence) or 'may-end' (the default: a '.' after\n"
    "                           it ends one only where a new one clearly starts);\n"
    "                           '#' starts a comment line (implies --reader)\n"
    "  -j, --jobs N             split with N worker threads, 1 to 64 (default 1);\n"
    "                           the output is the same for every N\n"
    "  -b, --block-size SIZE    read and split the input at most SIZE bytes at a\n"
    "                           time (default 1M; suffixes K, M, G; 1K to 1G)\n"
    "      --progress           draw a progress bar on standard error once a run\n"
    "                           has taken half a second\n"
    "      --no-progress        draw none; by default the bar is drawn when\n"
    "                           standard error is a terminal and standard output\n"
    "                           is not\n"
    "  -h, --help               print this help and exit\n"
    "      --version            print the version and exit\n"
    "\n"
    "In UTF-8, given or found, a byte-order mark at the start of an input is not\n"
    "printed (the offsets count it), and an input that is not well-formed UTF-8\n"
    "gets a warning on standard error with the offset of its first bad byte.\n"
    "\n"
    "Input is printed as it arrives, as far as a safe cut: after a NUL, after a\n"
    "line feed that ends a sentence (with --wrapped, one that ends a blank line),\n"
    "without --attach-closers, --reader and --wrapped after any end mark but '.',\n"
    "or, in a stretch longer than SIZE without one, between two sentences; the\n"
    "output is flushed whenever the input would block. So any input is split in\n"
    "linear time, and buffers take about SIZE with one job and 6 * SIZE a worker\n"
    "with more, and on text of one-byte sentences up to 1 MB a splitter, 6 MB\n"
    "with those options. Only a stretch without a cut longer than SIZE takes\n"
    "more: 2 to 4 times its length. The reader mode adds some 40 KB to it at\n"
    "most: a run of end marks ends after 2 KB, a sentence that it joins from\n"
    "shorter ones at the next end mark or line break after 32 KB, and it reads\n"
    "4 KB ahead.\n"
    "\n"
    "Exit status: 0 when every file was split; 1 when a file could not be read,\n"
    "memory ran out (one message names the file) or the output could not be\n"
    "written; 2 for a bad option.\n";

// The smallest block size ParseSize accepts; anything smaller is refused.
const size_t kKB = size_t(1) << 10;
// The upper bound SetJobs checks; its message spells out the same 64.
const int kMaxJobs = 64;

// One line naming the problem, one pointing to the help.
bool BadUse(const std::string& sProblem, int& nStatus) {
    fprintf(stderr, "varnel-split: %s\nTry 'varnel-split --help' for more information.\n",
            sProblem.c_str());
    // 2 is the exit status for a bad option, and returning false ends the parsing at once.
    nStatus = 2;
    return false;
}

bool BadValue(const char* sWhat, const std::string& sValue, int& nStatus) {
    return BadUse(std::string(sWhat) + " '" + sValue + "'", nStatus);
}

// The answer to --help or --version: the status is 1 when it could not be
// written.
void Answer(const std::string& sAnswer, int& nStatus) {
    // Set to 0 first, so only a failed write turns it into 1. The fflush makes a buffered write
    // fail here, where it can still be reported.
    nStatus = 0;
    if (fputs(sAnswer.c_str(), stdout) >= 0 && fflush(stdout) == 0) return;
    fprintf(stderr, "varnel-split: cannot write the output: %s\n",
            strerror(errno != 0 ? errno : EIO));
    nStatus = 1;
}

// "4M", "512K", "1G" or plain bytes; 0 when not a size from 1K to 1G.
size_t ParseSize(const std::string& sSize) {
    char* pEnd = nullptr;
    errno = 0;
    unsigned long long n = strtoull(sSize.c_str(), &pEnd, 10);
    // strtoull accepts a leading '-' and negates the result, so "-1" would come out as a huge
    // value; it is refused here. An empty string fails the pEnd test.
    if (errno != 0 || pEnd == sSize.c_str() || sSize[0] == '-') return 0;
    std::string sSuffix = pEnd;
    unsigned nShift = 0;
    if (sSuffix == "K" || sSuffix == "k")
        nShift = 10;
    else if (sSuffix == "M" || sSuffix == "m")
        nShift = 20;
    else if (sSuffix == "G" || sSuffix == "g")
        nShift = 30;
    else if (!sSuffix.empty())
        return 0;
    // Refused before the shift, so that no size wraps round into the range.
    const unsigned long long nMax = 1ULL << 30;
    // Example: "4M" gives n = 4 and shift 20; the limit is 2^30 >> 20 = 1024, so it passes and
    // becomes 4194304. "2G" gives 2 > 1 and is refused. "512" passes this check but fails the 1K
    // minimum below.
    if (n > (nMax >> nShift)) return 0;
    n <<= nShift;
    return n < kKB ? 0 : static_cast<size_t>(n);
}

bool SetEncoding(const std::string& sValue, Options& options, int& nStatus) {
    // On failure the message lists the names EncodingNamesHelp gives, with the same true argument
    // as this lookup.
    if (varnel_host::EncodingFromName(sValue.c_str(), true, options.encoding)) return true;
    return BadUse(
        "unknown encoding '" + sValue + "' (use " + varnel_host::EncodingNamesHelp(true) + ")",
        nStatus);
}

bool SetJobs(const std::string& sValue, Options& options, int& nStatus) {
    char* pEnd = nullptr;
    errno = 0;
    long n = strtol(sValue.c_str(), &pEnd, 10);
    // *pEnd refuses trailing text such as "4x", and errno catches values too large for long. An
    // empty value never gets here, because ParseOption refuses it first.
    if (*pEnd || errno != 0 || n < 1 || n > kMaxJobs)
        return BadValue("the number of jobs must be 1 to 64, not", sValue, nStatus);
    options.nJobs = static_cast<int>(n);
    return true;
}

bool SetBlockSize(const std::string& sValue, Options& options, int& nStatus) {
    options.nBlock = ParseSize(sValue);
    // A refused size leaves nBlock at 0, but the run ends anyway, so that value is never used.
    return options.nBlock ? true
                          : BadValue("the block size must be 1K to 1G, not", sValue, nStatus);
}

// The status is never set, because any file name is accepted here. The int& parameter exists only
// to fit the ValuedOption signature.
bool SetAbbreviations(const std::string& sValue, Options& options, int&) {
    options.sAbbreviations = sValue;
    // Naming a file of abbreviations also turns on the reader mode, as the help text says.
    options.nFlags |= VNS_READER;
    return true;
}

// Options without a value: 1 when set, 0 when argv[i] is none of them, -1
// when the run is over (--help, --version).
int SetFlag(const std::string& sArg, Options& options, int& nStatus) {
    // The answer is printed as soon as the option is seen. Returning -1 stops the parsing, so
    // arguments after it are never checked.
    if (sArg == "-h" || sArg == "--help" || sArg == "--version") {
        Answer(sArg == "--version" ? std::string("varnel-split ") + VARNEL_VERSION + "\n" : kUsage,
               nStatus);
        return -1;
    }
    // The last of --progress and --no-progress wins. Either one replaces the -1 default, so the
    // terminal test at the end is skipped.
    if (sArg == "--progress" || sArg == "--no-progress")
        options.nProgress = sArg == "--progress";
    else if (sArg == "-z" || sArg == "--null")
        options.format.bNull = true;
    else if (sArg == "--offsets")
        options.format.bOffsets = true;
    else if (sArg == "--attach-closers")
        options.nFlags |= VNS_ATTACH_CLOSERS;
    else if (sArg == "--reader")
        options.nFlags |= VNS_READER;
    else if (sArg == "--wrapped")
        options.nFlags |= VNS_READER | VNS_WRAPPED;
    else
        return 0;
    return 1;
}

// One option that takes a value. sShort is empty for an option that has only a long name.
struct ValuedOption {
    const char* sShort;
    const char* sLong;
    bool (*set)(const std::string&, Options&, int&);
};

// MatchValued tries these in order; the first that matches takes the argument.
const ValuedOption kValued[] = {
    {"-e", "--encoding", SetEncoding},
    {"-j", "--jobs", SetJobs},
    {"-b", "--block-size", SetBlockSize},
    {"", "--abbreviations", SetAbbreviations},
};

// Whether argv[i] is the option, given as "-x VALUE", "-xVALUE", "--long
// VALUE" or "--long=VALUE"; its value goes to sValue (empty when missing)
// and i moves past it.
bool MatchValued(int argc, char** argv, int& i, const ValuedOption& option, std::string& sValue) {
    std::string sArg = argv[i], sShort = option.sShort, sLong = option.sLong;
    if (sArg == sLong || (!sShort.empty() && sArg == sShort)) {
        // A value given as the next argument is taken whatever it is, even when it starts with
        // '-'. A missing one comes back empty and is refused by the caller.
        sValue = i + 1 < argc ? argv[++i] : "";
        return true;
    }
    // "--encoding=gbk" gives "gbk", and "--encoding=" gives an empty value. A longer name such as
    // "--encodingX" does not match, because the '=' is part of the comparison.
    if (sArg.compare(0, sLong.size() + 1, sLong + "=") == 0) {
        sValue = sArg.substr(sLong.size() + 1);
        return true;
    }
    // "-j4" gives "4". The size test leaves a bare "-j" to the first form, which asks for the next
    // argument.
    if (!sShort.empty() && sArg.size() > 2 && sArg.compare(0, 2, sShort) == 0) {
        sValue = sArg.substr(2);
        return true;
    }
    return false;
}

// True to go on.
bool ParseOption(int argc, char** argv, int& i, Options& options, int& nStatus) {
    std::string sArg = argv[i];
    int nFlag = SetFlag(sArg, options, nStatus);
    // Negative means --help or --version was answered, so the caller stops with nStatus already
    // set.
    if (nFlag != 0) return nFlag > 0;
    for (const ValuedOption& option : kValued) {
        std::string sValue;
        if (!MatchValued(argc, argv, i, option, sValue)) continue;
        if (sValue.empty())
            return BadUse("option '" + sArg.substr(0, sArg.find('=')) + "' needs a value", nStatus);
        return option.set(sValue, options, nStatus);
    }
    return BadUse("unknown option '" + sArg + "'", nStatus);
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& options, int& nStatus) {
    bool bOptionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        std::string sArg = argv[i];
        // "-", anything not starting with '-', and everything after "--" are file names. An empty
        // argument has '\0' at index 0, so it also becomes a file name.
        if (bOptionsEnd || sArg == "-" || sArg[0] != '-')
            options.vsFiles.push_back(sArg);
        else if (sArg == "--")
            bOptionsEnd = true;
        else if (!ParseOption(argc, argv, i, options, nStatus))
            return false;
    }
    // With no file named, standard input is read.
    if (options.vsFiles.empty()) options.vsFiles.push_back("-");
    // Line breaks are joined only for hard-wrapped text printed one sentence a line. With -z, each
    // sentence keeps its own line breaks.
    options.format.bJoinLines = (options.nFlags & VNS_WRAPPED) && !options.format.bNull;
    // Still -1 only when neither --progress nor --no-progress was given.
    if (options.nProgress < 0) options.nProgress = isatty(STDERR_FILENO) && !isatty(STDOUT_FILENO);
    return true;
}
