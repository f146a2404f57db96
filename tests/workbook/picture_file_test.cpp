// The sheet picture drawn in strips and streamed into its file: the same
// pixels as the whole image the preview shows, read back from PNG and BMP,
// and files written whole or not at all.

#include "workbook/picture_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <vector>

#include "workbook/parallel_deflate.h"
#include "workbook/picture_generation.h"
#include "workbook_test_support.h"

namespace kelvaron {
namespace {

namespace ss = spreadsheet;

// Each test gets a fresh temporary folder for generated files. QTemporaryDir removes it with the
// fixture, so files from one test never reach another.
class PictureFile : public testing::Test {
  protected:
    // Without the folder every generated path would be wrong, so the test stops here rather than
    // failing later for a misleading reason.
    void SetUp() override { ASSERT_TRUE(scratch.isValid()); }

    // The filled template's picture both ways: whole and laid out for strips.
    workbook::Generation generate(int players) {
        // Both flags are set so that one generation yields the whole image and the strip layout,
        // and the two can be compared.
        workbook::GenerationOptions options;
        options.picture = true;
        options.pictureStrips = true;
        return workbook::generateRoster(test::rosterOf(players), scratch.path(), options);
    }

    // Encodes the source into memory with either writer, drawing stripRows rows at a time. A
    // failed write is recorded as a test failure, but the bytes so far are still returned, so the
    // caller's own check fails with its message as well.
    static QByteArray encoded(bool png, const workbook::PictureSource& source,
                              const workbook::PngSettings& settings = {}, int stripRows = 64) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const bool written = png ? workbook::writePng(buffer, source, settings, stripRows)
                                 : workbook::writeBmp(buffer, source, stripRows);
        EXPECT_TRUE(written);
        return bytes;
    }

    QTemporaryDir scratch;
};

// The strips of the real sheet, cut through text and borders at every
// height, put together give the whole picture pixel for pixel.
TEST_F(PictureFile, StripsOfTheFilledTemplateMakeTheWholePicture) {
    for (int players : {27, 60}) {
        const workbook::Generation generation = generate(players);
        ASSERT_TRUE(generation.succeeded());
        ASSERT_TRUE(generation.pictureStrips);
        ASSERT_TRUE(generation.picture);
        const QImage& whole = *generation.picture;
        ASSERT_EQ(generation.pictureStrips->size(), whole.size());
        // The heights cut the picture at different rows. Whenever the height is not a multiple of
        // the strip height, the last strip is shorter: a height of 1000 with 64-row strips ends in
        // a strip of 1000 - 15 × 64 = 40 rows.
        for (int rows : {1, 7, 64, 100}) {
            // The same RGB32 format as the strips keeps scan lines equal in width and layout, so
            // whole rows can be copied byte for byte.
            QImage assembled(whole.size(), QImage::Format_RGB32);
            const workbook::PictureSource source =
                workbook::pictureSource(*generation.pictureStrips);
            for (int top = 0; top < whole.height(); top += rows) {
                QImage strip(whole.width(), std::min(rows, whole.height() - top),
                             QImage::Format_RGB32);
                // Fills the strip with the picture rows that start at top, so each strip is drawn
                // alone, without its neighbours.
                source.draw(strip, top);
                for (int y = 0; y < strip.height(); ++y)
                    std::memcpy(assembled.scanLine(top + y), strip.constScanLine(y),
                                static_cast<std::size_t>(strip.bytesPerLine()));
            }
            // QImage equality compares every pixel. The message names the roster size and strip
            // height that differed.
            EXPECT_TRUE(assembled == whole) << players << " players, " << rows << "-row strips";
        }
    }
}

// Every PNG setting is lossless; BMP is the very file Qt writes.
TEST_F(PictureFile, EncodedFilesReadBackAsTheWholePicture) {
    const workbook::Generation generation = generate(27);
    ASSERT_TRUE(generation.succeeded());
    const workbook::PictureSource strips = workbook::pictureSource(*generation.pictureStrips);
    ASSERT_TRUE(generation.picture);
    const QImage& whole = *generation.picture;

    using F = workbook::PngFilter;
    using S = workbook::PngStrategy;
    using C = workbook::PngCompressor;
    // Ten settings: the defaults, each zlib strategy with a different row filter and level, and
    // the fourth field at 0 to 3 with both the zlib and the fast compressor.
    const workbook::PngSettings settings[] = {{},
                                              {1, S::Default, F::None, 0, C::Zlib},
                                              {6, S::Filtered, F::Sub, 0, C::Zlib},
                                              {9, S::HuffmanOnly, F::MinSum, 0, C::Zlib},
                                              {0, S::Rle, F::Up, 0, C::Zlib},
                                              {1, S::Default, F::UpOnRepeats, 1, C::Zlib},
                                              {1, S::Default, F::None, 3, C::Zlib},
                                              {1, S::Default, F::None, 1, C::Fast},
                                              {1, S::Default, F::None, 3, C::Fast},
                                              {1, S::Default, F::Up, 2, C::Fast}};
    for (const workbook::PngSettings& s : settings) {
        // Seven-row strips give boundaries at odd heights inside each setting's filtering and
        // compression.
        const QByteArray png = encoded(true, strips, s, 7);
        const QImage back = QImage::fromData(png, "PNG");
        // The reader may return another pixel format, so both sides are compared as RGB32. The
        // message names the level, strategy, filter and compressor that failed.
        EXPECT_TRUE(back.convertToFormat(QImage::Format_RGB32) == whole)
            << s.level << " " << static_cast<int>(s.strategy) << " " << static_cast<int>(s.filter)
            << " " << static_cast<int>(s.compressor);
        // The resolution written into the file must read back as 3780 dots per metre with every
        // setting.
        EXPECT_EQ(back.dotsPerMeterX(), 3780);
    }

    QByteArray qtBmp;
    QBuffer buffer(&qtBmp);
    buffer.open(QIODevice::WriteOnly);
    // Qt's own BMP of the whole image is the reference, and the strip writer must match it byte
    // for byte.
    ASSERT_TRUE(whole.save(&buffer, "BMP"));
    // Strips of 1, 64 and 5000 rows must all give the same bytes, so the strip height never shows
    // in the file.
    for (int rows : {1, 64, 5000}) EXPECT_EQ(encoded(false, strips, {}, rows), qtBmp) << rows;
    // An image already drawn encodes the same.
    EXPECT_EQ(encoded(false, workbook::pictureSource(whole)), qtBmp);
}

TEST_F(PictureFile, WrittenWholeOrNotAtAll) {
    const workbook::Generation generation = generate(5);
    ASSERT_TRUE(generation.succeeded());
    const workbook::PictureSource source = workbook::pictureSource(*generation.pictureStrips);
    // The extension is upper case, and the file must still load as the whole picture.
    const QString png = scratch.filePath("roster.PNG");
    workbook::writePictureFile(png, source);
    EXPECT_TRUE(QImage(png).convertToFormat(QImage::Format_RGB32) == *generation.picture);

    // A drawing that fails part way leaves the old file as it was and no
    // scratch file beside it.
    workbook::PictureSource failing = source;
    // Only the first strip, at top 0, is drawn. Any later strip throws, so the failure comes after
    // part of the file has been made.
    failing.draw = [&](QImage& strip, int top) {
        if (top > 0) throw std::runtime_error("the drawing failed");
        source.draw(strip, top);
    };
    QFile before(png);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The good file's bytes are kept for comparison after the failed write.
    const QByteArray old = before.readAll();
    // The drawing's exception must come out of writePictureFile, not be swallowed as a silent
    // failure.
    EXPECT_THROW(workbook::writePictureFile(png, failing), std::runtime_error);
    QFile after(png);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
    const QStringList left =
        QDir(scratch.path()).entryList({"*.PNG", ".kelvaron-*"}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList{"roster.PNG"});

    try {
        workbook::writePictureFile(scratch.filePath("missing/roster.bmp"), source);
        ADD_FAILURE() << "a missing folder was written to";
    } catch (const std::runtime_error& e) {
        // The error text must contain the path that could not be written, found by searching
        // what() for it.
        EXPECT_NE(std::string(e.what()).find("missing/roster.bmp"), std::string::npos) << e.what();
    }
    // A .gif target is refused with an exception instead of being written.
    EXPECT_THROW(workbook::writePictureFile(scratch.filePath("roster.gif"), source),
                 std::runtime_error);
}

// The pieces compressed apart make one zlib stream that inflates to the
// bytes given, whatever the piece size, the number of threads and the way
// the bytes arrive, through zlib or the fast compressor.
TEST(ParallelDeflate, PiecesJoinIntoOneStream) {
    // The data has 300000 bytes in 3000-byte periods. The first 1500 bytes of each period are the
    // top byte of a linear congruential sequence, and the next 1500 copy the first 1500 bytes of
    // the data: k = 4500 takes data[0].
    std::vector<std::uint8_t> data(300000);
    std::uint32_t seed = 12345;
    for (std::size_t k = 0; k < data.size(); ++k) {
        // The arithmetic is on unsigned 32-bit values, so the overflow wraps by the language's
        // rules.
        seed = seed * 1103515245 + 12345;
        // Runs and repeats, as picture rows have, with some noise.
        data[k] = k % 3000 < 1500 ? static_cast<std::uint8_t>(seed >> 24) : data[k % 1500];
    }
    // Both compressors, four sizes including empty and a single byte, one or three threads, and
    // two piece sizes make 32 runs.
    for (bool fast : {false, true})
        for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{40000}, data.size()})
            for (int threads : {1, 3})
                for (std::size_t pieceBytes : {std::size_t{32768}, std::size_t{100000}}) {
                    std::vector<std::uint8_t> stream;
                    // The sink appends whatever it is given and returns true to accept it.
                    // Returning false is the refusal tested at the end.
                    workbook::ParallelDeflate deflate(
                        workbook::ParallelDeflate::Method{fast, 1, Z_DEFAULT_STRATEGY, 1500},
                        threads,
                        [&](const std::uint8_t* bytes, std::size_t n) {
                            stream.insert(stream.end(), bytes, bytes + n);
                            return true;
                        },
                        pieceBytes);
                    // The bytes arrive in 7777-byte chunks that line up with neither piece size.
                    // The last chunk is shorter: 40000 = 5 × 7777 + 1115. A size of 0 adds nothing
                    // before finish.
                    for (std::size_t at = 0; at < size; at += 7777)
                        ASSERT_TRUE(
                            deflate.add(data.data() + at, std::min<std::size_t>(7777, size - at)));
                    ASSERT_TRUE(deflate.finish());
                    // One spare byte means output longer than expected shows up as a wrong
                    // backSize. It also keeps the buffer from being empty when size is 0.
                    std::vector<std::uint8_t> back(size + 1);
                    uLongf backSize = static_cast<uLongf>(back.size());
                    // uncompress needs a zlib header and checksum, so the separately compressed
                    // pieces must join into one complete zlib stream.
                    ASSERT_EQ(uncompress(back.data(), &backSize, stream.data(),
                                         static_cast<uLong>(stream.size())),
                              Z_OK)
                        << size << " bytes, " << threads << " threads, pieces of " << pieceBytes
                        << (fast ? ", fast" : ", zlib");
                    EXPECT_EQ(backSize, size);
                    EXPECT_TRUE(std::equal(data.begin(),
                                           data.begin() + static_cast<std::ptrdiff_t>(size),
                                           back.begin()));
                }

    // A sink that refuses bytes stops the stream.
    workbook::ParallelDeflate refused(1, Z_DEFAULT_STRATEGY, 2,
                                      [](const std::uint8_t*, std::size_t) { return false; });
    // && calls finish only if add succeeded. Either step returning false, once the sink refuses,
    // makes the whole expression false.
    EXPECT_FALSE(refused.add(data.data(), data.size()) && refused.finish());
}

}  // namespace
}  // namespace kelvaron
