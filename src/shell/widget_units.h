#pragma once
// Window geometry in twips, the shared window font and the window pointer
// shapes, for the windows of every part.

#include <QFont>
#include <QRect>
#include <QString>
#include <cmath>

namespace kelvaron::shell {

// Twips per pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

// Twips to whole pixels, halves to the even neighbour.
inline int twipsToPixels(double twips) {
    return static_cast<int>(std::nearbyint(twips / kTwipsPerPixel));
}

// A rectangle given in twips, in whole pixels.
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

// Bold Arial of the given point size.
inline QFont arialBold(double points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// Window pointer shapes.
enum MousePointer : int { kPointerDefault = 0, kPointerHourglass = 11, kPointerCustom = 99 };

}  // namespace kelvaron::shell
