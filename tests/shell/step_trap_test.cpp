// A trap that takes its statements as steps of a report table: the label
// and line each step reports, repeated steps, shared lines.

#include "shell/step_trap.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fake_user_interaction.h"

using namespace kelvaron;

namespace {

enum class Procedure { Load, Save };
enum class Step { Open, ReadField, AddRow, SetCell, Close, Write, WriteAgain };

constexpr shell::ProcedureName<Procedure> kNames[] = {
    {Procedure::Load, "Form9", "Form_Load"},
    {Procedure::Save, "Form9", "Save_Click"},
};
constexpr shell::StepLine<Procedure, Step> kLines[] = {
    {Step::Open, Procedure::Load, 100},
    {Step::ReadField, Procedure::Load, 104, 5},
    {Step::AddRow, Procedure::Load, 120, 1, 2, 3, 12},
    {Step::SetCell, Procedure::Load, 122, 5, 2, 3, 12},
    {Step::Close, Procedure::Load, 160},
    {Step::Write, Procedure::Save, 100},
    {Step::WriteAgain, Procedure::Save, 100},
};
constexpr shell::ReportTable kTable{kNames, kLines};
static_assert(kTable.inEnumOrder());

void throwing() { throw std::runtime_error("failed"); }

}  // namespace

TEST(StepTrap, EachStepReportsItsProceduresLabelAndItsLine) {
    test::FakeUserInteraction ui;
    shell::StepTrap<kTable, Procedure::Load> trap(ui);
    int ran = 0;
    trap(Step::Open, [&] { throwing(); });
    trap(Step::ReadField, 4, [&] { throwing(); });
    trap(Step::AddRow, 2, 0, [&] { throwing(); });
    trap(Step::SetCell, 1, 3, [&] { throwing(); });
    trap(Step::Close, [&] { ++ran; });

    EXPECT_EQ(ran, 1);
    EXPECT_EQ(trap.failures(), 4);
    EXPECT_EQ(trap.line(), 160);
    const auto reports = ui.errorReports();
    ASSERT_EQ(reports.size(), 4u);
    const QString label = QStringLiteral("in Kelvaron2021/08/31.Form9.Form_Load ");
    const int lines[] = {100, 112, 144, 140};
    for (std::size_t i = 0; i < reports.size(); ++i)
        EXPECT_EQ(reports[i].text, shell::applicationErrorText(label, lines[i], "failed")) << i;
}

TEST(StepTrap, IsThePlainTrapForCodeThatNumbersItsOwnStatements) {
    std::vector<shell::TrapReport> reports;
    shell::StepTrap<kTable, Procedure::Save> trap(shell::collectInto(reports));
    shell::Trap& plain = trap;
    plain(178, [] { throwing(); });
    EXPECT_EQ(reports, (std::vector<shell::TrapReport>{
                           {"in Kelvaron2021/08/31.Form9.Save_Click ", 178, "failed"}}));
}

TEST(StepTrap, SharedLinesAreTheLinesMoreThanOneStatementReports) {
    // Load's per-field range ends below its rows; the rows' cells fit between
    // one row and the next. Save numbers two statements 100.
    EXPECT_EQ(
        kTable.sharedLines(),
        (std::vector<std::pair<QString, int>>{{"in Kelvaron2021/08/31.Form9.Save_Click ", 100}}));
}
