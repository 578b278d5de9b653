// What varnel-split tells about its inputs on standard error, each message a
// line of its own, the progress bar cleared first.
#ifndef VARNEL_SPLIT_REPORT_H
#define VARNEL_SPLIT_REPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Progress.h"

class Report {
  public:
    Report(const std::vector<std::string>& vsFiles, Progress& progress);

    void CannotOpen(size_t nFile, int nError);
    void CannotRead(size_t nFile, int nError);
    void NoMemory(size_t nFile);
    void CannotWrite(int nError);

    // Once a file: where its first byte that is not well-formed UTF-8 lies.
    void BadUtf8(size_t nFile, uint64_t nOffset);
    // Whether a file has been told of already, so that no more need be looked for.
    bool ToldBadUtf8(size_t nFile) const { return m_nToldBadUtf8 == nFile; }

  private:
    // "'notes.txt'", or "standard input" for "-".
    std::string Shown(size_t nFile) const;
    void Say(const std::string& sMessage);

    const std::vector<std::string>& m_vsFiles;
    Progress& m_progress;
    size_t m_nToldBadUtf8 = static_cast<size_t>(-1);  // files are split one after another
};

#endif
