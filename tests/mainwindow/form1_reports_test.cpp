// The main window's report table: labels, shared lines, and repeated steps
// sized for the loops that run them.

#include "mainwindow/form1_reports.h"

#include <gtest/gtest.h>

#include <set>

#include "mainwindow/roster_window.h"
#include "roster/example_roster.h"

using namespace kelvaron;
using mainwindow::reports::kReports;
using mainwindow::reports::Step;

TEST(Form1Reports, EveryProcedureHasItsOwnLabelAndOnlyTheOldSharedLinesRemain) {
    std::set<QString> labels;
    for (const auto& procedure : kReports.procedures) {
        const QString label = kReports.label(procedure.procedure);
        EXPECT_TRUE(label.startsWith("in Kelvaron2021/08/31.Form1.")) << label.toStdString();
        EXPECT_TRUE(labels.insert(label).second) << label.toStdString();
    }
    // Export asks for the file and about overwriting it under one number;
    // an import checks that the players fit and brings them in under one.
    EXPECT_EQ(kReports.sharedLines(),
              (std::vector<std::pair<QString, int>>{
                  {"in Kelvaron2021/08/31.Form1.Form_OLEDragDrop ", 104},
                  {"in Kelvaron2021/08/31.Form1.mnuExportPlayers_Click ", 100},
                  {"in Kelvaron2021/08/31.Form1.mnuImportPlayers_Click ", 106},
              }));
}

TEST(Form1Reports, RepeatedStepsCoverEveryItemTheirLoopsRun) {
    const int columns = static_cast<int>(std::size(mainwindow::kColumnWidthsTwips));
    const struct {
        Step step;
        int items;
        int groups;
    } cases[] = {
        {Step::SetLoadedColumnWidth, columns, 1},
        {Step::SetClearedColumnWidth, columns, 1},
        {Step::SetExampleBox, static_cast<int>(roster::kRosterBoxes.size()), 1},
        {Step::AddExamplePlayer, static_cast<int>(roster::exampleRoster(2026).players.size()), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        EXPECT_EQ(kReports[c.step].count, c.items);
        EXPECT_EQ(kReports[c.step].groups, c.groups);
    }
}
