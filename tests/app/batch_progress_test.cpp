// The batch's progress line and where it goes: the bar, the count, the
// rate and the time left; messages on lines of their own; nothing but the
// messages when stderr is not a terminal.

#include "app/batch_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using kelvaron::app::BatchProgress;
using kelvaron::app::progressLine;

namespace {

TEST(BatchProgress, LineShowsBarCountRateAndTimeLeft) {
    const struct {
        std::size_t done, total;
        double seconds;
        const char* line;
    } cases[] = {
        {0, 100, 0.0, "[------------------------]    0/100"},
        {37, 100, 0.9, "[########----------------]   37/100  41.1 rosters/s  1.5 s left"},
        {1, 3, 2.0, "[########----------------]  1/3  0.5 rosters/s  4.0 s left"},
        {1, 5, 10.0, "[####--------------------]  1/5  0.1 rosters/s  40 s left"},
        {10, 1000, 10.0, "[------------------------]    10/1000  1.0 rosters/s  16:30 left"},
        {1, 10000, 1.0, "[------------------------]      1/10000  1.0 rosters/s  2:46:39 left"},
        {100, 100, 0.3, "[########################]  100/100  333 rosters/s  done in 0.3 s"},
    };
    for (const auto& c : cases) EXPECT_EQ(progressLine(c.done, c.total, c.seconds), c.line);
}

std::string drawn(bool terminal) {
    std::FILE* file = std::tmpfile();
    {
        BatchProgress progress(file, 3, terminal);
        std::vector<std::thread> workers;
        for (int i = 0; i < 3; ++i)
            workers.emplace_back([&progress, i] {
                if (i == 1) progress.message(QStringLiteral("kelvaron batch: b.json: refused"));
                progress.rosterDone();
            });
        std::thread last([&] {
            for (std::thread& worker : workers) worker.join();
            progress.finish();
        });
        progress.waitUntilFinished();
        last.join();
    }
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

TEST(BatchProgress, OffATerminalOnlyMessagesAreWritten) {
    EXPECT_EQ(drawn(false), "kelvaron batch: b.json: refused\n");
}

TEST(BatchProgress, OnATerminalTheBarIsRedrawnInPlaceAndMessagesClearIt) {
    const std::string text = drawn(true);
    // The message starts on a cleared line and the bar comes back under it.
    EXPECT_NE(text.find("\r\x1b[Kkelvaron batch: b.json: refused\n\r["), std::string::npos) << text;
    // It ends complete, on a line of its own.
    EXPECT_NE(text.rfind("3/3  "), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), text.find("refused\n") + 7);
}

}  // namespace
