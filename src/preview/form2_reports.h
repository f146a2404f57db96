/*
 * Names each preview-window procedure that runs under a step trap, and each step inside it, as
 * constexpr constants. A Procedure pairs the form's name with the label a failure report prints. A
 * Step is tied to one Procedure by its template argument and carries that step's number. Because
 * Step<Procedure::Load> and Step<Procedure::Activate> are different types, a step of one procedure
 * cannot stand where another procedure's step type is required. Trap picks the StepTrap for a
 * given procedure.
 */
#pragma once

// The preview window's error reports: every statement its trapped procedures
// run, with the procedure label and line number a failure report shows.

#include "shell/step_trap.h"

namespace kelvaron::preview::reports {

namespace Procedure {
// Each Procedure pairs two string literals: the form name, which is the same everywhere, and the
// label exactly as a report prints it, letter case included (picture1_MouseDown beside
// Picture1_MouseUp). Editing a label changes what reports say.
inline constexpr shell::Procedure Load{"Form2", "Form_Load"};
inline constexpr shell::Procedure Activate{"Form2", "Form_Activate"};
inline constexpr shell::Procedure Redraw{"Form2", "RedrawImage"};
inline constexpr shell::Procedure GrabPicture{"Form2", "picture1_MouseDown"};
inline constexpr shell::Procedure DragPicture{"Form2", "picture1_MouseMove"};
inline constexpr shell::Procedure ReleasePicture{"Form2", "Picture1_MouseUp"};
inline constexpr shell::Procedure ZoomInButton{"Form2", "PushButton1_Click"};
inline constexpr shell::Procedure ZoomOutButton{"Form2", "PushButton2_Click"};
inline constexpr shell::Procedure SaveButton{"Form2", "PushButton6_Click"};
inline constexpr shell::Procedure CopyPictureMenu{"Form2", "mnuCopyPicture_Click"};
inline constexpr shell::Procedure PrintMenu{"Form2", "mnuPrint_Click"};
inline constexpr shell::Procedure SavePdfMenu{"Form2", "mnuSaveAsPdf_Click"};
inline constexpr shell::Procedure SaveXlsxMenu{"Form2", "mnuSaveAsXlsx_Click"};
inline constexpr shell::Procedure BackButton{"Form2", "PushButton8_Click"};
// Close carries the label Form_QueryUnload. Form_Unload, declared beside it in Form2, has no
// Procedure of its own here.
inline constexpr shell::Procedure Close{"Form2", "Form_QueryUnload"};
}  // namespace Procedure

// Each step's line (and for a repeated statement: count, stride, groups,
// group stride).
namespace Step {

// Form2.Form_Load
inline constexpr shell::Step<Procedure::Load> MarkFirstActivation{100};
// Numbers inside a procedure need not be contiguous: Load goes 100, 102, 104 and then jumps to
// 108.
inline constexpr shell::Step<Procedure::Load> ApplyFaceColour{102};
inline constexpr shell::Step<Procedure::Load> SetTitleAndIcon{104};
inline constexpr shell::Step<Procedure::Load> CheckCursorFile{108};
inline constexpr shell::Step<Procedure::Load> LoadCursorFile{110};

// Form2.Form_Activate
inline constexpr shell::Step<Procedure::Activate> ReadFirstActivation{100};
// Persistent drawing: nothing to do.
inline constexpr shell::Step<Procedure::Activate> KeepPictureDrawn{104};
// AutoSizePicture sits between do-nothing steps, and each of those still owns its number, so 106
// lies between 104 and 108.
inline constexpr shell::Step<Procedure::Activate> AutoSizePicture{106};
// White background: nothing to do.
inline constexpr shell::Step<Procedure::Activate> WhitenPicture{108};
// Persistent drawing: nothing to do.
inline constexpr shell::Step<Procedure::Activate> KeepOriginalDrawn{114};
// Hidden: nothing to do.
inline constexpr shell::Step<Procedure::Activate> HideOriginal{116};
// Steps 118 to 122 size the hidden original and copy the picture into it. The original is what
// zooming later scales.
inline constexpr shell::Step<Procedure::Activate> SizeOriginalWidth{118};
inline constexpr shell::Step<Procedure::Activate> SizeOriginalHeight{120};
inline constexpr shell::Step<Procedure::Activate> CopyOriginalPicture{122};
// Steps 124 to 132 reset the zoom and take the original's and the picture's sizes. Redraw's Limit
// steps reuse these same numbers.
inline constexpr shell::Step<Procedure::Activate> ActivateResetZoom{124};
inline constexpr shell::Step<Procedure::Activate> ActivateTakeOriginalWidth{126};
inline constexpr shell::Step<Procedure::Activate> ActivateTakeOriginalHeight{128};
inline constexpr shell::Step<Procedure::Activate> ActivateTakePictureWidth{130};
inline constexpr shell::Step<Procedure::Activate> ActivateTakePictureHeight{132};
inline constexpr shell::Step<Procedure::Activate> DrawFirstPicture{134};
inline constexpr shell::Step<Procedure::Activate> SetUpScrollBars{136};
inline constexpr shell::Step<Procedure::Activate> ClearFirstActivation{138};

// Form2.RedrawImage
inline constexpr shell::Step<Procedure::Redraw> ScaleWidth{100};
inline constexpr shell::Step<Procedure::Redraw> ScaleHeight{102};
// The Limit steps are declared right after CheckDrawLimit (104) but carry 124 to 132, matching
// ActivateResetZoom through ActivateTakePictureHeight one for one. Declaration order therefore
// does not follow the numbers.
inline constexpr shell::Step<Procedure::Redraw> CheckDrawLimit{104};
inline constexpr shell::Step<Procedure::Redraw> LimitResetZoom{124};
inline constexpr shell::Step<Procedure::Redraw> LimitTakeOriginalWidth{126};
inline constexpr shell::Step<Procedure::Redraw> LimitTakeOriginalHeight{128};
inline constexpr shell::Step<Procedure::Redraw> LimitTakePictureWidth{130};
inline constexpr shell::Step<Procedure::Redraw> LimitTakePictureHeight{132};
// ClearPicture picks up at 106, straight after CheckDrawLimit's 104.
inline constexpr shell::Step<Procedure::Redraw> ClearPicture{106};
inline constexpr shell::Step<Procedure::Redraw> SizePictureWidth{108};
inline constexpr shell::Step<Procedure::Redraw> SizePictureHeight{110};
inline constexpr shell::Step<Procedure::Redraw> DrawZoomed{112};
// Pointer 0 is the default in Form2's pointer numbering (0 default, 11 busy, 99 hand).
inline constexpr shell::Step<Procedure::Redraw> RestoreDefaultPointer{114};
// Both scroll bars are reset (116, 118) before they are enabled (120, 122).
inline constexpr shell::Step<Procedure::Redraw> ResetHorizontalBar{116};
inline constexpr shell::Step<Procedure::Redraw> ResetVerticalBar{118};
inline constexpr shell::Step<Procedure::Redraw> EnableHorizontalBar{120};
inline constexpr shell::Step<Procedure::Redraw> EnableVerticalBar{122};
// Grown table.
inline constexpr shell::Step<Procedure::Redraw> KeepMiddleInView{136};

// Form2.picture1_MouseDown
inline constexpr shell::Step<Procedure::GrabPicture> GrabX{100};
inline constexpr shell::Step<Procedure::GrabPicture> GrabY{102};

// Form2.picture1_MouseMove
inline constexpr shell::Step<Procedure::DragPicture> CheckButtonHeld{100};
// The drag steps handle one axis after the other: horizontal position and its two edge stops from
// 104 to 112, then vertical from 114 to 122. MovePicture follows at 124, and 102 is unused.
inline constexpr shell::Step<Procedure::DragPicture> DragLeft{104};
inline constexpr shell::Step<Procedure::DragPicture> CheckLeftEdge{106};
inline constexpr shell::Step<Procedure::DragPicture> StopAtLeftEdge{108};
inline constexpr shell::Step<Procedure::DragPicture> CheckRightEdge{110};
inline constexpr shell::Step<Procedure::DragPicture> StopAtRightEdge{112};
inline constexpr shell::Step<Procedure::DragPicture> DragTop{114};
inline constexpr shell::Step<Procedure::DragPicture> CheckTopEdge{116};
inline constexpr shell::Step<Procedure::DragPicture> StopAtTopEdge{118};
inline constexpr shell::Step<Procedure::DragPicture> CheckBottomEdge{120};
inline constexpr shell::Step<Procedure::DragPicture> StopAtBottomEdge{122};
inline constexpr shell::Step<Procedure::DragPicture> MovePicture{124};

// Form2.Picture1_MouseUp
inline constexpr shell::Step<Procedure::ReleasePicture> HorizontalPercent{100};
// Steps 100 and 102 work out a percentage for each axis, and 104 and 106 set the bars from it.
inline constexpr shell::Step<Procedure::ReleasePicture> VerticalPercent{102};
inline constexpr shell::Step<Procedure::ReleasePicture> SetHorizontalBarByPercent{104};
// The grown-table steps below repeat 104 and 106, so a report cannot tell the grown-table setting
// from the percent setting by number alone.
inline constexpr shell::Step<Procedure::ReleasePicture> SetVerticalBarByPercent{106};
// Grown table: the same line as by percent.
inline constexpr shell::Step<Procedure::ReleasePicture> SetGrownHorizontalBar{104};
// Grown table: the same line as by percent.
inline constexpr shell::Step<Procedure::ReleasePicture> SetGrownVerticalBar{106};

// Form2.PushButton1_Click
inline constexpr shell::Step<Procedure::ZoomInButton> ZoomIn{100};

// Form2.PushButton2_Click
inline constexpr shell::Step<Procedure::ZoomOutButton> ZoomOut{100};

// Form2.PushButton6_Click
inline constexpr shell::Step<Procedure::SaveButton> ClearSaveName{106};
// The save procedure's steps start at 106; nothing here uses 100 to 104.
inline constexpr shell::Step<Procedure::SaveButton> SetSaveTitle{108};
inline constexpr shell::Step<Procedure::SaveButton> SetSaveFilter{110};
inline constexpr shell::Step<Procedure::SaveButton> AskSaveName{112};
inline constexpr shell::Step<Procedure::SaveButton> TakeSaveName{114};
inline constexpr shell::Step<Procedure::SaveButton> CheckNamed{116};
// Steps 118 to 124 handle a target that already exists: asking, checking the answer and making the
// file writable. Step 126 stands in a yes for a new file, so CheckCopyAnswer at 128 can gate the
// copy either way.
inline constexpr shell::Step<Procedure::SaveButton> CheckTargetExists{118};
inline constexpr shell::Step<Procedure::SaveButton> AskOverwrite{120};
inline constexpr shell::Step<Procedure::SaveButton> CheckOverwriteAnswer{122};
inline constexpr shell::Step<Procedure::SaveButton> MakeTargetWritable{124};
inline constexpr shell::Step<Procedure::SaveButton> AnswerYesForNewFile{126};
inline constexpr shell::Step<Procedure::SaveButton> CheckCopyAnswer{128};
// Saving copies the generated workbook, mExcelFile, to the chosen name.
inline constexpr shell::Step<Procedure::SaveButton> CopyWorkbook{130};
inline constexpr shell::Step<Procedure::SaveButton> SayDone{132};

// Form2.mnuCopyPicture_Click
inline constexpr shell::Step<Procedure::CopyPictureMenu> CopyPicture{100};

// Form2.mnuPrint_Click
inline constexpr shell::Step<Procedure::PrintMenu> PrintWorkbook{100};

// Form2.mnuSaveAsPdf_Click
inline constexpr shell::Step<Procedure::SavePdfMenu> SavePdf{100};

// Form2.mnuSaveAsXlsx_Click
inline constexpr shell::Step<Procedure::SaveXlsxMenu> SaveXlsx{100};

// Form2.PushButton8_Click
inline constexpr shell::Step<Procedure::BackButton> RemoveWorkbookOnBack{102};
// Back's steps run in this order: delete the workbook (102), show the main window (104), hide the
// preview (106).
inline constexpr shell::Step<Procedure::BackButton> ShowMainWindow{104};
inline constexpr shell::Step<Procedure::BackButton> HidePreview{106};

// Form2.Form_QueryUnload
inline constexpr shell::Step<Procedure::Close> RemoveWorkbookOnClose{100};
// Pending events are processed twice, and each pass is its own step, so a report says which pass
// failed.
inline constexpr shell::Step<Procedure::Close> ProcessEvents{102};
inline constexpr shell::Step<Procedure::Close> ProcessEventsAgain{104};

}  // namespace Step

// Trap takes the Procedure by reference as a template argument. That works because each Procedure
// is an inline constexpr object with static storage. A local or temporary Procedure could not be
// passed.
template <const shell::Procedure& P>
using Trap = shell::StepTrap<P>;

}  // namespace kelvaron::preview::reports
