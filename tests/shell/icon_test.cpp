// The window icon is the 64-pixel picture of the installed icon.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>

namespace {

// The largest difference of one colour channel between the two pictures.
// Qt's raster engine picks its antialiasing code by the processor, so the
// icon drawn on one machine may differ from another's by a step or two at
// the edges; anything more is a different drawing.
int largestChannelDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(rowA[x]) - qRed(rowB[x])),
                                std::abs(qGreen(rowA[x]) - qGreen(rowB[x])),
                                std::abs(qBlue(rowA[x]) - qBlue(rowB[x])),
                                std::abs(qAlpha(rowA[x]) - qAlpha(rowB[x]))});
        }
    }
    return largest;
}

}  // namespace

TEST(WindowIcon, IsTheSixtyFourPixelPictureOfTheInstalledIcon) {
    const QImage window =
        QImage(QStringLiteral(":/kelvaron.png")).convertToFormat(QImage::Format_ARGB32);
    const QImage installed = QImage(QStringLiteral(KELVARON_BINARY_DIR) +
                                    QStringLiteral("/icons/hicolor/64x64/apps/kelvaron.png"))
                                 .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(window.isNull());
    ASSERT_FALSE(installed.isNull()) << "the icons are drawn by the build (target icons)";
    ASSERT_EQ(window.size(), installed.size());
    EXPECT_LE(largestChannelDifference(window, installed), 4)
        << "resources/kelvaron.png is older than tools/icon_builder: copy the 64-pixel icon over "
           "it";
}
