#pragma once
// Picture files of a drawn range, encoded a strip of rows at a time into a
// device: memory stays a few hundred kilobytes whatever the picture's
// height. PNG (8-bit RGB, unfiltered rows deflated by ISA-L's igzip) and BMP
// (24-bit, as Qt writes it, byte for byte).

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

#include "spreadsheet/render.h"

class QIODevice;

namespace kelvaron::spreadsheet {

// A picture to encode: its size, its resolution and a way to draw any
// band of its rows. `draw` fills `strip` (RGB32, as wide as the picture)
// with the picture's rows [top, top + strip.height()).
struct PictureSource {
    QSize size;
    int dotsPerMeter = RangePicture::kDotsPerMeter;
    std::function<void(QImage& strip, int top)> draw;
};

// The laid-out sheet picture, drawn strip by strip; it must outlive the
// source.
PictureSource pictureSource(const RangePicture& picture);
// An image already drawn (converted to RGB32 once when it is not); it must
// outlive the source.
PictureSource pictureSource(const QImage& image);

// Rows drawn and encoded at a time.
inline constexpr int kStripRows = 64;

// Write the picture to `out`; false when `out` refuses bytes. Throw
// std::runtime_error when the picture cannot be encoded, and whatever
// drawing throws.
bool writePng(QIODevice& out, const PictureSource& picture, int stripRows = kStripRows);
bool writeBmp(QIODevice& out, const PictureSource& picture, int stripRows = kStripRows);

// True for the picture files: .png and .bmp, in any letter case.
bool isPictureFileName(const QString& path);

// writePng or writeBmp by the extension of `path` (see isPictureFileName).
bool writePicture(QIODevice& out, const QString& path, const PictureSource& picture);

}  // namespace kelvaron::spreadsheet
