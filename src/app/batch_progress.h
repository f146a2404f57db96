#pragma once
// The progress of a batch on stderr: on a terminal, one line redrawn in
// place (a bar, done/total, rosters per second, time left); elsewhere only
// the messages. Messages and the bar never mix on a line.

#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>

namespace kelvaron::app {

// The bar's line for `done` of `total` rosters after `elapsedSeconds`:
//   "[#########---------------]  37/100  41.2 rosters/s  1.5 s left"
// and, once all are done, "... done in 2.4 s" in place of the time left.
std::string progressLine(std::size_t done, std::size_t total, double elapsedSeconds);

class BatchProgress {
  public:
    // `drawBar`: redraw the bar on `out` (a terminal); otherwise print the
    // messages only.
    BatchProgress(std::FILE* out, std::size_t total, bool drawBar);

    // Prints one message on a line of its own, above the bar. Any thread.
    void message(const QString& text);
    // One more roster is done, written or failed. Any thread.
    void rosterDone();
    // No more rosters will be done (all are, or the run was stopped). Any thread.
    void finish();
    // Redraws the bar (a few times a second) until finish(), then draws it
    // once more and ends its line. The thread that made this.
    void waitUntilFinished();

  private:
    using Clock = std::chrono::steady_clock;
    void drawLocked();

    std::FILE* out_;
    const std::size_t total_;
    const bool drawBar_;
    const Clock::time_point start_ = Clock::now();
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t done_ = 0;
    bool finished_ = false;
};

}  // namespace kelvaron::app
