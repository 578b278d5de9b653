/*
 * Turns failures met while splitting, and one warning about malformed UTF-8, into lines on
 * standard error, naming each file by its index in the run's file list. Every message passes
 * through Say, which clears the progress bar first so the line is not drawn over it. BadUtf8
 * remembers only the last file it warned about, which is enough because files are split one after
 * another.
 */
#include "Report.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

Report::Report(const std::vector<std::string>& vsFiles, Progress& progress)
    : m_vsFiles(vsFiles), m_progress(progress) {}

std::string Report::Shown(size_t nFile) const {
    const std::string& sName = m_vsFiles[nFile];
    return sName == "-" ? "standard input" : "'" + sName + "'";
}

void Report::Say(const std::string& sMessage) {
    m_progress.Clear();
    fprintf(stderr, "varnel-split: %s\n", sMessage.c_str());
}

void Report::CannotOpen(size_t nFile, int nError) {
    Say("cannot open " + Shown(nFile) + ": " + strerror(nError));
}

void Report::CannotRead(size_t nFile, int nError) {
    Say("cannot read " + Shown(nFile) + ": " + strerror(nError));
}

void Report::NoMemory(size_t nFile) { Say("not enough memory to split " + Shown(nFile)); }

void Report::CannotWrite(int nError) {
    Say(std::string("cannot write the output: ") + strerror(nError));
}

void Report::BadUtf8(size_t nFile, uint64_t nOffset) {
    if (ToldBadUtf8(nFile)) return;
    m_nToldBadUtf8 = nFile;
    char sOffset[24];
    // PRIu64 prints the 64-bit offset on any platform; 24 bytes hold its 20 digits at most and the
    // terminator.
    snprintf(sOffset, sizeof sOffset, "%" PRIu64, nOffset);
    Say("warning: " + Shown(nFile) + " is not well-formed UTF-8 (the first bad byte is at offset " +
        sOffset + "); if it is GBK, use -e gbk");
}
