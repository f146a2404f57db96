#include "spreadsheet/render_file.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <QFileInfo>
#include <QIODevice>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kelvaron::spreadsheet {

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
// encoder asks for them; `use` gets each strip.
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
        if (!use(static_cast<const QImage&>(strip))) return false;
    }
    return true;
}

// A PNG chunk: length, type, data and the CRC-32 of type and data.
bool writeChunk(QIODevice& out, const char* type, const std::uint8_t* data, std::size_t size) {
    std::uint8_t head[8];
    putBigEndian32(head, static_cast<std::uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    std::uint32_t crc = crc32_gzip_refl(0, head + 4, 4);
    if (size > 0) crc = crc32_gzip_refl(crc, data, size);
    std::uint8_t tail[4];
    putBigEndian32(tail, crc);
    return writeAll(out, head, 8) && (size == 0 || writeAll(out, data, size)) &&
           writeAll(out, tail, 4);
}

// The zlib stream of the image data, deflated by igzip at its fastest level
// and written in IDAT chunks as its output buffer fills. Measured on the
// 27-player roster sheet (1005 x 1074): 2.4 ms against 7.6 ms for libspng
// and 10.6 ms for zlib at level 1, files 15 % larger (212 kB); on the
// 1,000-player one 65 ms against 160 and 186 ms.
class IdatStream {
  public:
    explicit IdatStream(QIODevice& out) : out_(out), levelBuffer_(ISAL_DEF_LVL1_DEFAULT) {
        isal_deflate_init(&stream_);
        stream_.level = 1;
        stream_.level_buf = levelBuffer_.data();
        stream_.level_buf_size = static_cast<std::uint32_t>(levelBuffer_.size());
        stream_.gzip_flag = IGZIP_ZLIB;
    }

    // Adds bytes; with `last`, ends the stream and writes what is left.
    bool add(const std::uint8_t* data, std::size_t size, bool last) {
        stream_.next_in = const_cast<std::uint8_t*>(data);
        stream_.avail_in = static_cast<std::uint32_t>(size);
        stream_.end_of_stream = last ? 1 : 0;
        stream_.flush = NO_FLUSH;
        do {
            stream_.next_out = output_ + used_;
            stream_.avail_out = static_cast<std::uint32_t>(kChunkBytes - used_);
            if (isal_deflate(&stream_) != COMP_OK)
                throw std::runtime_error("the picture could not be compressed");
            used_ = kChunkBytes - stream_.avail_out;
            if (used_ == kChunkBytes && !flush()) return false;
        } while (stream_.avail_in > 0 || (last && stream_.internal_state.state != ZSTATE_END));
        return !last || used_ == 0 || flush();
    }

  private:
    bool flush() {
        const bool written = writeChunk(out_, "IDAT", output_, used_);
        used_ = 0;
        return written;
    }

    static constexpr std::size_t kChunkBytes = std::size_t{1} << 16;
    QIODevice& out_;
    std::vector<std::uint8_t> levelBuffer_;
    isal_zstream stream_{};
    std::uint8_t output_[kChunkBytes];
    std::size_t used_ = 0;
};

// A row of RGB32 pixels as PNG's RGB bytes.
void toRgb(const QRgb* pixels, std::uint8_t* rgb, int width) {
    for (int x = 0; x < width; ++x, rgb += 3) {
        rgb[0] = static_cast<std::uint8_t>(qRed(pixels[x]));
        rgb[1] = static_cast<std::uint8_t>(qGreen(pixels[x]));
        rgb[2] = static_cast<std::uint8_t>(qBlue(pixels[x]));
    }
}

}  // namespace

PictureSource pictureSource(const RangePicture& picture) {
    return {picture.size(), RangePicture::kDotsPerMeter,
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

bool writePng(QIODevice& out, const PictureSource& picture, int stripRows) {
    const int width = picture.size.width(), height = picture.size.height();
    if (width <= 0 || height <= 0) throw std::runtime_error("the picture is empty");
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!writeAll(out, signature, sizeof signature)) return false;
    std::uint8_t header[13] = {};
    putBigEndian32(header, static_cast<std::uint32_t>(width));
    putBigEndian32(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;  // bits per sample
    header[9] = 2;  // RGB
    if (!writeChunk(out, "IHDR", header, sizeof header)) return false;
    if (picture.dotsPerMeter > 0) {
        std::uint8_t physical[9];
        putBigEndian32(physical, static_cast<std::uint32_t>(picture.dotsPerMeter));
        putBigEndian32(physical + 4, static_cast<std::uint32_t>(picture.dotsPerMeter));
        physical[8] = 1;  // per metre
        if (!writeChunk(out, "pHYs", physical, sizeof physical)) return false;
    }

    // Each row is its filter type (0: none) and its RGB bytes; a strip's
    // rows go to the compressor in one piece.
    auto idat = std::make_unique<IdatStream>(out);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3 + 1;
    std::vector<std::uint8_t> rows;
    int rowsLeft = height;
    const bool written = forEachStrip(picture, stripRows, false, [&](const QImage& strip) {
        rows.assign(rowBytes * static_cast<std::size_t>(strip.height()), 0);
        for (int y = 0; y < strip.height(); ++y)
            toRgb(reinterpret_cast<const QRgb*>(strip.constScanLine(y)),
                  rows.data() + rowBytes * static_cast<std::size_t>(y) + 1, width);
        rowsLeft -= strip.height();
        return idat->add(rows.data(), rows.size(), rowsLeft == 0);
    });
    return written && writeChunk(out, "IEND", nullptr, 0);
}

bool writeBmp(QIODevice& out, const PictureSource& picture, int stripRows) {
    const int width = picture.size.width(), height = picture.size.height();
    if (width <= 0 || height <= 0) throw std::runtime_error("the picture is empty");
    // The headers Qt writes for a 24-bit picture, field by field.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(height);
    if (imageBytes > 0xFFFFFFFFu - 54)
        throw std::runtime_error(
            "the picture is too large for a BMP file (at most 4 GB); "
            "write a PNG picture instead");
    const int dpm = picture.dotsPerMeter > 0 ? picture.dotsPerMeter : 2834;  // Qt's 72 dpi
    std::uint8_t header[54] = {'B', 'M'};
    putLittleEndian(header + 2, static_cast<std::uint32_t>(54 + imageBytes), 4);  // file size
    putLittleEndian(header + 10, 54, 4);  // where the pixels start
    putLittleEndian(header + 14, 40, 4);  // info header size
    putLittleEndian(header + 18, static_cast<std::uint32_t>(width), 4);
    putLittleEndian(header + 22, static_cast<std::uint32_t>(height), 4);  // bottom-up
    putLittleEndian(header + 26, 1, 2);                                   // planes
    putLittleEndian(header + 28, 24, 2);                                  // bits per pixel
    putLittleEndian(header + 34, static_cast<std::uint32_t>(imageBytes), 4);
    putLittleEndian(header + 38, static_cast<std::uint32_t>(dpm), 4);
    putLittleEndian(header + 42, static_cast<std::uint32_t>(dpm), 4);
    if (!writeAll(out, header, sizeof header)) return false;

    // Rows go bottom-up: strips are drawn from the bottom and written in
    // reverse, one write per strip.
    std::vector<std::uint8_t> rows;
    return forEachStrip(picture, stripRows, true, [&](const QImage& strip) {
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

bool writePicture(QIODevice& out, const QString& path, const PictureSource& picture) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png")) return writePng(out, picture);
    if (suffix == QLatin1String("bmp")) return writeBmp(out, picture);
    throw std::runtime_error("a picture is a .png or .bmp file");
}

}  // namespace kelvaron::spreadsheet
