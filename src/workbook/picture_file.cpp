#include "workbook/picture_file.h"

#include <zlib.h>

#include <QFileInfo>
#include <QIODevice>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "shell/file_helpers.h"
#include "workbook/parallel_deflate.h"

namespace kelvaron::workbook {

namespace {

void putBigEndian32(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v >> 24);
    at[1] = static_cast<std::uint8_t>(v >> 16);
    at[2] = static_cast<std::uint8_t>(v >> 8);
    at[3] = static_cast<std::uint8_t>(v);
}

void putLittleEndian(std::uint8_t* at, std::uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) at[k] = static_cast<std::uint8_t>(v >> (8 * k));
}

bool writeAll(QIODevice& out, const std::uint8_t* data, std::size_t size) {
    return out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
           static_cast<qint64>(size);
}

// The picture's rows strip by strip into one reused buffer, in the order the
// encoder asks for them; `use` gets each strip and its first row.
template <class Use>
bool forEachStrip(const PictureSource& picture, int stripRows, bool bottomUp, Use use) {
    const int width = picture.size.width(), height = picture.size.height();
    stripRows = std::clamp(stripRows, 1, height);
    QImage buffer(width, stripRows, QImage::Format_RGB32);
    if (buffer.isNull()) throw std::runtime_error("there is not enough memory to draw the picture");
    const int strips = (height + stripRows - 1) / stripRows;
    for (int n = 0; n < strips; ++n) {
        const int k = bottomUp ? strips - 1 - n : n;
        const int top = k * stripRows, rows = std::min(stripRows, height - top);
        // A view of the buffer's first rows (fewer in the last strip).
        QImage strip(buffer.bits(), width, rows, buffer.bytesPerLine(), QImage::Format_RGB32);
        picture.draw(strip, top);
        if (!use(static_cast<const QImage&>(strip), top)) return false;
    }
    return true;
}

// PNG: signature, header, resolution, the compressed rows in IDAT chunks
// of 64 KiB, end.
class PngWriter {
  public:
    // `rowStride`: the bytes of a filtered row, its filter type included.
    PngWriter(QIODevice& out, const PngSettings& settings, std::size_t rowStride)
        : out_(out),
          deflate_(
              ParallelDeflate::Method{settings.compressor == PngCompressor::Fast, settings.level,
                                      zlibStrategy(settings.strategy), rowStride},
              compressingThreads(settings),
              [this](const std::uint8_t* data, std::size_t size) { return keep(data, size); }) {}

    bool chunk(const char* type, const std::uint8_t* data, std::size_t size) {
        std::uint8_t head[8];
        putBigEndian32(head, static_cast<std::uint32_t>(size));
        std::memcpy(head + 4, type, 4);
        uLong crc = crc32(0L, head + 4, 4);
        if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
        std::uint8_t tail[4];
        putBigEndian32(tail, static_cast<std::uint32_t>(crc));
        return writeAll(out_, head, 8) && (size == 0 || writeAll(out_, data, size)) &&
               writeAll(out_, tail, 4);
    }

    // Compresses one filtered row; with `finish`, ends the stream as well.
    bool compress(const std::uint8_t* data, std::size_t size, bool finish) {
        if (size > 0 && !deflate_.add(data, size)) return false;
        if (!finish) return true;
        return deflate_.finish() && (compressed_.empty() || flush());
    }

  private:
    static int zlibStrategy(PngStrategy strategy) {
        static constexpr int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE, Z_HUFFMAN_ONLY};
        return strategies[static_cast<int>(strategy)];
    }
    static int compressingThreads(const PngSettings& settings) {
        if (settings.threads > 0) return settings.threads;
        const int processors = static_cast<int>(std::thread::hardware_concurrency());
        // Drawing keeps about three zlib threads busy; more would only hold
        // memory. The fast compressor keeps pace with the drawing on one or
        // two threads, and one processor is best left to the drawing: on two
        // processors one thread draws and encodes the 16,384-pixel sheet in
        // 64 ms, two or three in 78 ms.
        if (settings.compressor == PngCompressor::Fast) return std::clamp(processors - 1, 1, 2);
        return std::clamp(processors, 1, 3);
    }
    bool keep(const std::uint8_t* data, std::size_t size) {
        compressed_.insert(compressed_.end(), data, data + size);
        return compressed_.size() < kIdatBytes || flush();
    }
    bool flush() {
        const bool written = chunk("IDAT", compressed_.data(), compressed_.size());
        compressed_.clear();
        return written;
    }

    static constexpr std::size_t kIdatBytes = std::size_t{1} << 16;
    QIODevice& out_;
    std::vector<std::uint8_t> compressed_;
    ParallelDeflate deflate_;  // last: its workers stop before the rest goes
};

// A row of RGB32 pixels as PNG's RGB bytes: four pixels at a time as a
// 64-bit and a 32-bit word, the rest byte by byte.
void toRgb(const QRgb* pixels, std::uint8_t* rgb, int width) {
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // 0xAARRGGBB byte-swapped and shifted: bytes R, G, B, 0 in memory.
        auto rgbOf = [](QRgb p) { return __builtin_bswap32(p) >> 8; };
        for (; x + 4 <= width; x += 4, rgb += 12) {
            const std::uint64_t a = rgbOf(pixels[x]), b = rgbOf(pixels[x + 1]),
                                c = rgbOf(pixels[x + 2]);
            const std::uint32_t d = rgbOf(pixels[x + 3]);
            const std::uint64_t first = a | b << 24 | c << 48;
            const std::uint32_t last = static_cast<std::uint32_t>(c >> 16) | d << 8;
            std::memcpy(rgb, &first, sizeof first);
            std::memcpy(rgb + 8, &last, sizeof last);
        }
    }
    for (; x < width; ++x, rgb += 3) {
        rgb[0] = static_cast<std::uint8_t>(qRed(pixels[x]));
        rgb[1] = static_cast<std::uint8_t>(qGreen(pixels[x]));
        rgb[2] = static_cast<std::uint8_t>(qBlue(pixels[x]));
    }
}

// Sum of the filtered bytes taken as signed differences: the usual measure
// of how well a filter flattened a row.
std::uint64_t differenceSum(const std::uint8_t* row, std::size_t size) {
    std::uint64_t sum = 0;
    for (std::size_t k = 0; k < size; ++k)
        sum += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(row[k])));
    return sum;
}

}  // namespace

PictureSource pictureSource(const spreadsheet::RangePicture& picture) {
    return {picture.size(), spreadsheet::RangePicture::kDotsPerMeter,
            [&picture](QImage& strip, int top) { picture.drawStrip(strip, top); }};
}

PictureSource pictureSource(const QImage& image) {
    auto rgb = std::make_shared<QImage>(image.format() == QImage::Format_RGB32
                                            ? image
                                            : image.convertToFormat(QImage::Format_RGB32));
    return {image.size(), image.dotsPerMeterX(), [rgb](QImage& strip, int top) {
                const auto rowBytes = static_cast<std::size_t>(rgb->width()) * 4;
                for (int y = 0; y < strip.height(); ++y)
                    std::memcpy(strip.scanLine(y), rgb->constScanLine(top + y), rowBytes);
            }};
}

bool writePng(QIODevice& out, const PictureSource& picture, const PngSettings& settings,
              int stripRows) {
    const int width = picture.size.width(), height = picture.size.height();
    if (width <= 0 || height <= 0) throw std::runtime_error("the picture is empty");
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!writeAll(out, signature, sizeof signature)) return false;
    PngWriter png(out, settings, static_cast<std::size_t>(width) * 3 + 1);
    std::uint8_t header[13] = {};
    putBigEndian32(header, static_cast<std::uint32_t>(width));
    putBigEndian32(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;  // bits per sample
    header[9] = 2;  // RGB
    if (!png.chunk("IHDR", header, sizeof header)) return false;
    if (picture.dotsPerMeter > 0) {
        std::uint8_t physical[9];
        putBigEndian32(physical, static_cast<std::uint32_t>(picture.dotsPerMeter));
        putBigEndian32(physical + 4, static_cast<std::uint32_t>(picture.dotsPerMeter));
        physical[8] = 1;  // per metre
        if (!png.chunk("pHYs", physical, sizeof physical)) return false;
    }

    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> previous(rowBytes, 0), current(rowBytes);
    // Filtered rows, each led by its filter type: None, Sub, Up.
    std::array<std::vector<std::uint8_t>, 3> filtered;
    for (std::size_t f = 0; f < filtered.size(); ++f) {
        filtered[f].assign(rowBytes + 1, 0);
        filtered[f][0] = static_cast<std::uint8_t>(f);
    }
    const PngFilter filter = settings.filter;
    const bool wantNone = filter == PngFilter::None || filter == PngFilter::MinSum ||
                          filter == PngFilter::UpOnRepeats;
    const bool wantSub = filter == PngFilter::Sub || filter == PngFilter::MinSum;
    const bool wantUp = filter == PngFilter::Up || filter == PngFilter::MinSum;
    const QRgb* previousPixels = nullptr;  // the row above, while it is still in the strip
    bool upRowIsZeros = false;

    const bool written = forEachStrip(picture, stripRows, false, [&](const QImage& strip, int) {
        for (int y = 0; y < strip.height(); ++y) {
            const auto* pixels = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
            const bool sameAsAbove =
                (filter == PngFilter::Up || filter == PngFilter::UpOnRepeats ||
                 filter == PngFilter::None) &&
                previousPixels != nullptr &&
                std::memcmp(pixels, previousPixels, static_cast<std::size_t>(width) * 4) == 0;
            previousPixels = y + 1 < strip.height() ? pixels : nullptr;
            if (filter == PngFilter::None) {
                // Unfiltered rows go straight from the pixels; a repeated
                // row is already in place.
                if (!sameAsAbove) toRgb(pixels, filtered[0].data() + 1, width);
                if (!png.compress(filtered[0].data(), rowBytes + 1, false)) return false;
                continue;
            }
            if (sameAsAbove) {
                // The row above repeated: Up gives zeros, and `current`
                // already holds this row for the next one.
                if (!upRowIsZeros) std::memset(filtered[2].data() + 1, 0, rowBytes);
                upRowIsZeros = true;
                if (!png.compress(filtered[2].data(), rowBytes + 1, false)) return false;
                continue;
            }
            upRowIsZeros = false;
            std::swap(previous, current);
            toRgb(pixels, current.data(), width);
            if (wantNone) std::memcpy(filtered[0].data() + 1, current.data(), rowBytes);
            if (wantSub) {
                std::uint8_t* sub = filtered[1].data() + 1;
                for (std::size_t k = 0; k < rowBytes; ++k)
                    sub[k] = static_cast<std::uint8_t>(current[k] - (k >= 3 ? current[k - 3] : 0));
            }
            if (wantUp) {
                std::uint8_t* up = filtered[2].data() + 1;
                for (std::size_t k = 0; k < rowBytes; ++k)
                    up[k] = static_cast<std::uint8_t>(current[k] - previous[k]);
            }
            std::size_t chosen = filter == PngFilter::None || filter == PngFilter::UpOnRepeats ? 0
                                 : filter == PngFilter::Sub                                    ? 1
                                                                                               : 2;
            if (filter == PngFilter::MinSum) {
                std::uint64_t best = UINT64_MAX;
                for (std::size_t f = 0; f < filtered.size(); ++f) {
                    const std::uint64_t sum = differenceSum(filtered[f].data() + 1, rowBytes);
                    if (sum < best) best = sum, chosen = f;
                }
            }
            if (!png.compress(filtered[chosen].data(), rowBytes + 1, false)) return false;
        }
        return true;
    });
    if (!written) return false;
    return png.compress(nullptr, 0, true) && png.chunk("IEND", nullptr, 0);
}

bool writeBmp(QIODevice& out, const PictureSource& picture, int stripRows) {
    const int width = picture.size.width(), height = picture.size.height();
    if (width <= 0 || height <= 0) throw std::runtime_error("the picture is empty");
    // The headers Qt writes for a 24-bit picture, field by field.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    const auto imageBytes = static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(height));
    const int dpm = picture.dotsPerMeter > 0 ? picture.dotsPerMeter : 2834;  // Qt's 72 dpi
    std::uint8_t header[54] = {'B', 'M'};
    putLittleEndian(header + 2, 54 + imageBytes, 4);  // file size
    putLittleEndian(header + 10, 54, 4);              // where the pixels start
    putLittleEndian(header + 14, 40, 4);              // info header size
    putLittleEndian(header + 18, static_cast<std::uint32_t>(width), 4);
    putLittleEndian(header + 22, static_cast<std::uint32_t>(height), 4);  // bottom-up
    putLittleEndian(header + 26, 1, 2);                                   // planes
    putLittleEndian(header + 28, 24, 2);                                  // bits per pixel
    putLittleEndian(header + 34, imageBytes, 4);
    putLittleEndian(header + 38, static_cast<std::uint32_t>(dpm), 4);
    putLittleEndian(header + 42, static_cast<std::uint32_t>(dpm), 4);
    if (!writeAll(out, header, sizeof header)) return false;

    // Rows go bottom-up: strips are drawn from the bottom and written in
    // reverse, one write per strip.
    std::vector<std::uint8_t> rows;
    return forEachStrip(picture, stripRows, true, [&](const QImage& strip, int) {
        rows.assign(rowBytes * static_cast<std::size_t>(strip.height()), 0);
        std::uint8_t* at = rows.data();
        for (int y = strip.height() - 1; y >= 0; --y, at += rowBytes) {
            const auto* pixels = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                at[3 * x] = static_cast<std::uint8_t>(qBlue(pixels[x]));
                at[3 * x + 1] = static_cast<std::uint8_t>(qGreen(pixels[x]));
                at[3 * x + 2] = static_cast<std::uint8_t>(qRed(pixels[x]));
            }
        }
        return writeAll(out, rows.data(), rows.size());
    });
}

bool isPictureFileName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("png") || suffix == QLatin1String("bmp");
}

void writePictureFile(const QString& path, const PictureSource& picture) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!isPictureFileName(path))
        throw std::runtime_error("Cannot write " + path.toStdString() +
                                 ": a picture is a .png or .bmp file");
    shell::WriteFileReplacing(
        path,
        [&](QIODevice& file) {
            return suffix == QLatin1String("png") ? writePng(file, picture)
                                                  : writeBmp(file, picture);
        },
        /*syncToDisk=*/true);
}

}  // namespace kelvaron::workbook
