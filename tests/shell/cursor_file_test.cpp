/*
 * Tests loading the hand cursor from a .CUR file. The path is built from a folder, and the first
 * entry's picture and hot spot become a bitmap QCursor. Failures throw runtime_error naming the
 * file. Each case writes its file into a temporary folder with writeCursorFile, which can also
 * write an icon file that has no hot spot.
 */
#include "shell/cursor_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <stdexcept>

#include "cursor_files.h"

using namespace kelvaron;

namespace {

// The description of the failure of loadCursorFile(path); "" when it loads.
QString failure(const QString& path) {
    // A runtime_error from the loader becomes its message text; other exception types pass
    // through.
    try {
        shell::loadCursorFile(path);
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    // Reached only when loading succeeded.
    return {};
}

TEST(CursorFile, IsLookedForInTheGivenFolder) {
    EXPECT_EQ(shell::handCursorPath("/opt/kelvaron"), "/opt/kelvaron/HAND-M.CUR");
}

TEST(CursorFile, TakesThePictureAndTheHotSpotOfItsFirstEntry) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        int size, hotX, hotY;
        bool cursor;
        QPoint hotSpot;
    };
    // With size 16 a hot spot at x = 16 is one past the last column, so the centre 8,8 is used. An
    // icon entry has no hot spot, so a 32-pixel picture gets 16,16.
    const Case cases[] = {
        {"hot spot inside", 32, 5, 9, true, {5, 9}},
        {"hot spot at the corner", 16, 0, 0, true, {0, 0}},
        {"hot spot outside the picture: the centre", 16, 16, 3, true, {8, 8}},
        {"an icon file: the centre", 32, 0, 0, false, {16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file name is overwritten for every case.
        const QString path = dir.filePath("HAND-M.CUR");
        ASSERT_TRUE(test::writeCursorFile(path, c.size, c.hotX, c.hotY, c.cursor));
        const QCursor cursor = shell::loadCursorFile(path);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor.pixmap().size(), QSize(c.size, c.size));
        EXPECT_EQ(cursor.hotSpot(), c.hotSpot);
    }
}

TEST(CursorFile, AMissingOrUnreadableFileThrowsNamingIt) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("HAND-M.CUR");
    const QString missingFailure = failure(missing);
    EXPECT_TRUE(missingFailure.contains(missing)) << missingFailure.toStdString();
    EXPECT_TRUE(missingFailure.contains("cannot be opened")) << missingFailure.toStdString();

    // Text, an empty file and three zero bytes must all be reported as "not a picture", not as
    // "cannot be opened".
    for (const QByteArray& junk : {QByteArray("not a cursor"), QByteArray(), QByteArray(3, '\0')}) {
        QFile file(missing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(junk);
        file.close();
        const QString junkFailure = failure(missing);
        EXPECT_TRUE(junkFailure.contains(missing)) << junkFailure.toStdString();
        EXPECT_TRUE(junkFailure.contains("not a picture")) << junkFailure.toStdString();
    }
}

}  // namespace
