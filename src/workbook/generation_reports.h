#pragma once

// The generation's error reports: every step of the roster workbook's
// generation and of its picture, with the procedure label and line number a
// failure report shows. The desktop's hand-over to the preview continues the
// generation's numbering.

#include "shell/step_trap.h"

namespace kelvaron::workbook::reports {

enum class Procedure {
    GenerateReport,
    SavePicture,
};

enum class Step {
    // Invoice.GenerateReport0
    ReadTemplateBytes,
    WriteTemplateFile,
    OpenTemplate,
    FillTemplate,
    ActivateFirstSheet,
    SelectStartCell,
    ReserveWorkbookName,
    SaveWorkbook,
    HandOverPicture,
    HandOverWorkbookFile,
    ShowPreview,
    HideMainWindow,
    RemoveTemplateFile,

    // Excel1.saveCellsActivesheet
    FindActiveSheet,
    FindUsedRange,
    LayOutPicture,
    DrawPictureImage,
};

inline constexpr shell::ProcedureName<Procedure> kProcedureNames[] = {
    {Procedure::GenerateReport, "Invoice",
     "GenerateReport0"},  // the workbook, then its hand-over to the preview
    {Procedure::SavePicture, "Excel1", "saveCellsActivesheet"},  // the picture of the sheet
};

// Step, procedure, line (and for a repeated statement: count, stride, groups,
// group stride).
inline constexpr shell::StepLine<Procedure, Step> kStepLines[] = {
    {Step::ReadTemplateBytes, Procedure::GenerateReport, 118},
    {Step::WriteTemplateFile, Procedure::GenerateReport, 120},
    {Step::OpenTemplate, Procedure::GenerateReport, 122},
    {Step::FillTemplate, Procedure::GenerateReport, 124},
    {Step::ActivateFirstSheet, Procedure::GenerateReport, 126},
    {Step::SelectStartCell, Procedure::GenerateReport, 128},
    {Step::ReserveWorkbookName, Procedure::GenerateReport, 154},
    {Step::SaveWorkbook, Procedure::GenerateReport, 158},
    {Step::HandOverPicture, Procedure::GenerateReport, 184},       // on the desktop
    {Step::HandOverWorkbookFile, Procedure::GenerateReport, 186},  // on the desktop
    {Step::ShowPreview, Procedure::GenerateReport, 188},           // on the desktop
    {Step::HideMainWindow, Procedure::GenerateReport, 190},        // on the desktop
    {Step::RemoveTemplateFile, Procedure::GenerateReport, 194},

    {Step::FindActiveSheet, Procedure::SavePicture, 100},
    {Step::FindUsedRange, Procedure::SavePicture, 102},
    {Step::LayOutPicture, Procedure::SavePicture, 110},
    {Step::DrawPictureImage, Procedure::SavePicture, 110},  // the same line as the lay-out
};

inline constexpr shell::ReportTable kReports{kProcedureNames, kStepLines};
static_assert(kReports.inEnumOrder());

template <Procedure kProcedure>
using Trap = shell::StepTrap<kReports, kProcedure>;

}  // namespace kelvaron::workbook::reports
