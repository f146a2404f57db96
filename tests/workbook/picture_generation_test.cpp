// The sheet picture drawn in strips and streamed into its file: the same
// pixels as the whole image the preview shows, read back from PNG (by Qt's
// libpng reader) and BMP, at every roster size, and files written whole or
// not at all.

#include "workbook/picture_generation.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>

#include "shell/file_helpers.h"
#include "spreadsheet/render.h"
#include "spreadsheet/render_file.h"
#include "workbook_test_support.h"

namespace kelvaron {
namespace {

class PictureFile : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(scratch.isValid()); }

    struct Drawn {
        workbook::Generation generation;
        workbook::SheetPicture picture;
        QImage whole;
    };
    // The filled template's picture both ways: laid out for strips, and whole.
    Drawn generate(int players) {
        Drawn d;
        d.generation = workbook::generateWorkbook(test::rosterOf(players), scratch.path());
        d.picture = workbook::layOutPicture(d.generation);
        d.whole = workbook::drawPicture(d.picture, d.generation);
        return d;
    }

    static QByteArray encoded(bool png, const spreadsheet::PictureSource& source,
                              int stripRows = 64) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const bool written = png ? spreadsheet::writePng(buffer, source, stripRows)
                                 : spreadsheet::writeBmp(buffer, source, stripRows);
        EXPECT_TRUE(written);
        return bytes;
    }

    QTemporaryDir scratch;
};

// The strips of the real sheet, cut through text and borders at every
// height, put together give the whole picture pixel for pixel.
TEST_F(PictureFile, StripsOfTheFilledTemplateMakeTheWholePicture) {
    for (int players : {27, 60}) {
        const Drawn d = generate(players);
        ASSERT_TRUE(d.generation.succeeded());
        ASSERT_TRUE(d.picture);
        ASSERT_FALSE(d.whole.isNull());
        ASSERT_EQ(d.picture->size(), d.whole.size());
        const spreadsheet::PictureSource source = spreadsheet::pictureSource(*d.picture);
        for (int rows : {1, 7, 64, 100}) {
            QImage assembled(d.whole.size(), QImage::Format_RGB32);
            for (int top = 0; top < d.whole.height(); top += rows) {
                QImage strip(d.whole.width(), std::min(rows, d.whole.height() - top),
                             QImage::Format_RGB32);
                source.draw(strip, top);
                for (int y = 0; y < strip.height(); ++y)
                    std::memcpy(assembled.scanLine(top + y), strip.constScanLine(y),
                                static_cast<std::size_t>(strip.bytesPerLine()));
            }
            EXPECT_TRUE(assembled == d.whole) << players << " players, " << rows << "-row strips";
        }
    }
}

// PNG is lossless at every strip height; BMP is the very file Qt writes.
TEST_F(PictureFile, EncodedFilesReadBackAsTheWholePicture) {
    const Drawn d = generate(27);
    ASSERT_TRUE(d.generation.succeeded());
    const spreadsheet::PictureSource strips = spreadsheet::pictureSource(*d.picture);
    for (int rows : {1, 7, 64, 5000}) {
        const QImage back = QImage::fromData(encoded(true, strips, rows), "PNG");
        EXPECT_TRUE(back.convertToFormat(QImage::Format_RGB32) == d.whole) << rows;
        EXPECT_EQ(back.dotsPerMeterX(), 3780);
    }

    QByteArray qtBmp;
    QBuffer buffer(&qtBmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(d.whole.save(&buffer, "BMP"));
    for (int rows : {1, 64, 5000}) EXPECT_EQ(encoded(false, strips, rows), qtBmp) << rows;
    // An image already drawn encodes the same.
    EXPECT_EQ(encoded(false, spreadsheet::pictureSource(d.whole)), qtBmp);
}

// A long roster's picture holds every row: 2,000 players are far past the
// 16,384 pixels pictures used to stop at, and the last player is drawn.
TEST_F(PictureFile, LongRostersArePicturedWhole) {
    const Drawn d = generate(2000);
    ASSERT_TRUE(d.generation.succeeded());
    ASSERT_TRUE(d.picture);
    const spreadsheet::Sheet& sheet = d.generation.workbook->sheets().front();
    const std::optional<spreadsheet::Range> area = spreadsheet::pictureRange(sheet);
    ASSERT_TRUE(area);
    EXPECT_EQ(d.picture->size(), spreadsheet::pictureSize(*d.generation.workbook, sheet, *area));
    EXPECT_GT(d.picture->size().height(), 40000);

    const QString file = scratch.filePath("long.png");
    workbook::writePictureFile(file, *d.picture);
    QImageReader reader(file);
    reader.setAllocationLimit(0);
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    EXPECT_TRUE(back.convertToFormat(QImage::Format_RGB32) == d.whole);
}

TEST_F(PictureFile, WrittenWholeOrNotAtAll) {
    const Drawn d = generate(5);
    ASSERT_TRUE(d.generation.succeeded());
    const QString png = scratch.filePath("roster.PNG");
    workbook::writePictureFile(png, *d.picture);
    EXPECT_TRUE(QImage(png).convertToFormat(QImage::Format_RGB32) == d.whole);

    // A drawing that fails part way leaves the old file as it was and no
    // scratch file beside it.
    const spreadsheet::PictureSource source = spreadsheet::pictureSource(*d.picture);
    spreadsheet::PictureSource failing = source;
    failing.draw = [&](QImage& strip, int top) {
        if (top > 0) throw std::runtime_error("the drawing failed");
        source.draw(strip, top);
    };
    QFile before(png);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    EXPECT_THROW(shell::WriteFileReplacing(
                     png, [&](QIODevice& file) { return spreadsheet::writePng(file, failing); }),
                 std::runtime_error);
    QFile after(png);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
    const QStringList left =
        QDir(scratch.path()).entryList({"*.PNG", ".kelvaron-*"}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList{"roster.PNG"});

    try {
        workbook::writePictureFile(scratch.filePath("missing/roster.bmp"), *d.picture);
        ADD_FAILURE() << "a missing folder was written to";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing/roster.bmp"), std::string::npos) << e.what();
    }
    EXPECT_THROW(workbook::writePictureFile(scratch.filePath("roster.gif"), *d.picture),
                 std::runtime_error);
}

}  // namespace
}  // namespace kelvaron
