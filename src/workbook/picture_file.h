#pragma once
// The sheet picture's files, encoded a strip of rows at a time straight into
// the file: memory stays a few hundred kilobytes whatever the picture's
// height. PNG (8-bit RGB, deflated by fastDeflate or zlib, lossless) and
// BMP (24-bit, as Qt writes it, byte for byte).

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

#include "spreadsheet/render.h"

class QIODevice;

namespace kelvaron::workbook {

// A picture to encode: its size, its resolution and a way to draw any
// band of its rows. `draw` fills `strip` (RGB32, as wide as the picture)
// with the picture's rows [top, top + strip.height()).
struct PictureSource {
    QSize size;
    int dotsPerMeter = spreadsheet::RangePicture::kDotsPerMeter;
    std::function<void(QImage& strip, int top)> draw;
};

// The laid-out sheet picture, drawn strip by strip; it must outlive the
// source.
PictureSource pictureSource(const spreadsheet::RangePicture& picture);
// An image already drawn (converted to RGB32 once when it is not); it must
// outlive the source.
PictureSource pictureSource(const QImage& image);

// How each PNG row is filtered before compression: None keeps the bytes,
// Sub takes the difference to the pixel on the left, Up to the pixel above
// (a row like the one above becomes zeros), MinSum picks per row the one of
// the three with the smallest sum of absolute differences, UpOnRepeats takes
// Up for a row that repeats the one above and None for the others.
enum class PngFilter { None, Sub, Up, MinSum, UpOnRepeats };
// zlib's strategies.
enum class PngStrategy { Default, Filtered, Rle, HuffmanOnly };
// What compresses the rows: zlib (with the level and strategy) or
// fastDeflate (fast_deflate.h), which tries the pixel on the left and the
// rows above instead of searching, and leaves level and strategy aside.
enum class PngCompressor { Zlib, Fast };

// Chosen by measurement on the roster sheet (bench/picture_encoding.cpp):
// zlib's fastest level with its default matcher on unfiltered rows is the
// quickest of all and gives the smallest files but one; the sheet's repeated
// rows lie within zlib's window and compress as matches one row back, so Up
// (or adaptive) filtering only adds work. Against Qt's encoder at the
// setting used before: 9 ms and 187 kB for the 27-player sheet instead of
// 19 ms and 259 kB, 163 ms and 4.0 MB for the 16,384-pixel one instead of
// 344 ms and 5.7 MB. The rows then go through fastDeflate rather than
// zlib: on one thread 4.2 ms instead of 9.9 ms for the 27-player sheet and
// 70 ms instead of 144 ms for the 16,384-pixel one, files 0.99 and 1.06
// times zlib's size (155 kB, 3.35 MB).
struct PngSettings {
    int level = 1;  // zlib 0-9
    PngStrategy strategy = PngStrategy::Default;
    PngFilter filter = PngFilter::None;
    // Threads compressing while the rows are drawn; 0: for zlib one per
    // processor, at most three; for the fast compressor one per processor
    // but one, at least one and at most two.
    int threads = 0;
    PngCompressor compressor = PngCompressor::Fast;
};

// Rows drawn and encoded at a time.
inline constexpr int kStripRows = 64;

// Write the picture to `out`; false when `out` refuses bytes. Throw
// std::runtime_error when the picture cannot be encoded, and whatever
// drawing throws.
bool writePng(QIODevice& out, const PictureSource& picture, const PngSettings& settings = {},
              int stripRows = kStripRows);
bool writeBmp(QIODevice& out, const PictureSource& picture, int stripRows = kStripRows);

// True for the picture files writePictureFile makes: .png and .bmp, in any
// letter case.
bool isPictureFileName(const QString& path);

// Writes the picture to `path`, PNG or BMP by its extension, whole or not at
// all and synced to the disk. Throws std::runtime_error with a human reason
// ("Cannot write PATH: ...") when it fails; the old file, if any, is left
// as it was.
void writePictureFile(const QString& path, const PictureSource& picture);

}  // namespace kelvaron::workbook
