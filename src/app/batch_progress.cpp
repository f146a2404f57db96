/*
 * Shows a batch's progress as one terminal line redrawn in place, with messages printed above it.
 * Worker threads change the shared count and finished flag under one mutex and wake the condition
 * variable. The constructing thread waits in waitUntilFinished and redraws from that state until
 * finish, then draws once more and ends the line.
 */
#include "app/batch_progress.h"

#include <cmath>

#include "shell/display_text.h"

namespace kelvaron::app {

namespace {

constexpr int kBarWidth = 24;

std::string format(const char* pattern, double value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// "4.2 s" under ten seconds, "37 s" under a minute, then "3:07" or "1:02:07".
std::string duration(double seconds) {
    // The cut is below 9.95, not 10, so nothing prints as "10.0 s": 9.96 goes on and prints "10
    // s".
    if (seconds < 9.95) return format("%.1f s", seconds);
    const long whole = std::lround(seconds);
    if (whole < 60) return std::to_string(whole) + " s";
    char text[32];
    // Whole minutes and seconds: 187 gives 3:07. For 3727 the parts are 1 hour, 3727/60%60 = 2
    // minutes and 7 seconds, so it prints 1:02:07.
    if (whole < 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    return text;
}

}  // namespace

std::string progressLine(std::size_t done, std::size_t total, double elapsedSeconds) {
    // A total of zero shows a full bar instead of dividing by zero. Otherwise the division floors:
    // 37 of 100 fills 8 of 24 cells.
    const std::size_t filled = total == 0 ? kBarWidth : done * kBarWidth / total;
    std::string line =
        "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "]  ";
    const std::string all = std::to_string(total);
    const std::string now = std::to_string(done);
    // Pads done to the width of total so the line keeps its length: 7 of 100 gives "  7/100".
    line += std::string(all.size() - std::min(all.size(), now.size()), ' ') + now + "/" + all;
    if (done == 0 || elapsedSeconds <= 0) return line;
    const double rate = static_cast<double>(done) / elapsedSeconds;
    // From 99.95 on the rate prints as a whole number, so "%.1f" never prints "100.0".
    line += "  " + format(rate >= 99.95 ? "%.0f" : "%.1f", rate) + " rosters/s  ";
    if (done >= total) return line + "done in " + duration(elapsedSeconds);
    // Assumes the rate so far holds: 63 left at 41.2 per second gives 1.5 s.
    return line + duration(static_cast<double>(total - done) / rate) + " left";
}

BatchProgress::BatchProgress(std::FILE* out, std::size_t total, bool drawBar)
    : out_(out), total_(total), drawBar_(drawBar) {
    if (drawBar_) {
        const std::lock_guard lock(mutex_);
        drawLocked();
    }
}

void BatchProgress::drawLocked() {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    // Back to the start of the line, the bar, then the rest of the line cleared.
    std::fprintf(out_, "\r%s\x1b[K", progressLine(done_, total_, elapsed).c_str());
    std::fflush(out_);
}

void BatchProgress::message(const QString& text) {
    const std::lock_guard lock(mutex_);
    if (drawBar_) std::fputs("\r\x1b[K", out_);
    std::fprintf(out_, "%s\n", shell::terminalMessage(text).toLocal8Bit().constData());
    if (drawBar_) drawLocked();
    std::fflush(out_);
}

void BatchProgress::rosterDone() {
    {
        const std::lock_guard lock(mutex_);
        ++done_;
    }
    changed_.notify_one();
}

void BatchProgress::finish() {
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_one();
}

void BatchProgress::waitUntilFinished() {
    std::unique_lock lock(mutex_);
    // At most ten redraws a second, however fast the rosters go.
    Clock::time_point drawn = Clock::now();
    while (!finished_) {
        changed_.wait_for(lock, std::chrono::milliseconds(200));
        if (drawBar_ && !finished_ && Clock::now() - drawn >= std::chrono::milliseconds(100)) {
            drawLocked();
            drawn = Clock::now();
        }
    }
    if (drawBar_) {
        drawLocked();
        std::fputc('\n', out_);
        std::fflush(out_);
    }
}

}  // namespace kelvaron::app
