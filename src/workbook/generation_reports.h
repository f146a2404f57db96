#pragma once

// The generation's error reports: every step of the roster workbook's
// generation and of its picture, with the procedure label and line number a
// failure report shows. The desktop's hand-over to the preview continues the
// generation's numbering.

#include "shell/step_trap.h"

namespace kelvaron::workbook::reports {

namespace Procedure {
// The workbook, then its hand-over to the preview.
inline constexpr shell::Procedure GenerateReport{"Invoice", "GenerateReport0"};
// The picture of the sheet.
inline constexpr shell::Procedure SavePicture{"Excel1", "saveCellsActivesheet"};
}  // namespace Procedure

// Each step's line (and for a repeated statement: count, stride, groups,
// group stride).
namespace Step {

// Invoice.GenerateReport0
inline constexpr shell::Step<Procedure::GenerateReport> ReadTemplateBytes{118};
inline constexpr shell::Step<Procedure::GenerateReport> WriteTemplateFile{120};
inline constexpr shell::Step<Procedure::GenerateReport> OpenTemplate{122};
inline constexpr shell::Step<Procedure::GenerateReport> FillTemplate{124};
inline constexpr shell::Step<Procedure::GenerateReport> ActivateFirstSheet{126};
inline constexpr shell::Step<Procedure::GenerateReport> SelectStartCell{128};
inline constexpr shell::Step<Procedure::GenerateReport> ReserveWorkbookName{154};
inline constexpr shell::Step<Procedure::GenerateReport> SaveWorkbook{158};
// The hand-over to the preview, on the desktop.
inline constexpr shell::Step<Procedure::GenerateReport> HandOverPicture{184};
inline constexpr shell::Step<Procedure::GenerateReport> HandOverWorkbookFile{186};
inline constexpr shell::Step<Procedure::GenerateReport> ShowPreview{188};
inline constexpr shell::Step<Procedure::GenerateReport> HideMainWindow{190};
inline constexpr shell::Step<Procedure::GenerateReport> RemoveTemplateFile{194};

// Excel1.saveCellsActivesheet
inline constexpr shell::Step<Procedure::SavePicture> FindActiveSheet{100};
inline constexpr shell::Step<Procedure::SavePicture> FindUsedRange{102};
inline constexpr shell::Step<Procedure::SavePicture> LayOutPicture{110};
// The same line as the lay-out.
inline constexpr shell::Step<Procedure::SavePicture> DrawPictureImage{110};

}  // namespace Step

template <const shell::Procedure& P>
using Trap = shell::StepTrap<P>;

}  // namespace kelvaron::workbook::reports
