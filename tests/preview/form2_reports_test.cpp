// The preview window's report table: labels and shared lines as the window
// has always shown them.

#include "preview/form2_reports.h"

#include <gtest/gtest.h>

#include <set>

using namespace kelvaron;
namespace Procedure = preview::reports::Procedure;
namespace Step = preview::reports::Step;

// The test covers the fifteen procedures listed here and checks their labels. It then asks which
// label-and-number pairs are reported by more than one step.
TEST(Form2Reports, EveryProcedureHasItsOwnLabelAndOnlyTheReleaseSharesLines) {
    // A std::set keeps one copy of each label, so the insert below shows whether a label has
    // already been seen.
    std::set<QString> labels;
    for (const shell::Procedure& procedure :
         {Procedure::Load, Procedure::Activate, Procedure::Redraw, Procedure::GrabPicture,
          Procedure::DragPicture, Procedure::ReleasePicture, Procedure::ZoomInButton,
          Procedure::ZoomOutButton, Procedure::SaveButton, Procedure::CopyPictureMenu,
          Procedure::PrintMenu, Procedure::SavePdfMenu, Procedure::SaveXlsxMenu,
          Procedure::BackButton, Procedure::Close}) {
        const QString label = shell::label(procedure);
        // Streaming the label into the failure message shows which procedure broke the common
        // prefix.
        EXPECT_TRUE(label.startsWith("in Kelvaron2021/08/31.Form2.")) << label.toStdString();
        // insert(...).second is true only the first time a label goes in. A repeat means two
        // procedures would report under one name.
        EXPECT_TRUE(labels.insert(label).second) << label.toStdString();
    }
    // Releasing the picture of a grown table sets the bars under the same
    // numbers as the percentages do.
    const QString release = QStringLiteral("in Kelvaron2021/08/31.Form2.Picture1_MouseUp ");
    // EXPECT_EQ compares the vectors element by element, so sharedLines must return the two
    // release pairs in this order, the smaller number first. Any other step that comes to share a
    // number with another step adds a pair and fails the test.
    EXPECT_EQ(
        shell::sharedLines(
            Step::MarkFirstActivation, Step::ApplyFaceColour, Step::SetTitleAndIcon,
            Step::CheckCursorFile, Step::LoadCursorFile, Step::ReadFirstActivation,
            Step::KeepPictureDrawn, Step::AutoSizePicture, Step::WhitenPicture,
            Step::KeepOriginalDrawn, Step::HideOriginal, Step::SizeOriginalWidth,
            Step::SizeOriginalHeight, Step::CopyOriginalPicture, Step::ActivateResetZoom,
            Step::ActivateTakeOriginalWidth, Step::ActivateTakeOriginalHeight,
            Step::ActivateTakePictureWidth, Step::ActivateTakePictureHeight, Step::DrawFirstPicture,
            Step::SetUpScrollBars, Step::ClearFirstActivation, Step::ScaleWidth, Step::ScaleHeight,
            Step::CheckDrawLimit, Step::LimitResetZoom, Step::LimitTakeOriginalWidth,
            Step::LimitTakeOriginalHeight, Step::LimitTakePictureWidth,
            Step::LimitTakePictureHeight, Step::ClearPicture, Step::SizePictureWidth,
            Step::SizePictureHeight, Step::DrawZoomed, Step::RestoreDefaultPointer,
            Step::ResetHorizontalBar, Step::ResetVerticalBar, Step::EnableHorizontalBar,
            Step::EnableVerticalBar, Step::KeepMiddleInView, Step::GrabX, Step::GrabY,
            Step::CheckButtonHeld, Step::DragLeft, Step::CheckLeftEdge, Step::StopAtLeftEdge,
            Step::CheckRightEdge, Step::StopAtRightEdge, Step::DragTop, Step::CheckTopEdge,
            Step::StopAtTopEdge, Step::CheckBottomEdge, Step::StopAtBottomEdge, Step::MovePicture,
            Step::HorizontalPercent, Step::VerticalPercent, Step::SetHorizontalBarByPercent,
            Step::SetVerticalBarByPercent, Step::SetGrownHorizontalBar, Step::SetGrownVerticalBar,
            Step::ZoomIn, Step::ZoomOut, Step::ClearSaveName, Step::SetSaveTitle,
            Step::SetSaveFilter, Step::AskSaveName, Step::TakeSaveName, Step::CheckNamed,
            Step::CheckTargetExists, Step::AskOverwrite, Step::CheckOverwriteAnswer,
            Step::MakeTargetWritable, Step::AnswerYesForNewFile, Step::CheckCopyAnswer,
            Step::CopyWorkbook, Step::SayDone, Step::CopyPicture, Step::PrintWorkbook,
            Step::SavePdf, Step::SaveXlsx, Step::RemoveWorkbookOnBack, Step::ShowMainWindow,
            Step::HidePreview, Step::RemoveWorkbookOnClose, Step::ProcessEvents,
            Step::ProcessEventsAgain),
        (std::vector<std::pair<QString, int>>{{release, 104}, {release, 106}}));
}
