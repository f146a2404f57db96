// The window icon is the 64-pixel picture of the installed icon.

#include <gtest/gtest.h>

#include <QImage>

TEST(WindowIcon, IsTheSixtyFourPixelPictureOfTheInstalledIcon) {
    const QImage window(QStringLiteral(":/kelvaron.png"));
    const QImage installed(QStringLiteral(KELVARON_BINARY_DIR) +
                           QStringLiteral("/icons/hicolor/64x64/apps/kelvaron.png"));
    ASSERT_FALSE(window.isNull());
    ASSERT_FALSE(installed.isNull()) << "the icons are drawn by the build (target icons)";
    EXPECT_EQ(window.convertToFormat(QImage::Format_ARGB32),
              installed.convertToFormat(QImage::Format_ARGB32))
        << "resources/kelvaron.png is older than tools/icon_builder: copy the 64-pixel icon over "
           "it";
}
