// The main window's report table: labels, shared lines, and repeated steps
// sized for the loops that run them.

#include "mainwindow/form1_reports.h"

#include <gtest/gtest.h>

#include <set>

#include "mainwindow/roster_window.h"
#include "roster/example_roster.h"

using namespace kelvaron;
namespace Procedure = mainwindow::reports::Procedure;
namespace Step = mainwindow::reports::Step;

// Each of the twelve procedures must give a label that starts with the form's procedure prefix.
// Each label must also differ from every other label.
TEST(Form1Reports, EveryProcedureHasItsOwnLabelAndOnlyTheOldSharedLinesRemain) {
    std::set<QString> labels;
    // The list names every procedure by hand, so a procedure left out of it is not checked for a
    // distinct label.
    for (const shell::Procedure& procedure :
         {Procedure::Load, Procedure::Close, Procedure::Autosave, Procedure::DeleteRowButton,
          Procedure::InsertRowButton, Procedure::DeleteAllButton, Procedure::HelpButton,
          Procedure::ExampleButton, Procedure::GenerateButton, Procedure::ExportMenu,
          Procedure::ImportMenu, Procedure::DropFile}) {
        const QString label = shell::label(procedure);
        // The label is streamed into the failure message, so a failing case shows which label
        // broke the prefix rule.
        EXPECT_TRUE(label.startsWith("in Kelvaron2021/08/31.Form1.")) << label.toStdString();
        // std::set::insert sets .second to false when the label is already present, so two
        // procedures sharing one label fail here.
        EXPECT_TRUE(labels.insert(label).second) << label.toStdString();
    }
    // Export asks for the file and about overwriting it under one number;
    // an import checks that the players fit and brings them in under one.
    EXPECT_EQ(
        shell::sharedLines(
            Step::ApplySkin, Step::SetTitleAndIcon, Step::FreezeRedrawOnLoad, Step::CheckCursorFile,
            Step::LoadCursorFile, Step::ShowLoadedPlayers, Step::SetLoadedColumnWidth,
            Step::ResumeRedrawOnLoad, Step::VerifyEngineStarts, Step::ConfirmDelete,
            Step::FreezeRedrawForDelete, Step::DeleteRow, Step::ResumeRedrawAfterDelete,
            Step::SayRowDeleted, Step::AddRowForInsert, Step::MoveToInsertedRow, Step::ConfirmClear,
            Step::PutClearedRows, Step::SetClearedColumnWidth, Step::ShowHelp, Step::SetExampleBox,
            Step::RemoveBlankRows, Step::AddExamplePlayer, Step::FreezeRedrawForGeneration,
            Step::WarnIfSpreadsheetRunning, Step::ShowHourglass, Step::Generate,
            Step::ShowDefaultPointer, Step::ResumeRedrawAfterGeneration, Step::AskExportFile,
            Step::ConfirmExportOverwrite, Step::CollectExportedPlayers, Step::WriteExportFile,
            Step::SayExported, Step::AskImportFile, Step::ReadImportFile, Step::ChooseImport,
            Step::CheckImportFits, Step::ApplyImport, Step::ReadDroppedFile,
            Step::ChooseDroppedImport, Step::CheckDroppedFits, Step::ApplyDroppedImport),
        (std::vector<std::pair<QString, int>>{
            {"in Kelvaron2021/08/31.Form1.Form_OLEDragDrop ", 104},
            {"in Kelvaron2021/08/31.Form1.mnuExportPlayers_Click ", 100},
            {"in Kelvaron2021/08/31.Form1.mnuImportPlayers_Click ", 106},
        }));
}

// Each repeated step's count must equal the number of items its loop visits. The item numbers come
// from the data those loops walk: the column-width table, the roster boxes, and the players of one
// year's example roster. Every repeated step must also form one group.
TEST(Form1Reports, RepeatedStepsCoverEveryItemTheirLoopsRun) {
    // std::size gives the array's element count, so adding or removing a column width changes the
    // expected count for both column-width steps at once.
    const int columns = static_cast<int>(std::size(mainwindow::kColumnWidthsTwips));
    // The step field holds only a name for the trace. The count and groups fields come from the
    // step's declaration, and the items field comes from the data its loop walks.
    const struct {
        const char* step;
        int count;
        int groups;
        int items;
    } cases[] = {
        {"SetLoadedColumnWidth", Step::SetLoadedColumnWidth.count,
         Step::SetLoadedColumnWidth.groups, columns},
        {"SetClearedColumnWidth", Step::SetClearedColumnWidth.count,
         Step::SetClearedColumnWidth.groups, columns},
        {"SetExampleBox", Step::SetExampleBox.count, Step::SetExampleBox.groups,
         static_cast<int>(roster::kRosterBoxes.size())},
        {"AddExamplePlayer", Step::AddExamplePlayer.count, Step::AddExamplePlayer.groups,
         static_cast<int>(roster::exampleRoster(2026).players.size())},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the step name to any failure inside this iteration, so a mismatch says
        // which step is wrong.
        SCOPED_TRACE(c.step);
        EXPECT_EQ(c.count, c.items);
        // A groups value other than 1 fails, so each repeated step must be declared as one group
        // of count lines.
        EXPECT_EQ(c.groups, 1);
    }
}
