// varnel-split: prints the sentences of text files, one per line.
#include <cstdio>

#include "Input.h"
#include "Jobs.h"
#include "Lines.h"
#include "Options.h"
#include "Progress.h"
#include "Report.h"
#include "Splitting.h"

namespace {

// The options for each encoding the run may meet: 0, or the exit status
// once told why they could not be made (2 for a bad file of abbreviations).
int MakeRunOptions(const Options& options, RunOptions& runOptions) {
    using varnel_host::Encoding;
    for (Encoding encoding : {Encoding::kUtf8, Encoding::kGbk}) {
        if (options.encoding != Encoding::kAuto &&
            SpansEncoding(options.encoding) != SpansEncoding(encoding))
            continue;
        std::string sError;
        VNS_Status status =
            runOptions.Add(SpansEncoding(encoding), options.nFlags, options.sAbbreviations, sError);
        if (status == VNS_OK) continue;
        fprintf(stderr, "varnel-split: %s\n", sError.c_str());
        return status == VNS_ERROR_FILE ? 2 : 1;
    }
    return 0;
}

// Splits every file; the run's exit status but for a failed write.
int SplitAll(const Options& options, FileSplitter& splitter, JobQueue& queue) {
    int nStatus = 0;
    for (size_t nFile = 0; nFile < options.vsFiles.size(); ++nFile) {
        Outcome outcome = splitter.Split(nFile);
        if (outcome == Outcome::kSplit) continue;
        nStatus = 1;
        if (outcome == Outcome::kFailed) return nStatus;
    }
    return queue.Finish() ? nStatus : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int nStatus = 0;
    if (!ParseOptions(argc, argv, options, nStatus)) return nStatus;
    RunOptions runOptions;
    nStatus = MakeRunOptions(options, runOptions);
    if (nStatus != 0) return nStatus;

    Progress progress(options.nProgress != 0);
    Report report(options.vsFiles, progress);
    Output output;
    OutputLines lines(options.format, output);
    JobQueue queue(options.nJobs, options.nBlock, runOptions, options.format, output, report,
                   lines);
    if (!queue.Ready()) return 1;
    FileSplitter splitter(options, runOptions, queue, lines, progress, report);
    nStatus = SplitAll(options, splitter, queue);
    if (output.Error() == 0) {
        progress.End(nStatus == 0);
        return nStatus;
    }
    progress.End(false);
    report.CannotWrite(output.Error());
    return 1;
}
