// A trap that takes its statements as steps of a report table: the label
// and line each step reports, repeated steps, shared lines.

#include "shell/step_trap.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fake_user_interaction.h"

using namespace kelvaron;

namespace {

constexpr shell::Procedure Load{"Form9", "Form_Load"};
constexpr shell::Procedure Save{"Form9", "Save_Click"};

constexpr shell::Step<Load> Open{100};
constexpr shell::Step<Load> ReadField{104, 5};
constexpr shell::Step<Load> AddRow{120, 1, 2, 3, 12};
constexpr shell::Step<Load> SetCell{122, 5, 2, 3, 12};
constexpr shell::Step<Load> Close{160};
constexpr shell::Step<Save> Write{100};
constexpr shell::Step<Save> WriteAgain{100};

void throwing() { throw std::runtime_error("failed"); }

}  // namespace

TEST(StepTrap, EachStepReportsItsProceduresLabelAndItsLine) {
    test::FakeUserInteraction ui;
    shell::StepTrap<Load> trap(ui);
    int ran = 0;
    trap(Open, [&] { throwing(); });
    trap(ReadField, 4, [&] { throwing(); });
    trap(AddRow, 2, 0, [&] { throwing(); });
    trap(SetCell, 1, 3, [&] { throwing(); });
    trap(Close, [&] { ++ran; });

    EXPECT_EQ(ran, 1);
    EXPECT_EQ(trap.failures(), 4);
    EXPECT_EQ(trap.line(), 160);
    const auto reports = ui.errorReports();
    ASSERT_EQ(reports.size(), 4u);
    const QString label = QStringLiteral("in Kelvaron2021/08/31.Form9.Form_Load ");
    EXPECT_EQ(shell::label(Load), label);
    const int lines[] = {100, 112, 144, 140};
    for (std::size_t i = 0; i < reports.size(); ++i)
        EXPECT_EQ(reports[i].text, shell::applicationErrorText(label, lines[i], "failed")) << i;
}

TEST(StepTrap, IsThePlainTrapForCodeThatNumbersItsOwnStatements) {
    std::vector<shell::TrapReport> reports;
    shell::StepTrap<Save> trap(shell::collectInto(reports));
    shell::Trap& plain = trap;
    plain(178, [] { throwing(); });
    EXPECT_EQ(reports, (std::vector<shell::TrapReport>{
                           {"in Kelvaron2021/08/31.Form9.Save_Click ", 178, "failed"}}));
}

TEST(StepTrap, SharedLinesAreTheLinesMoreThanOneStatementReports) {
    // Load's per-field range ends below its rows; the rows' cells fit between
    // one row and the next. Save numbers two statements 100, and Load's 100
    // is under another label.
    EXPECT_EQ(
        shell::sharedLines(Open, ReadField, AddRow, SetCell, Close, Write, WriteAgain),
        (std::vector<std::pair<QString, int>>{{"in Kelvaron2021/08/31.Form9.Save_Click ", 100}}));
    // A repeated step overlapping another of its procedure shares every line
    // they both report.
    constexpr shell::Step<Load> Overlapping{108, 2};
    EXPECT_EQ(shell::sharedLines(ReadField, Overlapping),
              (std::vector<std::pair<QString, int>>{
                  {"in Kelvaron2021/08/31.Form9.Form_Load ", 108},
                  {"in Kelvaron2021/08/31.Form9.Form_Load ", 110},
              }));
}
