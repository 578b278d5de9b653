// varnel-split's command line.
#ifndef VARNEL_SPLIT_OPTIONS_H
#define VARNEL_SPLIT_OPTIONS_H

#include <cstddef>
#include <string>
#include <vector>

#include "Encoding.h"
#include "Lines.h"

struct Options {
    varnel_host::Encoding encoding = varnel_host::Encoding::kUtf8;  // kAuto: judged per input
    unsigned nFlags = 0;         // VNS_ATTACH_CLOSERS, VNS_READER, VNS_WRAPPED
    std::string sAbbreviations;  // the reader mode's file of abbreviations; empty: none
    LineFormat format;
    int nJobs = 1;
    size_t nBlock = size_t(1) << 20;
    int nProgress = -1;  // -1: when standard error is a terminal and standard output is not
    std::vector<std::string> vsFiles;
};

// Parses argv into options: true to go on; false when the run is over,
// with the exit status in nStatus: --help or --version answered (0, or 1
// when the answer could not be written), or a bad option told (2).
bool ParseOptions(int argc, char** argv, Options& options, int& nStatus);

#endif
