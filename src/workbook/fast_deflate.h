#pragma once
// A deflate compressor made for picture rows: unfiltered PNG scanlines of a
// sheet, mostly flat fills, white, gridlines and borders with antialiased
// text in between. Instead of searching hash chains, each position tries a
// few fixed distances — the pixel on the left (runs), the row above and the
// row two above (repeated rows, alternating dashed borders) — and one small
// hash probe (repeated letters), takes the longest match greedily, and codes
// the result in dynamic Huffman blocks (a stored block where that is
// smaller). The output is plain raw deflate that any inflater reads.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvaron::workbook {

// Compresses data[begin, end) as raw deflate blocks appended to `out`.
// data[0, begin) is what came just before in the stream: matches may refer
// back into its last 32 KiB, as the inflater's window holds it. `stride` is
// the distance from one row to the next in bytes (0: no row candidates);
// distances beyond the 32 KiB window are not tried. With `last` the blocks
// end the stream; otherwise they end with an empty stored block, on a byte
// boundary, so that further blocks can be appended byte-wise (a piece
// compressed elsewhere, say).
void fastDeflate(const std::uint8_t* data, std::size_t begin, std::size_t end, std::size_t stride,
                 bool last, std::vector<std::uint8_t>& out);

// zlib's Adler-32 checksum of `size` bytes continued from `adler` (1 to
// start), as zlib's adler32() gives it, several times as fast: 32 bytes at
// a time in SSE2 sums (in plain sums where there is no SSE2).
std::uint32_t adler32Of(std::uint32_t adler, const std::uint8_t* data, std::size_t size);

}  // namespace kelvaron::workbook
