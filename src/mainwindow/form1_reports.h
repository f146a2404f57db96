#pragma once

// The main window's error reports: every statement its trapped procedures
// run, with the procedure label and line number a failure report shows.
// Reading and saving the roster (roster/roster_persistence.cpp) number their
// own statements under the Load, Close and Autosave labels.

#include "shell/step_trap.h"

namespace kelvaron::mainwindow::reports {

namespace Procedure {
// Also the saved roster's reading.
inline constexpr shell::Procedure Load{"Form1", "Form_Load"};
// The roster's saving.
inline constexpr shell::Procedure Close{"Form1", "Form_QueryUnload"};
// The roster's saving a moment after a change.
inline constexpr shell::Procedure Autosave{"Form1", "Autosave"};
inline constexpr shell::Procedure DeleteRowButton{"Form1", "PushButton1_Click"};
inline constexpr shell::Procedure InsertRowButton{"Form1", "PushButton2_Click"};
inline constexpr shell::Procedure DeleteAllButton{"Form1", "PushButton3_Click"};
inline constexpr shell::Procedure HelpButton{"Form1", "PushButton6_Click"};
inline constexpr shell::Procedure ExampleButton{"Form1", "PushButton7_Click"};
inline constexpr shell::Procedure GenerateButton{"Form1", "PushButton22_Click"};
inline constexpr shell::Procedure ExportMenu{"Form1", "mnuExportPlayers_Click"};
inline constexpr shell::Procedure ImportMenu{"Form1", "mnuImportPlayers_Click"};
inline constexpr shell::Procedure DropFile{"Form1", "Form_OLEDragDrop"};
}  // namespace Procedure

// Each step's line (and for a repeated statement: count, stride, groups,
// group stride).
namespace Step {

// Form1.Form_Load
inline constexpr shell::Step<Procedure::Load> ApplySkin{102};
inline constexpr shell::Step<Procedure::Load> SetTitleAndIcon{104};
inline constexpr shell::Step<Procedure::Load> FreezeRedrawOnLoad{106};
inline constexpr shell::Step<Procedure::Load> CheckCursorFile{126};
inline constexpr shell::Step<Procedure::Load> LoadCursorFile{128};
inline constexpr shell::Step<Procedure::Load> ShowLoadedPlayers{160};
// Per column.
inline constexpr shell::Step<Procedure::Load> SetLoadedColumnWidth{162, 5};
inline constexpr shell::Step<Procedure::Load> ResumeRedrawOnLoad{190};
inline constexpr shell::Step<Procedure::Load> VerifyEngineStarts{192};

// Form1.PushButton1_Click
inline constexpr shell::Step<Procedure::DeleteRowButton> ConfirmDelete{100};
inline constexpr shell::Step<Procedure::DeleteRowButton> FreezeRedrawForDelete{102};
inline constexpr shell::Step<Procedure::DeleteRowButton> DeleteRow{104};
inline constexpr shell::Step<Procedure::DeleteRowButton> ResumeRedrawAfterDelete{106};
inline constexpr shell::Step<Procedure::DeleteRowButton> SayRowDeleted{108};

// Form1.PushButton2_Click
inline constexpr shell::Step<Procedure::InsertRowButton> AddRowForInsert{160};
inline constexpr shell::Step<Procedure::InsertRowButton> MoveToInsertedRow{188};

// Form1.PushButton3_Click
inline constexpr shell::Step<Procedure::DeleteAllButton> ConfirmClear{100};
inline constexpr shell::Step<Procedure::DeleteAllButton> PutClearedRows{134};
// Per column.
inline constexpr shell::Step<Procedure::DeleteAllButton> SetClearedColumnWidth{136, 5};

// Form1.PushButton6_Click
inline constexpr shell::Step<Procedure::HelpButton> ShowHelp{100};

// Form1.PushButton7_Click
// Per box.
inline constexpr shell::Step<Procedure::ExampleButton> SetExampleBox{100, 6};
// Per run of blank rows.
inline constexpr shell::Step<Procedure::ExampleButton> RemoveBlankRows{126};
// Per example player.
inline constexpr shell::Step<Procedure::ExampleButton> AddExamplePlayer{136, 3, 12};

// Form1.PushButton22_Click
inline constexpr shell::Step<Procedure::GenerateButton> FreezeRedrawForGeneration{100};
inline constexpr shell::Step<Procedure::GenerateButton> WarnIfSpreadsheetRunning{102};
inline constexpr shell::Step<Procedure::GenerateButton> ShowHourglass{104};
inline constexpr shell::Step<Procedure::GenerateButton> Generate{106};
inline constexpr shell::Step<Procedure::GenerateButton> ShowDefaultPointer{108};
inline constexpr shell::Step<Procedure::GenerateButton> ResumeRedrawAfterGeneration{110};

// Form1.mnuExportPlayers_Click
inline constexpr shell::Step<Procedure::ExportMenu> AskExportFile{100};
// The same line as the dialog.
inline constexpr shell::Step<Procedure::ExportMenu> ConfirmExportOverwrite{100};
inline constexpr shell::Step<Procedure::ExportMenu> CollectExportedPlayers{102};
inline constexpr shell::Step<Procedure::ExportMenu> WriteExportFile{104};
inline constexpr shell::Step<Procedure::ExportMenu> SayExported{106};

// Form1.mnuImportPlayers_Click
inline constexpr shell::Step<Procedure::ImportMenu> AskImportFile{100};
inline constexpr shell::Step<Procedure::ImportMenu> ReadImportFile{102};
inline constexpr shell::Step<Procedure::ImportMenu> ChooseImport{104};
inline constexpr shell::Step<Procedure::ImportMenu> CheckImportFits{106};
// The same line as the check.
inline constexpr shell::Step<Procedure::ImportMenu> ApplyImport{106};

// Form1.Form_OLEDragDrop
inline constexpr shell::Step<Procedure::DropFile> ReadDroppedFile{100};
inline constexpr shell::Step<Procedure::DropFile> ChooseDroppedImport{102};
inline constexpr shell::Step<Procedure::DropFile> CheckDroppedFits{104};
// The same line as the check.
inline constexpr shell::Step<Procedure::DropFile> ApplyDroppedImport{104};

}  // namespace Step

template <const shell::Procedure& P>
using Trap = shell::StepTrap<P>;

}  // namespace kelvaron::mainwindow::reports
