#pragma once

// The preview window's error reports: every statement its trapped procedures
// run, with the procedure label and line number a failure report shows.

#include "shell/step_trap.h"

namespace kelvaron::preview::reports {

enum class Procedure {
    Load,
    Activate,
    Redraw,
    GrabPicture,
    DragPicture,
    ReleasePicture,
    ZoomInButton,
    ZoomOutButton,
    SaveButton,
    CopyPictureMenu,
    PrintMenu,
    SavePdfMenu,
    SaveXlsxMenu,
    BackButton,
    Close,
};

enum class Step {
    // Form2.Form_Load
    MarkFirstActivation,
    ApplyFaceColour,
    SetTitleAndIcon,
    CheckCursorFile,
    LoadCursorFile,

    // Form2.Form_Activate
    ReadFirstActivation,
    KeepPictureDrawn,
    AutoSizePicture,
    WhitenPicture,
    KeepOriginalDrawn,
    HideOriginal,
    SizeOriginalWidth,
    SizeOriginalHeight,
    CopyOriginalPicture,
    ActivateResetZoom,
    ActivateTakeOriginalWidth,
    ActivateTakeOriginalHeight,
    ActivateTakePictureWidth,
    ActivateTakePictureHeight,
    DrawFirstPicture,
    SetUpScrollBars,
    ClearFirstActivation,

    // Form2.RedrawImage
    ScaleWidth,
    ScaleHeight,
    CheckDrawLimit,
    LimitResetZoom,
    LimitTakeOriginalWidth,
    LimitTakeOriginalHeight,
    LimitTakePictureWidth,
    LimitTakePictureHeight,
    ClearPicture,
    SizePictureWidth,
    SizePictureHeight,
    DrawZoomed,
    RestoreDefaultPointer,
    ResetHorizontalBar,
    ResetVerticalBar,
    EnableHorizontalBar,
    EnableVerticalBar,
    KeepMiddleInView,

    // Form2.picture1_MouseDown
    GrabX,
    GrabY,

    // Form2.picture1_MouseMove
    CheckButtonHeld,
    DragLeft,
    CheckLeftEdge,
    StopAtLeftEdge,
    CheckRightEdge,
    StopAtRightEdge,
    DragTop,
    CheckTopEdge,
    StopAtTopEdge,
    CheckBottomEdge,
    StopAtBottomEdge,
    MovePicture,

    // Form2.Picture1_MouseUp
    HorizontalPercent,
    VerticalPercent,
    SetHorizontalBarByPercent,
    SetVerticalBarByPercent,
    SetGrownHorizontalBar,
    SetGrownVerticalBar,

    // Form2.PushButton1_Click
    ZoomIn,

    // Form2.PushButton2_Click
    ZoomOut,

    // Form2.PushButton6_Click
    ClearSaveName,
    SetSaveTitle,
    SetSaveFilter,
    AskSaveName,
    TakeSaveName,
    CheckNamed,
    CheckTargetExists,
    AskOverwrite,
    CheckOverwriteAnswer,
    MakeTargetWritable,
    AnswerYesForNewFile,
    CheckCopyAnswer,
    CopyWorkbook,
    SayDone,

    // Form2.mnuCopyPicture_Click
    CopyPicture,

    // Form2.mnuPrint_Click
    PrintWorkbook,

    // Form2.mnuSaveAsPdf_Click
    SavePdf,

    // Form2.mnuSaveAsXlsx_Click
    SaveXlsx,

    // Form2.PushButton8_Click
    RemoveWorkbookOnBack,
    ShowMainWindow,
    HidePreview,

    // Form2.Form_QueryUnload
    RemoveWorkbookOnClose,
    ProcessEvents,
    ProcessEventsAgain,
};

inline constexpr shell::ProcedureName<Procedure> kProcedureNames[] = {
    {Procedure::Load, "Form2", "Form_Load"},
    {Procedure::Activate, "Form2", "Form_Activate"},
    {Procedure::Redraw, "Form2", "RedrawImage"},
    {Procedure::GrabPicture, "Form2", "picture1_MouseDown"},
    {Procedure::DragPicture, "Form2", "picture1_MouseMove"},
    {Procedure::ReleasePicture, "Form2", "Picture1_MouseUp"},
    {Procedure::ZoomInButton, "Form2", "PushButton1_Click"},
    {Procedure::ZoomOutButton, "Form2", "PushButton2_Click"},
    {Procedure::SaveButton, "Form2", "PushButton6_Click"},
    {Procedure::CopyPictureMenu, "Form2", "mnuCopyPicture_Click"},
    {Procedure::PrintMenu, "Form2", "mnuPrint_Click"},
    {Procedure::SavePdfMenu, "Form2", "mnuSaveAsPdf_Click"},
    {Procedure::SaveXlsxMenu, "Form2", "mnuSaveAsXlsx_Click"},
    {Procedure::BackButton, "Form2", "PushButton8_Click"},
    {Procedure::Close, "Form2", "Form_QueryUnload"},
};

// Step, procedure, line (and for a repeated statement: count, stride, groups,
// group stride).
inline constexpr shell::StepLine<Procedure, Step> kStepLines[] = {
    {Step::MarkFirstActivation, Procedure::Load, 100},
    {Step::ApplyFaceColour, Procedure::Load, 102},
    {Step::SetTitleAndIcon, Procedure::Load, 104},
    {Step::CheckCursorFile, Procedure::Load, 108},
    {Step::LoadCursorFile, Procedure::Load, 110},

    {Step::ReadFirstActivation, Procedure::Activate, 100},
    {Step::KeepPictureDrawn, Procedure::Activate, 104},  // persistent drawing: nothing to do
    {Step::AutoSizePicture, Procedure::Activate, 106},
    {Step::WhitenPicture, Procedure::Activate, 108},      // white background: nothing to do
    {Step::KeepOriginalDrawn, Procedure::Activate, 114},  // persistent drawing: nothing to do
    {Step::HideOriginal, Procedure::Activate, 116},       // hidden: nothing to do
    {Step::SizeOriginalWidth, Procedure::Activate, 118},
    {Step::SizeOriginalHeight, Procedure::Activate, 120},
    {Step::CopyOriginalPicture, Procedure::Activate, 122},
    {Step::ActivateResetZoom, Procedure::Activate, 124},
    {Step::ActivateTakeOriginalWidth, Procedure::Activate, 126},
    {Step::ActivateTakeOriginalHeight, Procedure::Activate, 128},
    {Step::ActivateTakePictureWidth, Procedure::Activate, 130},
    {Step::ActivateTakePictureHeight, Procedure::Activate, 132},
    {Step::DrawFirstPicture, Procedure::Activate, 134},
    {Step::SetUpScrollBars, Procedure::Activate, 136},
    {Step::ClearFirstActivation, Procedure::Activate, 138},

    {Step::ScaleWidth, Procedure::Redraw, 100},
    {Step::ScaleHeight, Procedure::Redraw, 102},
    {Step::CheckDrawLimit, Procedure::Redraw, 104},
    {Step::LimitResetZoom, Procedure::Redraw, 124},
    {Step::LimitTakeOriginalWidth, Procedure::Redraw, 126},
    {Step::LimitTakeOriginalHeight, Procedure::Redraw, 128},
    {Step::LimitTakePictureWidth, Procedure::Redraw, 130},
    {Step::LimitTakePictureHeight, Procedure::Redraw, 132},
    {Step::ClearPicture, Procedure::Redraw, 106},
    {Step::SizePictureWidth, Procedure::Redraw, 108},
    {Step::SizePictureHeight, Procedure::Redraw, 110},
    {Step::DrawZoomed, Procedure::Redraw, 112},
    {Step::RestoreDefaultPointer, Procedure::Redraw, 114},
    {Step::ResetHorizontalBar, Procedure::Redraw, 116},
    {Step::ResetVerticalBar, Procedure::Redraw, 118},
    {Step::EnableHorizontalBar, Procedure::Redraw, 120},
    {Step::EnableVerticalBar, Procedure::Redraw, 122},
    {Step::KeepMiddleInView, Procedure::Redraw, 136},  // grown table

    {Step::GrabX, Procedure::GrabPicture, 100},
    {Step::GrabY, Procedure::GrabPicture, 102},

    {Step::CheckButtonHeld, Procedure::DragPicture, 100},
    {Step::DragLeft, Procedure::DragPicture, 104},
    {Step::CheckLeftEdge, Procedure::DragPicture, 106},
    {Step::StopAtLeftEdge, Procedure::DragPicture, 108},
    {Step::CheckRightEdge, Procedure::DragPicture, 110},
    {Step::StopAtRightEdge, Procedure::DragPicture, 112},
    {Step::DragTop, Procedure::DragPicture, 114},
    {Step::CheckTopEdge, Procedure::DragPicture, 116},
    {Step::StopAtTopEdge, Procedure::DragPicture, 118},
    {Step::CheckBottomEdge, Procedure::DragPicture, 120},
    {Step::StopAtBottomEdge, Procedure::DragPicture, 122},
    {Step::MovePicture, Procedure::DragPicture, 124},

    {Step::HorizontalPercent, Procedure::ReleasePicture, 100},
    {Step::VerticalPercent, Procedure::ReleasePicture, 102},
    {Step::SetHorizontalBarByPercent, Procedure::ReleasePicture, 104},
    {Step::SetVerticalBarByPercent, Procedure::ReleasePicture, 106},
    {Step::SetGrownHorizontalBar, Procedure::ReleasePicture,
     104},  // grown table: the same line as by percent
    {Step::SetGrownVerticalBar, Procedure::ReleasePicture,
     106},  // grown table: the same line as by percent

    {Step::ZoomIn, Procedure::ZoomInButton, 100},

    {Step::ZoomOut, Procedure::ZoomOutButton, 100},

    {Step::ClearSaveName, Procedure::SaveButton, 106},
    {Step::SetSaveTitle, Procedure::SaveButton, 108},
    {Step::SetSaveFilter, Procedure::SaveButton, 110},
    {Step::AskSaveName, Procedure::SaveButton, 112},
    {Step::TakeSaveName, Procedure::SaveButton, 114},
    {Step::CheckNamed, Procedure::SaveButton, 116},
    {Step::CheckTargetExists, Procedure::SaveButton, 118},
    {Step::AskOverwrite, Procedure::SaveButton, 120},
    {Step::CheckOverwriteAnswer, Procedure::SaveButton, 122},
    {Step::MakeTargetWritable, Procedure::SaveButton, 124},
    {Step::AnswerYesForNewFile, Procedure::SaveButton, 126},
    {Step::CheckCopyAnswer, Procedure::SaveButton, 128},
    {Step::CopyWorkbook, Procedure::SaveButton, 130},
    {Step::SayDone, Procedure::SaveButton, 132},

    {Step::CopyPicture, Procedure::CopyPictureMenu, 100},

    {Step::PrintWorkbook, Procedure::PrintMenu, 100},

    {Step::SavePdf, Procedure::SavePdfMenu, 100},

    {Step::SaveXlsx, Procedure::SaveXlsxMenu, 100},

    {Step::RemoveWorkbookOnBack, Procedure::BackButton, 102},
    {Step::ShowMainWindow, Procedure::BackButton, 104},
    {Step::HidePreview, Procedure::BackButton, 106},

    {Step::RemoveWorkbookOnClose, Procedure::Close, 100},
    {Step::ProcessEvents, Procedure::Close, 102},
    {Step::ProcessEventsAgain, Procedure::Close, 104},
};

inline constexpr shell::ReportTable kReports{kProcedureNames, kStepLines};
static_assert(kReports.inEnumOrder());

template <Procedure kProcedure>
using Trap = shell::StepTrap<kReports, kProcedure>;

}  // namespace kelvaron::preview::reports
