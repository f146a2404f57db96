// The picture-row deflate compressor, checked by inflating with zlib: the
// same bytes back on awkward inputs, pieces compressed apart that join into
// one stream, and files near zlib's size on picture-like rows.

#include "workbook/fast_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvaron {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kWindow = 32768;

// `data` compressed in pieces of `pieceBytes`, each primed with the window
// before it, as one raw deflate stream.
Bytes compressInPieces(const Bytes& data, std::size_t stride, std::size_t pieceBytes) {
    Bytes out;
    std::size_t at = 0;
    do {
        const std::size_t end = std::min(data.size(), at + pieceBytes);
        const std::size_t from = at > kWindow ? at - kWindow : 0;
        workbook::fastDeflate(data.data() + from, at - from, end - from, stride, end == data.size(),
                              out);
        at = end;
    } while (at < data.size());
    return out;
}

// The raw stream inflated; fails the test when it is not one whole stream.
Bytes inflateRaw(const Bytes& stream, std::size_t expected) {
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    Bytes back(expected + 16);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = back.data();
    z.avail_out = static_cast<uInt>(back.size());
    const int status = inflate(&z, Z_FINISH);
    EXPECT_EQ(status, Z_STREAM_END) << (z.msg ? z.msg : "");
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the stream's end";
    back.resize(static_cast<std::size_t>(z.total_out));
    inflateEnd(&z);
    return back;
}

// Rows like a sheet picture's: a filter byte, white, a grey fill, a
// gridline every few rows, a dashed border alternating row by row, and
// noisy "text" in some rows.
Bytes pictureRows(std::size_t width, std::size_t height, std::uint32_t seed) {
    const std::size_t stride = 1 + 3 * width;
    Bytes rows(stride * height, 0xFF);
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* row = rows.data() + y * stride;
        row[0] = 0;
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = row + 1 + 3 * x;
            if (y % 20 == 0 || x % 97 == 0) std::fill(pixel, pixel + 3, std::uint8_t{0xC0});
            if (x % 211 == 5 && (x / 2 + y) % 2 == 0) std::fill(pixel, pixel + 3, std::uint8_t{0});
            if (x > width / 2 && x < width / 2 + 40) {
                pixel[0] = 0xDD, pixel[1] = 0xEE, pixel[2] = 0x99;
            }
            if (y % 20 > 5 && y % 20 < 14 && x % 97 > 10 && x % 97 < 60) {
                seed = seed * 1103515245 + 12345;
                if ((seed >> 28) < 5)
                    std::fill(pixel, pixel + 3, static_cast<std::uint8_t>(seed >> 20));
            }
        }
    }
    return rows;
}

Bytes randomBytes(std::size_t size, std::uint32_t seed) {
    Bytes data(size);
    for (auto& byte : data) {
        seed = seed * 1103515245 + 12345;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return data;
}

TEST(FastDeflate, InflatesToTheSameBytes) {
    struct Case {
        std::string name;
        Bytes data;
        std::size_t stride;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, 0});
    cases.push_back({"one byte", {0x42}, 7});
    cases.push_back({"two bytes", {0x42, 0x42}, 1});
    cases.push_back({"a long run", Bytes(1'000'003, 0xFF), 3001});
    cases.push_back({"random bytes", randomBytes(300'000, 7), 301});
    // A run that makes one match of exactly 258 (after the 3 bytes it
    // repeats), then of 259 (one 258 and a literal, or shorter matches).
    for (std::size_t run : {261, 262, 3 + 258 * 2, 3 + 258 * 2 + 1}) {
        Bytes data = randomBytes(100, 3);
        data.insert(data.end(), run, 0xAB);
        Bytes tail = randomBytes(50, 4);
        data.insert(data.end(), tail.begin(), tail.end());
        cases.push_back({"a run of " + std::to_string(run), data, 0});
    }
    // Rows repeating at exactly 258 and 259 bytes.
    for (std::size_t stride : {258, 259}) {
        Bytes row = randomBytes(stride, 11);
        Bytes data;
        for (int k = 0; k < 50; ++k) data.insert(data.end(), row.begin(), row.end());
        cases.push_back({"rows of " + std::to_string(stride), data, stride});
    }
    cases.push_back({"picture rows", pictureRows(900, 300, 5), 1 + 3 * 900});
    // One row of 16,384 pixels is beyond the window: the rows above are
    // not tried, yet everything else still works.
    cases.push_back({"rows wider than the window", pictureRows(16384, 12, 9), 1 + 3 * 16384});
    cases.push_back({"rows half the window", pictureRows(5461, 20, 9), 1 + 3 * 5461});
    cases.push_back({"a wrong stride", pictureRows(700, 100, 1), 12345});

    for (const Case& c : cases)
        for (std::size_t pieceBytes : {std::size_t{1}, std::size_t{1000}, std::size_t{40000},
                                       std::size_t{262144}, std::size_t{1} << 30}) {
            if (pieceBytes == 1 && c.data.size() > 5000) continue;
            const Bytes stream = compressInPieces(c.data, c.stride, pieceBytes);
            EXPECT_EQ(inflateRaw(stream, c.data.size()), c.data)
                << c.name << ", pieces of " << pieceBytes;
        }
}

// Pieces are whole bytes: each ends where the next one can simply follow.
TEST(FastDeflate, PiecesEndOnAByteBoundary) {
    const Bytes data = pictureRows(300, 40, 2);
    Bytes first, second;
    workbook::fastDeflate(data.data(), 0, 20000, 901, false, first);
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(Bytes(first.end() - 4, first.end()), (Bytes{0, 0, 0xFF, 0xFF}));
    workbook::fastDeflate(data.data(), 20000, data.size(), 901, true, second);
    first.insert(first.end(), second.begin(), second.end());
    EXPECT_EQ(inflateRaw(first, data.size()), data);
}

// On rows like the sheet's, about as small as zlib's fastest level; noise
// grows by no more than the stored blocks' headers.
TEST(FastDeflate, StaysNearZlibsSize) {
    for (const Bytes& data : {pictureRows(1000, 400, 3), randomBytes(200'000, 5)}) {
        const Bytes fast = compressInPieces(data, 3001, 262144);
        uLongf zlibSize = compressBound(static_cast<uLong>(data.size()));
        Bytes zlibOut(zlibSize);
        ASSERT_EQ(
            compress2(zlibOut.data(), &zlibSize, data.data(), static_cast<uLong>(data.size()), 1),
            Z_OK);
        EXPECT_LT(static_cast<double>(fast.size()), 1.5 * static_cast<double>(zlibSize) + 64)
            << fast.size() << " against " << zlibSize;
        EXPECT_LT(fast.size(), data.size() + data.size() / 1000 + 64);
    }
}

// The checksum as zlib computes it, across its rounds and with a start.
TEST(FastDeflate, Adler32AsZlibs) {
    const Bytes noise = randomBytes(100'000, 13);
    const Bytes white(100'000, 0xFF);
    for (const Bytes* data : {&noise, &white})
        for (std::size_t size : {0, 1, 31, 32, 33, 5551, 5552, 5553, 5600, 99'999, 100'000})
            for (std::uint32_t start : {1u, 0xFFF0FFF0u}) {
                const auto expected = static_cast<std::uint32_t>(
                    adler32(start, data->data(), static_cast<uInt>(size)));
                EXPECT_EQ(workbook::adler32Of(start, data->data(), size), expected)
                    << size << " bytes from " << start;
            }
}

}  // namespace
}  // namespace kelvaron
