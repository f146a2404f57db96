/*
 * The viewport's arithmetic and procedures. Conversions that throw "Overflow" outside 16 or 32
 * bits back a small scroll-bar model whose onChange runs synchronously. handOver resets
 * everything, and the next Form_Activate copies Picture1's picture to Zoom_Ori, sets zoom 1.0,
 * draws through RedrawImage and sizes the bars through SetupScrollbars. StepZoom and ApplyZoom
 * redraw from Zoom_Ori's working size. Bar changes move Picture1 through HScroll1_Change and
 * VScroll1_Change, while mouse drags move Picture1 directly and the release syncs the bars back.
 * Grown tables take the 32-bit path with a computed step; other pictures keep the 16-bit checks
 * and the size limit.
 */
#include "preview/viewport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "preview/form2_reports.h"

namespace kelvaron::preview {

namespace Procedure = reports::Procedure;
namespace Step = reports::Step;

namespace {

[[noreturn]] void overflow() { throw std::overflow_error("Overflow"); }

// The product of a scroll step and a scroll value, negated: where the bar's
// value puts Picture1's left or top edge. Formed in 16 bits, except for a
// grown table.
float positionOfBar(std::int16_t step, std::int16_t value, bool grown) {
    // The product is formed in 32 bits so its range can be tested; both it and its negation must
    // fit, e.g. step 10 × value 3277 = 32770 throws unless the table is grown.
    const auto fits = [](std::int32_t v) {
        return v >= std::numeric_limits<std::int16_t>::min() &&
               v <= std::numeric_limits<std::int16_t>::max();
    };
    const std::int32_t product = std::int32_t{step} * std::int32_t{value};
    if (!grown && (!fits(product) || !fits(-product))) overflow();
    return static_cast<float>(-product);
}

// A grown table's bar: enabled while the picture is larger than the frame's
// inside, a step of at least 10 twips that keeps Max within 16 bits, and the
// value that shows `position` (Picture1's left or top).
void setUpGrownBar(ScrollBar& bar, std::int16_t& step, std::int32_t pictureSize,
                   std::int32_t innerSize, double position) {
    // A 64-bit difference cannot overflow even for extreme 32-bit sizes.
    const std::int64_t difference = std::int64_t{pictureSize} - innerSize;
    if (difference <= 0) {
        bar.setEnabled(false);
        step = 0;
        bar.setMax(0);
        return;
    }
    constexpr std::int64_t kMaxValue = std::numeric_limits<std::int16_t>::max();
    // The step is the ceiling of difference/32767, at least 10: a difference of 500000 gives step
    // 16 and Max ceil(500000/16) = 31250; a difference of 2000 gives step 10 and Max 200.
    step = static_cast<std::int16_t>(
        std::max<std::int64_t>(10, (difference + kMaxValue - 1) / kMaxValue));
    bar.setEnabled(true);
    bar.setMax(static_cast<std::int16_t>((difference + step - 1) / step));
    // Position is the negative offset of Picture1, so position -1234 with step 10 gives value
    // round(123.4) = 123, clamped to 0..Max.
    const double value =
        std::clamp(std::round(-position / step), 0.0, static_cast<double>(bar.max()));
    bar.setValue(static_cast<std::int16_t>(value));
}

// Range and step of one scroll bar from the outer sizes of the picture and
// the frame along its axis.
void setUpBar(ScrollBar& bar, std::int16_t& step, std::int32_t pictureSize,
              std::int32_t frameSize) {
    // Up to 100 twips of difference the bar moves 1 twip per unit; beyond that 10 twips per unit,
    // e.g. picture 9500 and frame 9330 give a difference of 170, Max 17 and step 10. A disabled
    // bar keeps its Max and Value.
    const float difference = static_cast<float>(pictureSize) - static_cast<float>(frameSize);
    if (pictureSize <= frameSize) {
        bar.setEnabled(false);
        step = 0;
    } else if (difference <= 100.0f) {
        bar.setEnabled(true);
        bar.setMax(roundToInt16(difference));
        step = 1;
        bar.setValue(0);
    } else {
        bar.setEnabled(true);
        bar.setMax(roundToInt16(difference / 10.0f));
        step = 10;
        bar.setValue(0);
    }
}

// How far (in percent) Picture1 is scrolled along one axis: its offset over
// the difference of the outer sizes.
std::int32_t scrolledPercent(float position, std::int32_t pictureSize, std::int32_t frameSize) {
    const float difference = static_cast<float>(pictureSize) - static_cast<float>(frameSize);
    // A picture exactly as large as the frame has no scroll range, and this throws to the caller's
    // trap.
    if (difference == 0.0f) throw std::domain_error("Division by zero");
    // Example: position -85 over a difference of 170 gives 50.
    return roundToInt32(std::fabs(static_cast<double>(position)) / static_cast<double>(difference) *
                        100.0);
}

void setBarByPercent(ScrollBar& bar, std::int16_t percent) {
    if (percent < 0) return;
    // With percent 50 and Max 17, v is 8.5, which rounds to 8; v exceeds Max only when percent is
    // above 100.
    const double v = percent / 100.0 * bar.max();
    if (v <= bar.max()) bar.setValue(roundToInt16(v));
}

}  // namespace

std::int32_t roundToInt32(double value) {
    // nearbyint rounds in the current mode, to nearest with ties to even by default (2.5 gives 2);
    // the negated test also rejects NaN, since every comparison with NaN is false.
    const double r = std::nearbyint(value);
    if (!(r >= std::numeric_limits<std::int32_t>::min() &&
          r <= std::numeric_limits<std::int32_t>::max()))
        overflow();
    return static_cast<std::int32_t>(r);
}

std::int16_t roundToInt16(double value) {
    const double r = std::nearbyint(value);
    if (!(r >= std::numeric_limits<std::int16_t>::min() &&
          r <= std::numeric_limits<std::int16_t>::max()))
        overflow();
    return static_cast<std::int16_t>(r);
}

std::int32_t floorToInt32(double value) {
    // floor goes towards minus infinity, so -0.5 gives -1.
    const double r = std::floor(value);
    if (!(r >= std::numeric_limits<std::int32_t>::min() &&
          r <= std::numeric_limits<std::int32_t>::max()))
        overflow();
    return static_cast<std::int32_t>(r);
}

Picture Picture::fromImage(const QImage& image) {
    if (image.isNull()) return {};
    // Each pixel counts kTwipsPerPixel twips, so a 100 × 50 image at 15 twips per pixel is 1500 ×
    // 750.
    return {image, image.width() * kTwipsPerPixel, image.height() * kTwipsPerPixel};
}

// --- ScrollBar ----------------------------------------------------------

void ScrollBar::setMax(std::int16_t max) {
    max_ = max;
    // Only a Max below the current Value changes Value, and a negative Max puts Value at 0;
    // onChange fires in that case alone.
    if (value_ > max_) {
        value_ = max_ < 0 ? 0 : max_;
        if (onChange) onChange();
    }
}

void ScrollBar::setValue(std::int16_t value) {
    // The range is checked before the equality test, so an out-of-range value throws even when
    // nothing would change.
    if (value < 0 || value > max_) throw std::invalid_argument("Invalid property value");
    if (value == value_) return;
    value_ = value;
    if (onChange) onChange();
}

void ScrollBar::reset() {
    // onChange is kept and not run, so a reset bar does not move Picture1.
    max_ = 32767;
    value_ = 0;
    enabled_ = true;
}

// --- Viewport -----------------------------------------------------------

Viewport::Viewport(shell::UserInteraction& ui, std::int32_t frameWidth, std::int32_t frameHeight,
                   std::int32_t frameBorder)
    : ui_(ui) {
    Picture2.width = frameWidth;
    Picture2.height = frameHeight;
    Picture2.border = frameBorder;
    // The handlers capture this, which is why Viewport cannot be copied.
    HScroll1.onChange = [this] { HScroll1_Change(); };
    VScroll1.onChange = [this] { VScroll1_Change(); };
}

void Viewport::handOver(Picture picture, bool grownTable) {
    grown = grownTable;
    Picture1.picture = std::move(picture);
    // Picture1's outer size is the picture plus Picture1's own border, which is 0 unless set.
    Picture1.setWidth(Picture1.picture.width + Picture1.border);
    Picture1.setHeight(Picture1.picture.height + Picture1.border);
    Picture1.left = 0;
    Picture1.top = 0;
    // Clearing the drawing makes Picture1 show its own picture until the first redraw.
    drawing.reset();
    HScroll1.reset();
    VScroll1.reset();
    mHScrollStep = 0;
    mVScrollStep = 0;
    // The steps go back to 0 and the set-up flag is raised, so the next Form_Activate rebuilds
    // zoom, Zoom_Ori and the bars.
    mFirstActivate = true;
}

void Viewport::Form_Activate() {
    reports::Trap<Procedure::Activate> trap(ui_);
    bool setUp = false;
    trap(Step::ReadFirstActivation, [&] { setUp = mFirstActivate; });
    if (setUp) {
        // Picture1: persistent drawing, auto-size, white background. Only
        // auto-size changes the model: the surface takes its picture's size.
        trap(Step::KeepPictureDrawn, [] {});
        trap(Step::AutoSizePicture, [&] {
            // An empty picture (a failed render) leaves Picture1's size as it is.
            if (Picture1.picture.isEmpty()) return;
            Picture1.setWidth(Picture1.picture.width + Picture1.border);
            Picture1.setHeight(Picture1.picture.height + Picture1.border);
        });
        trap(Step::WhitenPicture, [] {});
        // Zoom_Ori: persistent drawing, hidden, Picture1's outer size, and
        // Picture1's picture.
        trap(Step::KeepOriginalDrawn, [] {});
        trap(Step::HideOriginal, [] {});
        trap(Step::SizeOriginalWidth, [&] { Zoom_Ori.setWidth(Picture1.width); });
        trap(Step::SizeOriginalHeight, [&] { Zoom_Ori.setHeight(Picture1.height); });
        trap(Step::CopyOriginalPicture, [&] { Zoom_Ori.picture = Picture1.picture; });
        trap(Step::ActivateResetZoom, [&] { mZoom = 1.0f; });
        // Zoom_Ori is borderless, so its inner width equals its outer width: 9000 gives a working
        // width of 8998.
        trap(Step::ActivateTakeOriginalWidth,
             [&] { mOriWidth = roundToInt32(Zoom_Ori.scaleWidth() - 2.0); });
        trap(Step::ActivateTakeOriginalHeight,
             [&] { mOriHeight = roundToInt32(Zoom_Ori.scaleHeight() - 2.0); });
        // At zoom 1.0 the displayed size equals the working size of the original.
        trap(Step::ActivateTakePictureWidth, [&] { mPicWidth = floorToInt32(mOriWidth * 1.0); });
        trap(Step::ActivateTakePictureHeight, [&] { mPicHeight = floorToInt32(mOriHeight * 1.0); });
        trap(Step::DrawFirstPicture, [&] { RedrawImage(); });
        trap(Step::SetUpScrollBars, [&] { SetupScrollbars(); });
    }
    // This runs on every activation, so later activations skip the set-up until the next handOver.
    trap(Step::ClearFirstActivation, [&] { mFirstActivate = false; });
}

void Viewport::RedrawImage() {
    reports::Trap<Procedure::Redraw> trap(ui_);
    trap(Step::ScaleWidth, [&] {
        // Zoom always scales from Zoom_Ori's working size: 8998 × 0.25 = 2249.5, floored to 2249.
        mPicWidth = floorToInt32(static_cast<double>(mOriWidth) * static_cast<double>(mZoom));
    });
    trap(Step::ScaleHeight, [&] {
        mPicHeight = floorToInt32(static_cast<double>(mOriHeight) * static_cast<double>(mZoom));
    });
    bool tooLarge = false;
    trap(Step::CheckDrawLimit, [&] {
        // Example: 8998 × 2.75 = 24744.5 gives 24744, which reaches 17000, so a non-grown picture
        // is not drawn at 2.75.
        tooLarge = !grown && (mPicWidth >= kMaxDrawWidth || mPicHeight >= kMaxDrawHeight);
    });
    if (tooLarge) {
        // The size limit is no failure: back to 1.0 without drawing, so the
        // screen keeps the last drawn picture and the next step starts at 1.0.
        trap(Step::LimitResetZoom, [&] { mZoom = 1.0f; });
        // The sizes are taken again at 1.0 so they match the reset zoom, while Picture1 and the
        // bars keep the last drawing.
        trap(Step::LimitTakeOriginalWidth,
             [&] { mOriWidth = roundToInt32(Zoom_Ori.scaleWidth() - 2.0); });
        trap(Step::LimitTakeOriginalHeight,
             [&] { mOriHeight = roundToInt32(Zoom_Ori.scaleHeight() - 2.0); });
        trap(Step::LimitTakePictureWidth, [&] { mPicWidth = floorToInt32(mOriWidth * 1.0); });
        trap(Step::LimitTakePictureHeight, [&] { mPicHeight = floorToInt32(mOriHeight * 1.0); });
        return;
    }
    // A grown table keeps the point in the middle of the frame where it is
    // in the picture.
    const auto middle = [](float position, std::int32_t size, std::int32_t inner) {
        // The fraction of the picture's size at the frame's middle is taken before Picture1 is
        // resized, e.g. inner 9270, left -1000 and width 20000 give (4635 + 1000) / 20000 =
        // 0.28175.
        return size > 0 ? (inner / 2.0 - position) / size : 0.0;
    };
    const double middleX = middle(Picture1.left, Picture1.width, Picture2.scaleWidth());
    const double middleY = middle(Picture1.top, Picture1.height, Picture2.scaleHeight());
    // Picture1's own picture is dropped; from here on it shows only the stretched drawing.
    trap(Step::ClearPicture, [&] { Picture1.picture = {}; });
    trap(Step::SizePictureWidth, [&] { Picture1.setWidth(mPicWidth); });
    trap(Step::SizePictureHeight, [&] { Picture1.setHeight(mPicHeight); });
    trap(Step::DrawZoomed, [&] {
        drawing = Drawing{mOriWidth, mOriHeight, mPicWidth, mPicHeight};
        ++drawCount;
    });
    trap(Step::RestoreDefaultPointer, [&] {
        if (onDefaultPointer) onDefaultPointer();
    });
    // A nonzero Value fires onChange, so Picture1 goes back to 0 with the old step.
    trap(Step::ResetHorizontalBar, [&] { HScroll1.setValue(0); });
    trap(Step::ResetVerticalBar, [&] { VScroll1.setValue(0); });
    // Only Enabled follows the new size here; a non-grown picture keeps the Max and step set by
    // SetupScrollbars.
    trap(Step::EnableHorizontalBar,
         [&] { HScroll1.setEnabled(Picture2.scaleWidth() < mPicWidth); });
    trap(Step::EnableVerticalBar,
         [&] { VScroll1.setEnabled(Picture2.scaleHeight() < mPicHeight); });
    if (grown)
        trap(Step::KeepMiddleInView, [&] {
            // The new position puts the same fraction back at the middle: 4635 - 0.28175 × 40000 =
            // -6635 for a new width of 40000.
            setUpGrownBar(HScroll1, mHScrollStep, Picture1.width, Picture2.scaleWidth(),
                          Picture2.scaleWidth() / 2.0 - middleX * Picture1.width);
            setUpGrownBar(VScroll1, mVScrollStep, Picture1.height, Picture2.scaleHeight(),
                          Picture2.scaleHeight() / 2.0 - middleY * Picture1.height);
            // The handlers are called directly because setValue fires nothing when the value is
            // unchanged, while the step may have changed.
            HScroll1_Change();
            VScroll1_Change();
        });
}

void Viewport::SetupScrollbars() {
    // Picture1 returns to the corner first, so the bars' Value 0 matches its position.
    Picture1.top = 0;
    Picture1.left = 0;
    if (grown) {
        setUpGrownBar(HScroll1, mHScrollStep, Picture1.width, Picture2.scaleWidth(), 0);
        setUpGrownBar(VScroll1, mVScrollStep, Picture1.height, Picture2.scaleHeight(), 0);
        // Called directly because an unchanged Value does not fire onChange, yet the new step must
        // place Picture1.
        HScroll1_Change();
        VScroll1_Change();
        return;
    }
    // Non-grown bars compare outer sizes; grown bars use the frame's inner size.
    setUpBar(HScroll1, mHScrollStep, Picture1.width, Picture2.width);
    setUpBar(VScroll1, mVScrollStep, Picture1.height, Picture2.height);
}

void Viewport::StepZoom(std::int32_t direction) {
    // Multiples of 0.25 are exact in binary floating point, so stepping reaches 0.25 and 2.75
    // exactly.
    const float z = direction == 0 ? mZoom + kZoomStep : mZoom - kZoomStep;
    ApplyZoom(z);
}

void Viewport::ApplyZoom(float z) {
    // A zoom outside the range is ignored, leaving mZoom and the picture unchanged.
    if (z >= kMinZoom && z <= kMaxZoom) {
        mZoom = z;
        RedrawImage();
    }
}

void Viewport::SetHScrollbarByPercent(ScrollBar& HScrollbar, std::int16_t percent) {
    setBarByPercent(HScrollbar, percent);
}

void Viewport::SetVScrollbarByPercent(ScrollBar& VScrollbar, std::int16_t percent) {
    setBarByPercent(VScrollbar, percent);
}

void Viewport::HScroll1_Change() {
    // Example: step 10 and value 17 put Picture1's left edge at -170.
    Picture1.left = positionOfBar(mHScrollStep, HScroll1.value(), grown);
}

void Viewport::VScroll1_Change() {
    Picture1.top = positionOfBar(mVScrollStep, VScroll1.value(), grown);
}

std::int32_t Viewport::scrollStep(const ScrollBar& bar) const {
    // The bar is identified by address; any bar other than HScroll1 gets the vertical step.
    const std::int16_t step = &bar == &HScroll1 ? mHScrollStep : mVScrollStep;
    // A bar with no step (0, when disabled) still reports 1.
    return step > 0 ? step : 1;
}

void Viewport::picture1_MouseDown(int /*button*/, int /*shift*/, float x, float y) {
    reports::Trap<Procedure::GrabPicture> trap(ui_);
    trap(Step::GrabX, [&] { mDragStartX = x; });
    trap(Step::GrabY, [&] { mDragStartY = y; });
}

void Viewport::picture1_MouseMove(int buttons, int /*shift*/, float x, float y) {
    reports::Trap<Procedure::DragPicture> trap(ui_);
    bool held = false;
    // With no button held, moving the pointer does not pan.
    trap(Step::CheckButtonHeld, [&] { held = buttons != 0; });
    if (!held) return;

    // Keep the grabbed point under the pointer, but never drag an edge of the
    // picture into the frame: first the upper limit 0, then the lower one.
    float left = 0;
    bool beyond = false;
    // Because x is in Picture1's own coordinates, adding x - start keeps the grabbed point under
    // the pointer: left -500, start 300 and x 250 give -550.
    trap(Step::DragLeft, [&] { left = Picture1.left - mDragStartX + x; });
    trap(Step::CheckLeftEdge, [&] { beyond = left > 0; });
    if (beyond) {
        trap(Step::StopAtLeftEdge, [&] { left = 0; });
    } else {
        // The lower limit is inner width minus picture width: inner 9270 and width 12000 stop the
        // left edge at -2730.
        trap(Step::CheckRightEdge, [&] {
            beyond =
                static_cast<float>(Picture2.scaleWidth()) - static_cast<float>(Picture1.width) >
                left;
        });
        if (beyond)
            trap(Step::StopAtRightEdge, [&] {
                left =
                    static_cast<float>(Picture2.scaleWidth()) - static_cast<float>(Picture1.width);
            });
    }

    float top = 0;
    beyond = false;
    trap(Step::DragTop, [&] { top = Picture1.top - mDragStartY + y; });
    trap(Step::CheckTopEdge, [&] { beyond = top > 0; });
    if (beyond) {
        trap(Step::StopAtTopEdge, [&] { top = 0; });
    } else {
        // The same clamp as the horizontal one, with the inner height and the picture height.
        trap(Step::CheckBottomEdge, [&] {
            beyond =
                static_cast<float>(Picture2.scaleHeight()) - static_cast<float>(Picture1.height) >
                top;
        });
        if (beyond)
            trap(Step::StopAtBottomEdge, [&] {
                top = static_cast<float>(Picture2.scaleHeight()) -
                      static_cast<float>(Picture1.height);
            });
    }

    // Both coordinates are assigned together in one step after both clamps.
    trap(Step::MovePicture, [&] {
        Picture1.left = left;
        Picture1.top = top;
    });
}

void Viewport::Picture1_MouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
    reports::Trap<Procedure::ReleasePicture> trap(ui_);
    if (grown) {
        // The bars take the values of the position the drag reached; the
        // picture moves less than a step to that value's place (an edge
        // reached stays in view).
        const auto valueAt = [](float position, std::int16_t step, const ScrollBar& bar) {
            // Position -1234 with step 10 gives ceil(123.4 - 0.001) = 124, so the picture moves on
            // to -1240 and the edge stays in view; the 0.001 keeps an exact multiple such as -1230
            // at 123.
            const double units = std::ceil(-static_cast<double>(position) / step - 1e-3);
            return static_cast<std::int16_t>(
                std::clamp(units, 0.0, static_cast<double>(bar.max())));
        };
        trap(Step::SetGrownHorizontalBar, [&] {
            // A step of 0 means the bar was never set up, so its Value is left alone.
            if (mHScrollStep > 0) HScroll1.setValue(valueAt(Picture1.left, mHScrollStep, HScroll1));
        });
        trap(Step::SetGrownVerticalBar, [&] {
            if (mVScrollStep > 0) VScroll1.setValue(valueAt(Picture1.top, mVScrollStep, VScroll1));
        });
        return;
    }
    std::int32_t h = 0;
    std::int32_t v = 0;
    // Non-grown bars follow the drag as a percentage of the outer-size difference; a picture as
    // large as the frame makes this throw.
    trap(Step::HorizontalPercent,
         [&] { h = scrolledPercent(Picture1.left, Picture1.width, Picture2.width); });
    trap(Step::VerticalPercent,
         [&] { v = scrolledPercent(Picture1.top, Picture1.height, Picture2.height); });
    // Example: left -85 over a difference of 170 gives 50%, with Max 17 this is Value 8, and
    // onChange moves Picture1 to -80.
    trap(Step::SetHorizontalBarByPercent,
         [&] { SetHScrollbarByPercent(HScroll1, roundToInt16(h)); });
    trap(Step::SetVerticalBarByPercent, [&] { SetVScrollbarByPercent(VScroll1, roundToInt16(v)); });
}

}  // namespace kelvaron::preview
