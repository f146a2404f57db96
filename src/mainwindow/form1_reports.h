#pragma once

// The main window's error reports: every statement its trapped procedures
// run, with the procedure label and line number a failure report shows.
// Reading and saving the roster (roster/roster_persistence.cpp) number their
// own statements under the Load, Close and Autosave labels.

#include "shell/step_trap.h"

namespace kelvaron::mainwindow::reports {

enum class Procedure {
    Load,
    Close,
    Autosave,
    DeleteRowButton,
    InsertRowButton,
    DeleteAllButton,
    HelpButton,
    ExampleButton,
    GenerateButton,
    ExportMenu,
    ImportMenu,
    DropFile,
};

enum class Step {
    // Form1.Form_Load
    ApplySkin,
    SetTitleAndIcon,
    FreezeRedrawOnLoad,
    CheckCursorFile,
    LoadCursorFile,
    ShowLoadedPlayers,
    SetLoadedColumnWidth,
    ResumeRedrawOnLoad,
    VerifyEngineStarts,

    // Form1.PushButton1_Click
    ConfirmDelete,
    FreezeRedrawForDelete,
    DeleteRow,
    ResumeRedrawAfterDelete,
    SayRowDeleted,

    // Form1.PushButton2_Click
    AddRowForInsert,
    MoveToInsertedRow,

    // Form1.PushButton3_Click
    ConfirmClear,
    PutClearedRows,
    SetClearedColumnWidth,

    // Form1.PushButton6_Click
    ShowHelp,

    // Form1.PushButton7_Click
    SetExampleBox,
    RemoveBlankRows,
    AddExamplePlayer,

    // Form1.PushButton22_Click
    FreezeRedrawForGeneration,
    WarnIfSpreadsheetRunning,
    ShowHourglass,
    Generate,
    ShowDefaultPointer,
    ResumeRedrawAfterGeneration,

    // Form1.mnuExportPlayers_Click
    AskExportFile,
    ConfirmExportOverwrite,
    CollectExportedPlayers,
    WriteExportFile,
    SayExported,

    // Form1.mnuImportPlayers_Click
    AskImportFile,
    ReadImportFile,
    ChooseImport,
    CheckImportFits,
    ApplyImport,

    // Form1.Form_OLEDragDrop
    ReadDroppedFile,
    ChooseDroppedImport,
    CheckDroppedFits,
    ApplyDroppedImport,
};

inline constexpr shell::ProcedureName<Procedure> kProcedureNames[] = {
    {Procedure::Load, "Form1", "Form_Load"},          // also the saved roster's reading
    {Procedure::Close, "Form1", "Form_QueryUnload"},  // the roster's saving
    {Procedure::Autosave, "Form1", "Autosave"},       // the roster's saving a moment after a change
    {Procedure::DeleteRowButton, "Form1", "PushButton1_Click"},
    {Procedure::InsertRowButton, "Form1", "PushButton2_Click"},
    {Procedure::DeleteAllButton, "Form1", "PushButton3_Click"},
    {Procedure::HelpButton, "Form1", "PushButton6_Click"},
    {Procedure::ExampleButton, "Form1", "PushButton7_Click"},
    {Procedure::GenerateButton, "Form1", "PushButton22_Click"},
    {Procedure::ExportMenu, "Form1", "mnuExportPlayers_Click"},
    {Procedure::ImportMenu, "Form1", "mnuImportPlayers_Click"},
    {Procedure::DropFile, "Form1", "Form_OLEDragDrop"},
};

// Step, procedure, line (and for a repeated statement: count, stride, groups,
// group stride).
inline constexpr shell::StepLine<Procedure, Step> kStepLines[] = {
    {Step::ApplySkin, Procedure::Load, 102},
    {Step::SetTitleAndIcon, Procedure::Load, 104},
    {Step::FreezeRedrawOnLoad, Procedure::Load, 106},
    {Step::CheckCursorFile, Procedure::Load, 126},
    {Step::LoadCursorFile, Procedure::Load, 128},
    {Step::ShowLoadedPlayers, Procedure::Load, 160},
    {Step::SetLoadedColumnWidth, Procedure::Load, 162, 5},  // per column
    {Step::ResumeRedrawOnLoad, Procedure::Load, 190},
    {Step::VerifyEngineStarts, Procedure::Load, 192},

    {Step::ConfirmDelete, Procedure::DeleteRowButton, 100},
    {Step::FreezeRedrawForDelete, Procedure::DeleteRowButton, 102},
    {Step::DeleteRow, Procedure::DeleteRowButton, 104},
    {Step::ResumeRedrawAfterDelete, Procedure::DeleteRowButton, 106},
    {Step::SayRowDeleted, Procedure::DeleteRowButton, 108},

    {Step::AddRowForInsert, Procedure::InsertRowButton, 160},
    {Step::MoveToInsertedRow, Procedure::InsertRowButton, 188},

    {Step::ConfirmClear, Procedure::DeleteAllButton, 100},
    {Step::PutClearedRows, Procedure::DeleteAllButton, 134},
    {Step::SetClearedColumnWidth, Procedure::DeleteAllButton, 136, 5},  // per column

    {Step::ShowHelp, Procedure::HelpButton, 100},

    {Step::SetExampleBox, Procedure::ExampleButton, 100, 6},         // per box
    {Step::RemoveBlankRows, Procedure::ExampleButton, 126},          // per run of blank rows
    {Step::AddExamplePlayer, Procedure::ExampleButton, 136, 3, 12},  // per example player

    {Step::FreezeRedrawForGeneration, Procedure::GenerateButton, 100},
    {Step::WarnIfSpreadsheetRunning, Procedure::GenerateButton, 102},
    {Step::ShowHourglass, Procedure::GenerateButton, 104},
    {Step::Generate, Procedure::GenerateButton, 106},
    {Step::ShowDefaultPointer, Procedure::GenerateButton, 108},
    {Step::ResumeRedrawAfterGeneration, Procedure::GenerateButton, 110},

    {Step::AskExportFile, Procedure::ExportMenu, 100},
    {Step::ConfirmExportOverwrite, Procedure::ExportMenu, 100},  // the same line as the dialog
    {Step::CollectExportedPlayers, Procedure::ExportMenu, 102},
    {Step::WriteExportFile, Procedure::ExportMenu, 104},
    {Step::SayExported, Procedure::ExportMenu, 106},

    {Step::AskImportFile, Procedure::ImportMenu, 100},
    {Step::ReadImportFile, Procedure::ImportMenu, 102},
    {Step::ChooseImport, Procedure::ImportMenu, 104},
    {Step::CheckImportFits, Procedure::ImportMenu, 106},
    {Step::ApplyImport, Procedure::ImportMenu, 106},  // the same line as the check

    {Step::ReadDroppedFile, Procedure::DropFile, 100},
    {Step::ChooseDroppedImport, Procedure::DropFile, 102},
    {Step::CheckDroppedFits, Procedure::DropFile, 104},
    {Step::ApplyDroppedImport, Procedure::DropFile, 104},  // the same line as the check
};

inline constexpr shell::ReportTable kReports{kProcedureNames, kStepLines};
static_assert(kReports.inEnumOrder());

template <Procedure kProcedure>
using Trap = shell::StepTrap<kReports, kProcedure>;

}  // namespace kelvaron::mainwindow::reports
