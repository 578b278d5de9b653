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

// The options for each encoding the run may meet; false, told, when they
// could not be made.
bool MakeRunOptions(const Options& options, RunOptions& runOptions) {
    using varnel_host::Encoding;
    for (Encoding encoding : {Encoding::kUtf8, Encoding::kGbk}) {
        if (options.encoding != Encoding::kAuto &&
            SpansEncoding(options.encoding) != SpansEncoding(encoding))
            continue;
        std::string sError;
        if (!runOptions.Add(SpansEncoding(encoding), options.nFlags, options.sAbbreviations,
                            sError)) {
            fprintf(stderr, "varnel-split: %s\n", sError.c_str());
            return false;
        }
    }
    return true;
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
    if (!MakeRunOptions(options, runOptions)) return 2;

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
