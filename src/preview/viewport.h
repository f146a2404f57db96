#pragma once
// The preview's picture viewport as plain state and arithmetic, in twips
// (1/1440 inch, 15 twips to a pixel at 96 dots per inch). Form2 asks this class
// where everything goes and only moves its widgets and draws accordingly.
//
// The three surfaces of the preview:
//   Picture2  the fixed frame that clips the picture (outer size with border)
//   Picture1  the movable surface inside Picture2 that carries the displayed
//             picture; Left and Top are measured from Picture2's inner corner
//   Zoom_Ori  the hidden holder of the original picture; every zoom step
//             scales from it, never from an already scaled picture
// and the two scroll bars HScroll1 and VScroll1 (Min 0, 16-bit Max and Value).
//
// A grown table (a roster of more players than the template's 27 rows) gives
// a taller picture than the size limit and the 16-bit scroll arithmetic were
// made for. Its viewport (`grown`) works at every size: no size limit (the
// window draws only the visible part), zooming both ways from 0.25 to 2.75,
// scroll bars set up afresh for each zoom with a step that keeps their Max in
// 16 bits, positions in 32 bits, and a release after a drag puts the bars at
// the value of the position reached. The place in the picture is kept
// through a zoom. A roster of up to 27 players keeps every step, limit and
// value below.
//
// Rounding: round() is to nearest with halves to the even neighbour,
// floor() is towards minus infinity; 16-bit and 32-bit conversions out of
// range fail with "Overflow" like any other failure of a statement.

#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>

#include "shell/user_interaction.h"
#include "shell/widget_units.h"

namespace kelvaron::preview {

// Twips per pixel at 96 dots per inch.
using shell::kTwipsPerPixel;

// Drawing is skipped from this width or height on (twips), so a zoom step
// cannot build an arbitrarily large picture.
inline constexpr std::int32_t kMaxDrawWidth = 17000;
inline constexpr std::int32_t kMaxDrawHeight = 18000;

// The zoom factors reachable with the zoom buttons, in steps of kZoomStep.
inline constexpr float kMinZoom = 0.25f;
inline constexpr float kMaxZoom = 2.75f;
inline constexpr float kZoomStep = 0.25f;

// Conversions with the rounding rules above; out of range throws
// std::overflow_error("Overflow").
std::int32_t roundToInt32(double value);
std::int16_t roundToInt16(double value);
std::int32_t floorToInt32(double value);

// Twips to whole pixels (rounded) and pixels to twips.
using shell::twipsToPixels;
inline double pixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }

// A picture: its image (may be null in tests) and its size in twips.
struct Picture {
    QImage image;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    // The picture of an image, 15 twips to each of its pixels; a null image
    // gives the empty picture.
    static Picture fromImage(const QImage& image);
};

// A picture surface. Width and Height are the outer size; the inner size
// (ScaleWidth, ScaleHeight) is smaller by the border, both ways together.
struct Surface {
    float left = 0;
    float top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t border = 0;  // outer minus inner size, both sides together
    Picture picture;          // the assigned picture; empty when there is none

    std::int32_t scaleWidth() const { return width - border; }
    std::int32_t scaleHeight() const { return height - border; }
    // Sizes never go below zero (only an empty picture asks for that).
    void setWidth(std::int32_t w) { width = w < 0 ? 0 : w; }
    void setHeight(std::int32_t h) { height = h < 0 ? 0 : h; }
};

// A scroll bar: Min 0, Max and Value 16-bit. Setting Value to a different
// value runs onChange at once, inside the code that set it.
class ScrollBar {
  public:
    std::int16_t max() const { return max_; }
    std::int16_t value() const { return value_; }
    bool enabled() const { return enabled_; }

    // A Max below the current Value pulls the Value down to it (a change).
    void setMax(std::int16_t max);
    // Throws std::invalid_argument("Invalid property value") outside 0..Max.
    void setValue(std::int16_t value);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // Back to the state of a freshly created bar: Max 32767, Value 0,
    // enabled; onChange does not run.
    void reset();

    std::function<void()> onChange;

  private:
    std::int16_t max_ = 32767;
    std::int16_t value_ = 0;
    bool enabled_ = true;
};

// What Picture1 shows after a redraw: the rectangle (0, 0, sourceWidth,
// sourceHeight) of Zoom_Ori's picture stretched into (0, 0, width, height).
struct Drawing {
    std::int32_t sourceWidth = 0;
    std::int32_t sourceHeight = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class Viewport {
  public:
    // Picture2 as laid out in the preview: 9330 x 7425 outer, a border of 60
    // (two pixels on each side).
    static constexpr std::int32_t kFrameWidth = 9330;
    static constexpr std::int32_t kFrameHeight = 7425;
    static constexpr std::int32_t kFrameBorder = 60;

    // Trapped failures are reported in `ui`.
    explicit Viewport(shell::UserInteraction& ui, std::int32_t frameWidth = kFrameWidth,
                      std::int32_t frameHeight = kFrameHeight,
                      std::int32_t frameBorder = kFrameBorder);
    Viewport(const Viewport&) = delete;
    Viewport& operator=(const Viewport&) = delete;

    // --- Window state -------------------------------------------------
    float mDragStartX = 0;  // press point on Picture1, its own coordinates
    float mDragStartY = 0;
    std::int16_t mHScrollStep = 0;  // twips of movement per HScroll1 unit: 0, 1 or 10
    std::int16_t mVScrollStep = 0;  // twips of movement per VScroll1 unit: 0, 1 or 10
    std::int32_t mOriWidth = 0;     // working size of the original picture
    std::int32_t mOriHeight = 0;
    std::int32_t mPicWidth = 0;  // size of the displayed picture at mZoom
    std::int32_t mPicHeight = 0;
    float mZoom = 1.0f;          // zoom factor, 0.25 to 2.75
    bool mFirstActivate = true;  // the viewport set-up is still to run
    bool grown = false;          // the picture of a grown table (see above)

    // --- Surfaces and bars ---------------------------------------------
    Surface Picture1;  // display surface, borderless, moved to scroll
    Surface Picture2;  // fixed viewport frame
    Surface Zoom_Ori;  // hidden holder of the original picture, borderless
    ScrollBar HScroll1;
    ScrollBar VScroll1;
    // What Picture1 shows: a stretched drawing from Zoom_Ori, or (when
    // empty) its own picture at its own size.
    std::optional<Drawing> drawing;
    // Counts the drawings made, so the window knows when to scale anew.
    int drawCount = 0;

    // RedrawImage's RestoreDefaultPointer step (the window's pointer back to
    // the default).
    std::function<void()> onDefaultPointer;

    // --- Hand-over ------------------------------------------------------
    // A new picture for Picture1 (an empty one when rendering failed). It
    // takes the picture's size at once, and the whole viewport goes back to
    // its state before the set-up: the next Form_Activate copies the picture
    // to Zoom_Ori, starts at zoom 1.0 and sets up the scroll bars afresh, so
    // a preview after "< Back" behaves exactly like the first.
    void handOver(Picture picture, bool grownTable = false);

    // --- Procedures -----------------------------------------------------
    // The viewport set-up on the first activation after a hand-over (or after
    // load); every later activation changes nothing. Trapped.
    void Form_Activate();
    // Scales the original picture at mZoom into Picture1, unless that would
    // reach the size limit: then mZoom goes back to 1.0 and nothing is drawn.
    // Trapped.
    void RedrawImage();
    // Scroll-bar ranges and steps from the size difference of Picture1 and
    // Picture2. Throws to the caller's trap.
    void SetupScrollbars();
    // One zoom step: direction 0 = in, anything else = out.
    void StepZoom(std::int32_t direction);
    // Zooms to z when it is within 0.25 to 2.75; otherwise does nothing.
    void ApplyZoom(float z);
    // Moves the bar to `percent` of its Max; a negative percent, or one that
    // gives more than Max, leaves the bar as it is.
    static void SetHScrollbarByPercent(ScrollBar& HScrollbar, std::int16_t percent);
    static void SetVScrollbarByPercent(ScrollBar& VScrollbar, std::int16_t percent);

    // The scroll bars' change handlers: Picture1 to -(step x value), the
    // product in 16 bits.
    void HScroll1_Change();
    void VScroll1_Change();

    // Twips the picture moves for one unit of a bar (its step; 1 when it has none).
    std::int32_t scrollStep(const ScrollBar& bar) const;

    // Mouse panning, X and Y in Picture1's own coordinates (twips), buttons
    // a bit set of the buttons held. Trapped.
    void picture1_MouseDown(int button, int shift, float x, float y);
    void picture1_MouseMove(int buttons, int shift, float x, float y);
    void Picture1_MouseUp(int button, int shift, float x, float y);

  private:
    shell::UserInteraction& ui_;
};

}  // namespace kelvaron::preview
