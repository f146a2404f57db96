// The warning before a generation when another spreadsheet program of this
// user is running.

#include "workbook/session_helpers.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "fake_user_interaction.h"

namespace kelvaron {
namespace {

using workbook::ProcessInfo;

class SessionHelpers : public testing::Test {
  protected:
    void running(std::vector<ProcessInfo> processes) {
        lister = [processes] { return processes; };
    }
    shell::ProcessLister lister;
};

TEST_F(SessionHelpers, OnlyThisUsersSpreadsheetWindowsCount) {
    const unsigned me = ::getuid();
    struct Case {
        ProcessInfo process;
        bool running;
    } cases[] = {
        {{10, me, "gnumeric", "gnumeric roster.xls"}, true},
        {{11, me, "soffice.bin", "/usr/lib/libreoffice/program/soffice.bin --calc"}, true},
        {{12, me, "soffice.bin", "soffice.bin --headless --convert-to pdf x.xls"}, false},
        {{13, me + 1, "gnumeric", "gnumeric"}, false},  // another user's
        {{14, me, "bash", "bash"}, false},
        {{::getpid(), me, "gnumeric", "gnumeric"}, false},  // this process itself
    };
    for (const auto& c : cases) {
        running({c.process});
        EXPECT_EQ(workbook::isOtherSpreadsheetRunning(lister), c.running) << c.process.command;
    }
    // A process list that cannot be read counts as nothing running.
    lister = []() -> std::vector<ProcessInfo> { throw std::runtime_error("no /proc"); };
    EXPECT_FALSE(workbook::isOtherSpreadsheetRunning(lister));
    // The real list reads without failing.
    EXPECT_FALSE(shell::systemProcesses().empty());
}

TEST_F(SessionHelpers, AnEndedSpreadsheetProcessWaitingForItsParentDoesNotCount) {
    // A child that names itself as a spreadsheet program and ends; until it
    // is reaped it stays in the process list as a zombie.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::prctl(PR_SET_NAME, "gnumeric");
        ::_exit(0);
    }
    bool listedEnded = false;
    for (int attempt = 0; attempt < 500 && !listedEnded; ++attempt) {
        for (const ProcessInfo& process : shell::systemProcesses())
            if (process.pid == child) listedEnded = process.ended && process.name == "gnumeric";
        if (!listedEnded) ::usleep(10'000);
    }
    const bool running = workbook::isOtherSpreadsheetRunning(shell::systemProcesses);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(listedEnded);
    EXPECT_FALSE(running);
}

TEST_F(SessionHelpers, TheWarningAsksOnlyWhenOneIsRunningAndNoStops) {
    test::FakeUserInteraction ui;
    running({});
    EXPECT_FALSE(workbook::warnIfSpreadsheetRunning(lister, ui));
    EXPECT_TRUE(ui.messages.empty());

    running({{4242, ::getuid(), "soffice.bin", "soffice --calc"}});
    ui.answers = {shell::kResultNo};
    EXPECT_TRUE(workbook::warnIfSpreadsheetRunning(lister, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].style, shell::kYesNo);
    EXPECT_EQ(ui.messages[0].title, "");
    EXPECT_EQ(ui.messages[0].text, workbook::spreadsheetRunningQuestion());
    EXPECT_TRUE(ui.messages[0].text.endsWith("Would you like to proceed anyway?"));

    ui.answers = {shell::kResultYes};
    EXPECT_FALSE(workbook::warnIfSpreadsheetRunning(lister, ui));
    EXPECT_EQ(ui.messages.size(), 2u);
}

}  // namespace
}  // namespace kelvaron
