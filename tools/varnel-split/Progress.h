// varnel-split's progress bar on standard error.
#ifndef VARNEL_SPLIT_PROGRESS_H
#define VARNEL_SPLIT_PROGRESS_H

#include <chrono>
#include <cstddef>
#include <string>

// One line for the whole run, drawn once the run has taken half a second:
// the input's name, the share of it read and the time left when its size is
// known, the bytes read and the rate over the last few seconds in MB/s
// (1 MB = 1,000,000 bytes), at most ten times a second, cut to the
// terminal's width as it is at each drawing. A run that drew it ends with a
// summary on that line. While it is drawn, Ctrl-C and the other signals that
// end the program clear the line first. One bar a process.
class Progress {
  public:
    explicit Progress(bool bOn);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // A new input of nTotal bytes, 0 when its size is not known.
    void Start(const std::string& sName, size_t nTotal);
    // Bytes read; draws when a drawing is due.
    void Add(size_t nBytes);
    // Draws when a drawing is due.
    void Tick();
    // How long a wait for input may last before the next drawing is due; -1
    // when no bar is drawn.
    int MillisToNextDrawing() const;
    // Clears the line, so that a message can be printed on it; the bar comes
    // back at the next drawing.
    void Clear();
    // The end of the run: where a bar was drawn, a summary of the run takes
    // its line (bSummary) or the line is cleared.
    void End(bool bSummary);

  private:
    using Clock = std::chrono::steady_clock;
    struct Sample {
        Clock::time_point time;
        size_t nDone;
    };
    static const size_t kSamples = 32;

    bool Due(Clock::time_point now) const;
    void Draw(Clock::time_point now);
    std::string Line(Clock::time_point now, size_t nColumns) const;
    std::string Summary(Clock::time_point now) const;
    double RecentRate(Clock::time_point now) const;
    void Show(const std::string& sLine);

    bool m_bOn;
    bool m_bDrawn = false;  // a bar has been drawn in this run
    std::string m_sName;
    size_t m_nFiles = 0;
    size_t m_nTotal = 0, m_nDone = 0;  // of the input being read
    size_t m_nRunDone = 0;             // of the run
    Clock::time_point m_runStart, m_start, m_lastDraw;
    Sample m_aSamples[kSamples];  // a ring of what was done when, one a drawing
    size_t m_nSamples = 0;
};

#endif
