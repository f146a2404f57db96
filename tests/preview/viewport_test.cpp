// The viewport's twips arithmetic: set-up, redraw and its size limit, zoom
// steps, scroll bars and mouse panning, without a window.

#include "preview/viewport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "fake_user_interaction.h"

using namespace kelvaron;
using preview::Picture;
using preview::ScrollBar;
using preview::Viewport;

namespace {

// A picture of the given size in twips (no pixels needed for arithmetic).
Picture pictureOfTwips(std::int32_t width, std::int32_t height) {
    return Picture{QImage(), width, height};
}

class ViewportTest : public testing::Test {
  protected:
    // Hands over a picture whose working size (outer size minus 2) is the
    // given one, and activates, as the window does when it is shown.
    void setUpWithWorkingSize(std::int32_t width, std::int32_t height) {
        v.handOver(pictureOfTwips(width + 2, height + 2));
        v.Form_Activate();
    }
    // Reports of the error trap, from the label on.
    std::vector<QString> reports() const {
        std::vector<QString> out;
        for (const auto& m : ui.errorReports())
            out.push_back(m.text.section(QStringLiteral("\r\n"), 1));
        return out;
    }

    test::FakeUserInteraction ui;
    Viewport v{ui};
};

TEST_F(ViewportTest, RoundingIsHalfToEvenAndFloorIsTowardsMinusInfinity) {
    EXPECT_EQ(preview::roundToInt32(10.5), 10);
    EXPECT_EQ(preview::roundToInt32(11.5), 12);
    EXPECT_EQ(preview::roundToInt32(-2.5), -2);
    EXPECT_EQ(preview::floorToInt32(-2.5), -3);
    EXPECT_EQ(preview::roundToInt16(32767.4), 32767);
    EXPECT_THROW(preview::roundToInt16(32767.5), std::overflow_error);
    EXPECT_THROW(preview::roundToInt16(-32769), std::overflow_error);
}

TEST_F(ViewportTest, FirstActivationSetsUpFromThePictureAndLaterOnesChangeNothing) {
    setUpWithWorkingSize(12000, 9000);
    EXPECT_FLOAT_EQ(v.mZoom, 1.0f);
    EXPECT_EQ(v.mOriWidth, 12000);
    EXPECT_EQ(v.mOriHeight, 9000);
    EXPECT_EQ(v.Zoom_Ori.width, 12002);
    EXPECT_EQ(v.Picture1.width, 12000);  // drawn at mPicWidth
    EXPECT_EQ(v.Picture1.height, 9000);
    ASSERT_TRUE(v.drawing.has_value());
    EXPECT_EQ(v.drawing->sourceWidth, 12000);
    EXPECT_EQ(v.drawing->width, 12000);
    EXPECT_TRUE(v.Picture1.picture.isEmpty());  // only the drawing shows
    EXPECT_FALSE(v.mFirstActivate);
    // 12000 - 9330 = 2670 -> Max 267 in steps of 10; 9000 - 7425 = 1575 -> 158 (157.5 to even).
    EXPECT_EQ(v.HScroll1.max(), 267);
    EXPECT_EQ(v.mHScrollStep, 10);
    EXPECT_EQ(v.VScroll1.max(), 158);
    EXPECT_TRUE(v.HScroll1.enabled());

    v.StepZoom(0);
    v.HScroll1.setValue(5);
    const int draws = v.drawCount;
    v.Form_Activate();
    EXPECT_FLOAT_EQ(v.mZoom, 1.25f);
    EXPECT_EQ(v.HScroll1.value(), 5);
    EXPECT_EQ(v.drawCount, draws);
    EXPECT_TRUE(reports().empty());
}

struct SetupCase {
    const char* name;
    std::int32_t widthOverFrame;  // Picture1's outer width minus Picture2's
    bool enabled;
    std::int16_t max;
    std::int16_t step;
};

class SetupScrollbarsTest : public ViewportTest, public testing::WithParamInterface<SetupCase> {};

TEST_P(SetupScrollbarsTest, RangeAndStepFollowTheSizeDifference) {
    const SetupCase& c = GetParam();
    // Both axes alike; Picture1's outer size is the working size at zoom 1.0.
    setUpWithWorkingSize(Viewport::kFrameWidth + c.widthOverFrame,
                         Viewport::kFrameHeight + c.widthOverFrame);
    EXPECT_EQ(v.HScroll1.enabled(), c.enabled);
    EXPECT_EQ(v.HScroll1.max(), c.max);
    EXPECT_EQ(v.mHScrollStep, c.step);
    EXPECT_EQ(v.VScroll1.enabled(), c.enabled);
    EXPECT_EQ(v.VScroll1.max(), c.max);
    EXPECT_EQ(v.mVScrollStep, c.step);
    EXPECT_EQ(v.HScroll1.value(), 0);
    EXPECT_EQ(v.Picture1.left, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetupScrollbarsTest,
    testing::Values(SetupCase{"Wider105", 105, true, 10, 10},  // round(10.5) = 10
                    SetupCase{"Wider115", 115, true, 12, 10},  // round(11.5) = 12
                    SetupCase{"Wider100", 100, true, 100, 1}, SetupCase{"Wider1", 1, true, 1, 1},
                    SetupCase{"EqualSize", 0, false, 32767, 0},
                    SetupCase{"Narrower", -4000, false, 32767, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewportTest, ZoomStepsStopAtBothEnds) {
    setUpWithWorkingSize(3000, 2000);
    std::vector<float> zooms;
    for (int i = 0; i < 8; ++i) {
        v.StepZoom(0);
        zooms.push_back(v.mZoom);
    }
    EXPECT_EQ(zooms, (std::vector<float>{1.25f, 1.5f, 1.75f, 2.0f, 2.25f, 2.5f, 2.75f, 2.75f}));
    EXPECT_EQ(v.Picture1.width, 8250);  // floor(3000 * 2.75)
    const int drawsAtTop = v.drawCount;
    v.StepZoom(0);
    EXPECT_EQ(v.drawCount, drawsAtTop);  // ignored: nothing drawn

    v.ApplyZoom(1.0f);
    zooms.clear();
    for (int i = 0; i < 4; ++i) {
        v.StepZoom(1);
        zooms.push_back(v.mZoom);
    }
    EXPECT_EQ(zooms, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.25f}));
    EXPECT_EQ(v.Picture1.width, 750);
    EXPECT_EQ(v.Picture1.height, 500);
    // Any non-zero direction is out; out of range factors are ignored.
    v.ApplyZoom(0.0f);
    v.ApplyZoom(3.0f);
    EXPECT_FLOAT_EQ(v.mZoom, 0.25f);
    EXPECT_TRUE(reports().empty());
}

TEST_F(ViewportTest, SizeLimitResetsTheFactorWithoutDrawing) {
    setUpWithWorkingSize(12000, 15000);
    v.HScroll1.setValue(20);  // scrolled to -200
    const int draws = v.drawCount;
    v.StepZoom(0);  // 1.25: height 18750 breaks the limit
    EXPECT_FLOAT_EQ(v.mZoom, 1.0f);
    EXPECT_EQ(v.mPicWidth, 12000);
    EXPECT_EQ(v.mPicHeight, 15000);
    EXPECT_EQ(v.drawCount, draws);
    EXPECT_EQ(v.Picture1.width, 12000);  // the 1.0 picture stays on screen,
    EXPECT_EQ(v.Picture1.left, -200);    // where it was
    EXPECT_EQ(v.HScroll1.value(), 20);

    v.StepZoom(1);  // from 1.0: 0.75
    EXPECT_FLOAT_EQ(v.mZoom, 0.75f);
    EXPECT_EQ(v.Picture1.width, 9000);
    EXPECT_EQ(v.Picture1.height, 11250);
    EXPECT_EQ(v.drawCount, draws + 1);
    EXPECT_EQ(v.Picture1.left, 0);
    EXPECT_EQ(v.HScroll1.value(), 0);
    // Enabled follows the inner frame size: 9000 < 9270 is not wider.
    EXPECT_FALSE(v.HScroll1.enabled());
    EXPECT_TRUE(v.VScroll1.enabled());
}

TEST_F(ViewportTest, LimitBoundariesAre16999By17999) {
    struct Case {
        std::int32_t width, height;
        bool drawn;
    };
    for (const Case& c :
         {Case{16999, 17999, true}, Case{17000, 100, false}, Case{100, 18000, false}}) {
        Viewport w{ui};
        w.handOver(pictureOfTwips(c.width + 2, c.height + 2));
        w.Form_Activate();
        EXPECT_EQ(w.drawing.has_value(), c.drawn) << c.width << "x" << c.height;
    }
}

TEST_F(ViewportTest, OversizedOriginalShowsTheAssignedPictureAndSetsUpBarsFromIt) {
    setUpWithWorkingSize(17000, 5000);
    EXPECT_FALSE(v.drawing.has_value());
    EXPECT_EQ(v.Picture1.width, 17002);
    EXPECT_FALSE(v.Picture1.picture.isEmpty());
    EXPECT_EQ(v.HScroll1.max(), 767);  // round((17002 - 9330) / 10) = round(767.2)
    EXPECT_EQ(v.mHScrollStep, 10);
}

TEST_F(ViewportTest, ScrollBarValueMovesThePictureByWholeSteps) {
    setUpWithWorkingSize(12000, 7425 + 50);
    v.HScroll1.setValue(37);
    EXPECT_EQ(v.Picture1.left, -370);
    v.VScroll1.setValue(50);  // step 1
    EXPECT_EQ(v.Picture1.top, -50);
    EXPECT_THROW(v.HScroll1.setValue(268), std::invalid_argument);  // beyond Max
    EXPECT_EQ(v.Picture1.left, -370);
}

TEST_F(ViewportTest, ChangeHandlerProductIs16Bit) {
    v.mHScrollStep = 10;
    v.HScroll1.setValue(3276);
    EXPECT_EQ(v.Picture1.left, -32760);
    EXPECT_THROW(v.HScroll1.setValue(3277), std::overflow_error);
}

TEST_F(ViewportTest, PictureThatFittedStaysPutWhenZoomedPastTheFrame) {
    setUpWithWorkingSize(8000, 5000);  // fits: bars disabled, step 0
    EXPECT_FALSE(v.HScroll1.enabled());
    v.StepZoom(0);
    v.StepZoom(0);  // 1.5: 12000 wide
    EXPECT_TRUE(v.HScroll1.enabled());
    EXPECT_EQ(v.HScroll1.max(), 32767);
    EXPECT_EQ(v.mHScrollStep, 0);
    v.HScroll1.setValue(500);
    EXPECT_EQ(v.HScroll1.value(), 500);
    EXPECT_EQ(v.Picture1.left, 0);
}

TEST_F(ViewportTest, ByPercentSetters) {
    struct Case {
        std::int16_t percent;
        std::int16_t expected;
    };
    for (auto setter : {&Viewport::SetHScrollbarByPercent, &Viewport::SetVScrollbarByPercent}) {
        for (const Case& c : {Case{50, 16}, Case{101, 7}, Case{-1, 7}, Case{100, 33}, Case{0, 0}}) {
            ScrollBar bar;
            bar.setMax(33);
            bar.setValue(7);
            setter(bar, c.percent);
            EXPECT_EQ(bar.value(), c.expected) << "percent " << c.percent;
        }
    }
}

// --- Mouse panning -----------------------------------------------------------

constexpr int kLeft = 1;
constexpr int kRight = 2;

class PanningTest : public ViewportTest {
  protected:
    // A press on Picture1 and one move of the pointer by (dx, dy) twips,
    // measured on Picture1 where it was at the press.
    void drag(float dx, float dy, int button = kLeft) {
        const float x = 1000, y = 1000;
        v.picture1_MouseDown(button, 0, x, y);
        // The pointer moved by (dx, dy) relative to where Picture1 was.
        v.picture1_MouseMove(button, 0, x + dx, y + dy);
    }
};

TEST_F(PanningTest, DragStopsAtTheEdgesOfALargePicture) {
    setUpWithWorkingSize(12000, 10000);  // inner frame 9270 x 7365
    drag(-50000, 0);
    EXPECT_EQ(v.Picture1.left, -2730);
    drag(-100, -100);  // already at the left limit; top moves
    EXPECT_EQ(v.Picture1.left, -2730);
    EXPECT_EQ(v.Picture1.top, -100);
    drag(50000, 50000);
    EXPECT_EQ(v.Picture1.left, 0);
    EXPECT_EQ(v.Picture1.top, 0);
    drag(-300, 0, kRight);  // any button pans
    EXPECT_EQ(v.Picture1.left, -300);
}

TEST_F(PanningTest, SmallPictureSitsAtZeroOrRightAligned) {
    setUpWithWorkingSize(5000, 4000);
    struct Case {
        float dx, dy;
        float left, top;
    };
    for (const Case& c : {Case{10, 10, 0, 0}, Case{-10, -10, 4270, 3365}, Case{0, 0, 4270, 3365},
                          Case{1, 1, 0, 0}}) {
        v.Picture1.left = 0;
        v.Picture1.top = 0;
        drag(c.dx, c.dy);
        EXPECT_EQ(v.Picture1.left, c.left) << c.dx;
        EXPECT_EQ(v.Picture1.top, c.top) << c.dy;
    }
}

TEST_F(PanningTest, MoveWithoutAButtonChangesNothing) {
    setUpWithWorkingSize(12000, 10000);
    v.picture1_MouseDown(kLeft, 0, 1000, 1000);
    v.picture1_MouseMove(0, 0, 500, 500);
    EXPECT_EQ(v.Picture1.left, 0);
    EXPECT_EQ(v.Picture1.top, 0);
}

TEST_F(PanningTest, ReleaseSnapsTheBarsToThePosition) {
    setUpWithWorkingSize(12000, 10000);
    ASSERT_EQ(v.HScroll1.max(), 267);
    v.Picture1.left = -2500;
    v.Picture1_MouseUp(kLeft, 0, 0, 0);
    // h = round(2500 / 2670 * 100) = round(93.63) = 94; value round(250.98) = 251.
    EXPECT_EQ(v.HScroll1.value(), 251);
    EXPECT_EQ(v.Picture1.left, -2510);
    EXPECT_EQ(v.VScroll1.value(), 0);  // top 0: 0 percent
    EXPECT_TRUE(reports().empty());
}

TEST_F(PanningTest, ReleaseAtTheBottomEdgeLeavesTheBarAndPicture) {
    setUpWithWorkingSize(12000, 7425 + 5000);  // 5000 taller than the outer frame
    v.VScroll1.setValue(3);
    drag(0, -50000);
    EXPECT_EQ(v.Picture1.top, 7365 - 12425);
    v.Picture1_MouseUp(kLeft, 0, 0, 0);  // v = round(5060 / 5000 * 100) = 101
    EXPECT_EQ(v.VScroll1.value(), 3);
    EXPECT_EQ(v.Picture1.top, -5060);
}

TEST_F(PanningTest, ReleaseOnAPictureSmallerThanTheFrame) {
    setUpWithWorkingSize(5000, 4000);
    v.HScroll1.setMax(20);  // as a set-up of a larger earlier picture may leave it
    v.HScroll1.setValue(5);
    v.Picture1.left = 0;
    v.Picture1_MouseUp(kLeft, 0, 0, 0);  // 0 percent: the bar goes to 0
    EXPECT_EQ(v.HScroll1.value(), 0);
    v.HScroll1.setValue(5);
    v.Picture1.left = 4270;
    v.Picture1_MouseUp(kLeft, 0, 0, 0);  // negative: left as it is
    EXPECT_EQ(v.HScroll1.value(), 5);
    EXPECT_TRUE(reports().empty());
}

TEST_F(PanningTest, EqualOuterWidthsReportDivisionByZeroAndSetTheBarToZero) {
    setUpWithWorkingSize(Viewport::kFrameWidth, 10000);
    v.HScroll1.setMax(10);
    v.HScroll1.setValue(4);
    v.Picture1_MouseUp(kLeft, 0, 0, 0);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_TRUE(
        reports()[0].startsWith("in Kelvaron2021/08/31.Form2.Picture1_MouseUp at line 100\r\r"));
    EXPECT_TRUE(ui.errorReports()[0].text.startsWith("Division by zero\r\n"));
    EXPECT_EQ(v.HScroll1.value(), 0);  // h stayed 0
}

TEST_F(PanningTest, PercentBeyond16BitsIsReportedAndTheBarKept) {
    setUpWithWorkingSize(Viewport::kFrameWidth + 1, 10000);  // outer difference 1 twip
    v.HScroll1.setValue(1);
    v.Picture1.left = -400;  // 40000 percent
    v.Picture1_MouseUp(kLeft, 0, 0, 0);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_TRUE(
        reports()[0].startsWith("in Kelvaron2021/08/31.Form2.Picture1_MouseUp at line 104\r\r"));
    EXPECT_EQ(v.HScroll1.value(), 1);
}

TEST_F(ViewportTest, AFailureInsideANestedProcedureIsReportedWithThatProceduresLabel) {
    // The drawing's pointer reset fails: RedrawImage reports it, whether the
    // first activation or a zoom step called it, and the caller goes on.
    v.onDefaultPointer = [] { throw std::runtime_error("no pointer"); };
    setUpWithWorkingSize(12000, 9000);
    v.StepZoom(0);
    const QString expected =
        QStringLiteral("no pointer\r\nin Kelvaron2021/08/31.Form2.RedrawImage at line 114\r\r");
    ASSERT_EQ(ui.errorReports().size(), 2u);
    for (const auto& report : ui.errorReports()) EXPECT_TRUE(report.text.startsWith(expected));
    EXPECT_FALSE(v.mFirstActivate);
    EXPECT_FLOAT_EQ(v.mZoom, 1.0f + preview::kZoomStep);
}

// --- Hand-overs ---------------------------------------------------------------

TEST_F(ViewportTest, EveryHandOverSetsTheViewportUpAfresh) {
    setUpWithWorkingSize(12000, 10000);
    v.StepZoom(1);
    v.HScroll1.setValue(50);
    v.Picture1.top = -500;

    // A second, smaller roster after "< Back".
    v.handOver(pictureOfTwips(9000 + 2, 6000 + 2));
    EXPECT_FALSE(v.drawing.has_value());  // the new picture shows as it is
    EXPECT_EQ(v.Picture1.width, 9002);
    EXPECT_EQ(v.Picture1.left, 0);
    v.Form_Activate();
    EXPECT_FLOAT_EQ(v.mZoom, 1.0f);
    EXPECT_EQ(v.Zoom_Ori.width, 9002);
    EXPECT_EQ(v.mOriWidth, 9000);
    EXPECT_EQ(v.Picture1.width, 9000);
    EXPECT_EQ(v.Picture1.top, 0);
    // It fits: both bars as on a first preview of this picture.
    EXPECT_FALSE(v.HScroll1.enabled());
    EXPECT_EQ(v.HScroll1.max(), 32767);
    EXPECT_EQ(v.HScroll1.value(), 0);
    EXPECT_EQ(v.mHScrollStep, 0);
    EXPECT_TRUE(reports().empty());
}

TEST_F(ViewportTest, WithoutAPictureZoomAndPanningDoNothingHarmful) {
    v.handOver(Picture{});
    v.Form_Activate();
    v.StepZoom(0);
    v.StepZoom(1);
    v.StepZoom(1);
    v.picture1_MouseDown(kLeft, 0, 0, 0);
    v.picture1_MouseMove(kLeft, 0, 100, 100);
    EXPECT_EQ(v.Picture1.width, 0);
    EXPECT_EQ(v.Picture1.height, 0);
    EXPECT_FALSE(v.HScroll1.enabled());
    EXPECT_FALSE(v.VScroll1.enabled());
    EXPECT_TRUE(reports().empty());
}

}  // namespace
