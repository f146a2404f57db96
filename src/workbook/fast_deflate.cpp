#include "workbook/fast_deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelvaron::workbook {

namespace {

constexpr std::size_t kWindow = 32768;        // the farthest deflate refers back
constexpr std::size_t kMaxMatch = 258;        // the longest match deflate codes
constexpr std::size_t kBlockSymbols = 32768;  // symbols per Huffman block at most
constexpr int kHashBits = 14;

constexpr int kLiteralCodes = 286, kDistanceCodes = 30, kLengthCodes = 19;
constexpr int kEndOfBlock = 256;

constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                           15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order the code-length code's lengths are sent in.
constexpr std::uint8_t kLengthOrder[kLengthCodes] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                     11, 4,  12, 3, 13, 2, 14, 1, 15};

// Length and distance codes by value, looked up rather than searched.
struct CodeTables {
    std::array<std::uint8_t, 256> lengthCode{};    // by length - 3
    std::array<std::uint8_t, 256> nearDistance{};  // by distance - 1, below 257
    std::array<std::uint8_t, 256> farDistance{};   // by (distance - 1) >> 7, from 257
    CodeTables() {
        for (int code = 0; code < 28; ++code)
            for (int k = 0; k < (1 << kLengthExtra[code]); ++k)
                lengthCode[static_cast<std::size_t>(kLengthBase[code] + k - 3)] =
                    static_cast<std::uint8_t>(code);
        lengthCode[255] = 28;  // 258 has a code of its own
        for (int code = 0; code < kDistanceCodes; ++code)
            for (int k = 0; k < (1 << kDistanceExtra[code]); ++k) {
                const unsigned d = kDistanceBase[code] + static_cast<unsigned>(k) - 1;
                if (d < 256)
                    nearDistance[d] = static_cast<std::uint8_t>(code);
                else
                    farDistance[d >> 7] = static_cast<std::uint8_t>(code);
            }
    }
    unsigned distanceCode(unsigned distance) const {
        const unsigned d = distance - 1;
        return d < 256 ? nearDistance[d] : farDistance[d >> 7];
    }
};

const CodeTables& tables() {
    static const CodeTables made;
    return made;
}

// Bits gathered least significant first, as deflate packs them, into
// room made ahead in the output (see reserve).
class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out), used_(out.size()) {}
    ~BitWriter() { out_.resize(used_); }

    // Makes room for `bytes` more bytes of output.
    void reserve(std::size_t bytes) {
        if (out_.size() >= used_ + bytes + 8) return;
        if (out_.capacity() < used_ + bytes + 8)
            out_.reserve(std::max(used_ + bytes + 8, 2 * out_.capacity()));
        out_.resize(used_ + bytes + 8);
    }
    // `value` must fit in `count` bits, at most 32; room must be reserved.
    void put(std::uint32_t value, int count) {
        bits_ |= static_cast<std::uint64_t>(value) << filled_;
        filled_ += count;
        if (filled_ >= 32) {
            std::uint8_t* at = out_.data() + used_;
            at[0] = static_cast<std::uint8_t>(bits_);
            at[1] = static_cast<std::uint8_t>(bits_ >> 8);
            at[2] = static_cast<std::uint8_t>(bits_ >> 16);
            at[3] = static_cast<std::uint8_t>(bits_ >> 24);
            used_ += 4;
            bits_ >>= 32;
            filled_ -= 32;
        }
    }
    // Pads to the next byte boundary with zeros and writes out every bit.
    void align() {
        reserve(8);
        while (filled_ > 0) {
            out_[used_++] = static_cast<std::uint8_t>(bits_);
            bits_ >>= 8;
            filled_ -= 8;
        }
        bits_ = 0;
        filled_ = 0;
    }
    // Bytes as they are; only on a byte boundary (after align).
    void raw(const std::uint8_t* data, std::size_t size) {
        reserve(size);
        std::memcpy(out_.data() + used_, data, size);
        used_ += size;
    }

  private:
    std::vector<std::uint8_t>& out_;
    std::size_t used_;  // bytes of out_ written
    std::uint64_t bits_ = 0;
    int filled_ = 0;
};

// Huffman code lengths for `count` symbols of the given frequencies, none
// longer than `maxBits`. At least two symbols get a code (those with a zero
// frequency where fewer were used) so that the code is complete, as every
// inflater accepts.
void codeLengths(const std::uint32_t* frequency, int count, int maxBits, std::uint8_t* lengths) {
    std::array<std::uint32_t, kLiteralCodes> weight{};
    std::copy(frequency, frequency + count, weight.begin());
    int used = static_cast<int>(std::count_if(weight.begin(), weight.begin() + count,
                                              [](std::uint32_t w) { return w > 0; }));
    for (int s = 0; used < 2 && s < count; ++s)
        if (weight[static_cast<std::size_t>(s)] == 0) {
            weight[static_cast<std::size_t>(s)] = 1;
            ++used;
        }
    std::fill(lengths, lengths + count, std::uint8_t{0});

    // The symbols used, rarest first.
    std::array<std::uint16_t, kLiteralCodes> symbols{};
    int n = 0;
    for (int s = 0; s < count; ++s)
        if (weight[static_cast<std::size_t>(s)] > 0)
            symbols[static_cast<std::size_t>(n++)] = static_cast<std::uint16_t>(s);
    std::stable_sort(symbols.begin(), symbols.begin() + n,
                     [&](std::uint16_t a, std::uint16_t b) { return weight[a] < weight[b]; });

    // Huffman's tree by two queues: the leaves in order, then the inner
    // nodes, made in order of weight. Nodes [0, n) are leaves.
    std::array<std::uint64_t, 2 * kLiteralCodes> nodeWeight{};
    std::array<int, 2 * kLiteralCodes> parent{};
    for (int k = 0; k < n; ++k)
        nodeWeight[static_cast<std::size_t>(k)] = weight[symbols[static_cast<std::size_t>(k)]];
    int nextLeaf = 0, nextInner = n, made = n;
    auto takeLightest = [&] {
        if (nextLeaf < n &&
            (nextInner >= made || nodeWeight[static_cast<std::size_t>(nextLeaf)] <=
                                      nodeWeight[static_cast<std::size_t>(nextInner)]))
            return nextLeaf++;
        return nextInner++;
    };
    while (made < 2 * n - 1) {
        const int a = takeLightest(), b = takeLightest();
        nodeWeight[static_cast<std::size_t>(made)] =
            nodeWeight[static_cast<std::size_t>(a)] + nodeWeight[static_cast<std::size_t>(b)];
        parent[static_cast<std::size_t>(a)] = parent[static_cast<std::size_t>(b)] = made;
        ++made;
    }
    // Depths from the root down; the root is the last node made.
    std::array<int, 2 * kLiteralCodes> depth{};
    depth[static_cast<std::size_t>(made - 1)] = 0;
    for (int k = made - 2; k >= 0; --k)
        depth[static_cast<std::size_t>(k)] =
            depth[static_cast<std::size_t>(parent[static_cast<std::size_t>(k)])] + 1;

    // How many codes of each length, the too long ones cut to maxBits,
    // then lengthened elsewhere until the code is complete again.
    std::array<int, 32> perLength{};
    for (int k = 0; k < n; ++k)
        ++perLength[static_cast<std::size_t>(
            std::min(depth[static_cast<std::size_t>(k)], maxBits))];
    std::uint64_t total = 0;
    for (int len = 1; len <= maxBits; ++len)
        total += static_cast<std::uint64_t>(perLength[static_cast<std::size_t>(len)])
                 << (maxBits - len);
    while (total > (std::uint64_t{1} << maxBits)) {
        --perLength[static_cast<std::size_t>(maxBits)];
        for (int len = maxBits - 1; len > 0; --len)
            if (perLength[static_cast<std::size_t>(len)] > 0) {
                --perLength[static_cast<std::size_t>(len)];
                perLength[static_cast<std::size_t>(len + 1)] += 2;
                break;
            }
        --total;
    }
    // The rarest symbols get the longest codes.
    int k = 0;
    for (int len = maxBits; len > 0; --len)
        for (int c = 0; c < perLength[static_cast<std::size_t>(len)]; ++c)
            lengths[symbols[static_cast<std::size_t>(k++)]] = static_cast<std::uint8_t>(len);
}

// Canonical codes for the lengths, bit-reversed for LSB-first output.
void canonicalCodes(const std::uint8_t* lengths, int count, std::uint16_t* codes) {
    std::array<int, 16> perLength{};
    for (int s = 0; s < count; ++s) ++perLength[lengths[s]];
    perLength[0] = 0;
    std::array<unsigned, 16> next{};
    unsigned code = 0;
    for (int len = 1; len < 16; ++len) {
        code = (code + static_cast<unsigned>(perLength[static_cast<std::size_t>(len - 1)])) << 1;
        next[static_cast<std::size_t>(len)] = code;
    }
    for (int s = 0; s < count; ++s) {
        const int len = lengths[s];
        if (len == 0) continue;
        unsigned value = next[static_cast<std::size_t>(len)]++, reversed = 0;
        for (int b = 0; b < len; ++b, value >>= 1) reversed = (reversed << 1) | (value & 1);
        codes[s] = static_cast<std::uint16_t>(reversed);
    }
}

// A match is kept as bit 31 set, its length code (0-28) in bits 26-30,
// its distance code (0-29) in bits 21-25, the length's extra bits in 13-17
// and the distance's in 0-12; a literal as its byte.
constexpr std::uint32_t kMatchFlag = std::uint32_t{1} << 31;

// The symbols of one block, their frequencies and the input they cover.
struct Block {
    std::vector<std::uint32_t> symbols = std::vector<std::uint32_t>(kBlockSymbols);
    std::size_t count = 0;  // symbols taken
    std::array<std::uint32_t, kLiteralCodes> literalFrequency{};
    std::array<std::uint32_t, kDistanceCodes> distanceFrequency{};
    std::uint64_t extraBits = 0;
    std::size_t begin = 0;  // first input byte

    void reset(std::size_t at) {
        count = 0;
        literalFrequency.fill(0);
        distanceFrequency.fill(0);
        extraBits = 0;
        begin = at;
    }
    bool full() const { return count == kBlockSymbols; }
    void literal(std::uint8_t byte) {
        symbols[count++] = byte;
        ++literalFrequency[byte];
    }
    void match(std::size_t length, std::size_t distance) {
        const CodeTables& t = tables();
        const unsigned lengthCode = t.lengthCode[length - 3];
        const unsigned distanceCode = t.distanceCode(static_cast<unsigned>(distance));
        ++literalFrequency[257 + lengthCode];
        ++distanceFrequency[distanceCode];
        extraBits += kLengthExtra[lengthCode] + kDistanceExtra[distanceCode];
        symbols[count++] = kMatchFlag | lengthCode << 26 | distanceCode << 21 |
                           static_cast<std::uint32_t>(length - kLengthBase[lengthCode]) << 13 |
                           static_cast<std::uint32_t>(distance - kDistanceBase[distanceCode]);
    }
};

// The input [begin, end) as stored blocks of at most 65,535 bytes.
void writeStored(BitWriter& out, const std::uint8_t* data, std::size_t begin, std::size_t end,
                 bool final) {
    do {
        const std::size_t size = std::min<std::size_t>(end - begin, 65535);
        out.reserve(8);
        out.put(final && begin + size == end ? 1 : 0, 1);
        out.put(0, 2);
        out.align();
        const std::uint8_t head[4] = {
            static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
            static_cast<std::uint8_t>(~size), static_cast<std::uint8_t>(~size >> 8)};
        out.raw(head, 4);
        out.raw(data + begin, size);
        begin += size;
    } while (begin < end);
}

// One block with its own Huffman codes, or stored when that is smaller
// (noise, which no code shrinks).
void writeBlock(BitWriter& out, const std::uint8_t* data, Block& block, std::size_t end,
                bool final) {
    block.literalFrequency[kEndOfBlock] = 1;
    std::array<std::uint8_t, kLiteralCodes + kDistanceCodes> lengths{};
    std::uint8_t* literalLengths = lengths.data();
    std::uint8_t* distanceLengths = lengths.data() + kLiteralCodes;
    codeLengths(block.literalFrequency.data(), kLiteralCodes, 15, literalLengths);
    codeLengths(block.distanceFrequency.data(), kDistanceCodes, 15, distanceLengths);
    int literalCount = kLiteralCodes, distanceCount = kDistanceCodes;
    while (literalCount > 257 && literalLengths[literalCount - 1] == 0) --literalCount;
    while (distanceCount > 1 && distanceLengths[distanceCount - 1] == 0) --distanceCount;

    // Both sets of lengths in a row, runs coded by 16 (repeat the last
    // 3-6 times), 17 (3-10 zeros) and 18 (11-138 zeros).
    std::array<std::uint8_t, kLiteralCodes + kDistanceCodes> all{};
    std::copy(literalLengths, literalLengths + literalCount, all.begin());
    std::copy(distanceLengths, distanceLengths + distanceCount, all.begin() + literalCount);
    const int allCount = literalCount + distanceCount;
    std::array<std::uint8_t, kLiteralCodes + kDistanceCodes> runSymbol{}, runExtra{};
    int runs = 0;
    auto emit = [&](int symbol, int extra) {
        runSymbol[static_cast<std::size_t>(runs)] = static_cast<std::uint8_t>(symbol);
        runExtra[static_cast<std::size_t>(runs++)] = static_cast<std::uint8_t>(extra);
    };
    for (int i = 0; i < allCount;) {
        const std::uint8_t value = all[static_cast<std::size_t>(i)];
        int run = 1;
        while (i + run < allCount && all[static_cast<std::size_t>(i + run)] == value) ++run;
        i += run;
        if (value == 0) {
            while (run >= 11) {
                const int r = std::min(run, 138);
                emit(18, r - 11);
                run -= r;
            }
            if (run >= 3) {
                emit(17, run - 3);
                run = 0;
            }
        } else {
            emit(value, 0);
            --run;
            while (run >= 3) {
                const int r = std::min(run, 6);
                emit(16, r - 3);
                run -= r;
            }
        }
        for (; run > 0; --run) emit(value, 0);
    }
    std::array<std::uint32_t, kLengthCodes> runFrequency{};
    for (int r = 0; r < runs; ++r) ++runFrequency[runSymbol[static_cast<std::size_t>(r)]];
    std::array<std::uint8_t, kLengthCodes> runLengths{};
    codeLengths(runFrequency.data(), kLengthCodes, 7, runLengths.data());
    int orderCount = kLengthCodes;
    while (orderCount > 4 && runLengths[kLengthOrder[orderCount - 1]] == 0) --orderCount;

    // Bits either way; the larger choice is dropped.
    static constexpr int kRunExtraBits[kLengthCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                        0, 0, 0, 0, 0, 0, 2, 3, 7};
    std::uint64_t huffmanBits =
        3 + 14 + 3 * static_cast<std::uint64_t>(orderCount) + block.extraBits;
    for (int s = 0; s < kLengthCodes; ++s)
        huffmanBits += static_cast<std::uint64_t>(runFrequency[static_cast<std::size_t>(s)]) *
                       (runLengths[static_cast<std::size_t>(s)] + kRunExtraBits[s]);
    for (int s = 0; s < kLiteralCodes; ++s)
        huffmanBits +=
            static_cast<std::uint64_t>(block.literalFrequency[static_cast<std::size_t>(s)]) *
            literalLengths[s];
    for (int s = 0; s < kDistanceCodes; ++s)
        huffmanBits +=
            static_cast<std::uint64_t>(block.distanceFrequency[static_cast<std::size_t>(s)]) *
            distanceLengths[s];
    const std::size_t size = end - block.begin;
    const std::uint64_t storedBits =
        (size / 65535 + 1) * 40 + 8 * static_cast<std::uint64_t>(size) + 7;
    if (storedBits < huffmanBits) {
        writeStored(out, data, block.begin, end, final);
        return;
    }

    std::array<std::uint16_t, kLiteralCodes> literalCodes{};
    std::array<std::uint16_t, kDistanceCodes> distanceCodes{};
    std::array<std::uint16_t, kLengthCodes> runCodes{};
    canonicalCodes(literalLengths, kLiteralCodes, literalCodes.data());
    canonicalCodes(distanceLengths, kDistanceCodes, distanceCodes.data());
    canonicalCodes(runLengths.data(), kLengthCodes, runCodes.data());

    out.reserve(static_cast<std::size_t>(huffmanBits / 8) + 16);
    out.put(final ? 1 : 0, 1);
    out.put(2, 2);  // dynamic Huffman codes
    out.put(static_cast<std::uint32_t>(literalCount - 257), 5);
    out.put(static_cast<std::uint32_t>(distanceCount - 1), 5);
    out.put(static_cast<std::uint32_t>(orderCount - 4), 4);
    for (int k = 0; k < orderCount; ++k) out.put(runLengths[kLengthOrder[k]], 3);
    for (int r = 0; r < runs; ++r) {
        const int symbol = runSymbol[static_cast<std::size_t>(r)];
        out.put(runCodes[static_cast<std::size_t>(symbol)],
                runLengths[static_cast<std::size_t>(symbol)]);
        if (kRunExtraBits[symbol] > 0)
            out.put(runExtra[static_cast<std::size_t>(r)], kRunExtraBits[symbol]);
    }

    for (std::size_t k = 0; k < block.count; ++k) {
        const std::uint32_t symbol = block.symbols[k];
        if ((symbol & kMatchFlag) == 0) {
            out.put(literalCodes[symbol], literalLengths[symbol]);
            continue;
        }
        // Each code and its extra bits at once: at most 15 + 5 and 15 + 13.
        const unsigned lengthCode = (symbol >> 26) & 31, distanceCode = (symbol >> 21) & 31;
        const int lengthBits = literalLengths[257 + lengthCode];
        out.put(literalCodes[257 + lengthCode] | ((symbol >> 13) & 31) << lengthBits,
                lengthBits + kLengthExtra[lengthCode]);
        const int distanceBits = distanceLengths[distanceCode];
        out.put(distanceCodes[distanceCode] | (symbol & 0x1FFF) << distanceBits,
                distanceBits + kDistanceExtra[distanceCode]);
    }
    out.put(literalCodes[kEndOfBlock], literalLengths[kEndOfBlock]);
}

std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

std::uint32_t load32(const std::uint8_t* p) {
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// How many bytes from `here` repeat those from `earlier`, up to `limit`:
// 16 bytes at a time where SSE2 is there (runs of 258 bytes are common in
// a sheet's picture), 8 otherwise.
inline __attribute__((always_inline)) std::size_t matchLength(const std::uint8_t* here,
                                                              const std::uint8_t* earlier,
                                                              std::size_t limit) {
    std::size_t length = 0;
#if defined(__SSE2__)
    while (length + 16 <= limit) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(here + length));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(earlier + length));
        const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
        if (same != 0xFFFF) return length + static_cast<std::size_t>(std::countr_one(same));
        length += 16;
    }
#endif
    while (length + 8 <= limit) {
        const std::uint64_t differ = load64(here + length) ^ load64(earlier + length);
        if (differ != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return length + static_cast<std::size_t>(std::countr_zero(differ)) / 8;
            else
                return length + static_cast<std::size_t>(std::countl_zero(differ)) / 8;
        }
        length += 8;
    }
    while (length < limit && here[length] == earlier[length]) ++length;
    return length;
}

}  // namespace

void fastDeflate(const std::uint8_t* data, std::size_t begin, std::size_t end, std::size_t stride,
                 bool last, std::vector<std::uint8_t>& out) {
    // The fixed distances tried at every position, the nearest first so
    // that it wins a tie (its code is the shortest).
    std::array<std::size_t, 3> distances{};
    int distanceCount = 0;
    for (const std::size_t d : {std::size_t{3}, stride, 2 * stride})
        if (d > 0 && d <= kWindow &&
            std::find(distances.begin(), distances.begin() + distanceCount, d) ==
                distances.begin() + distanceCount)
            distances[static_cast<std::size_t>(distanceCount++)] = d;

    const std::size_t farthest = *std::max_element(distances.begin(), distances.end());
    // For the quick look, unused places repeat the first distance.
    std::array<std::size_t, 3> looked = distances;
    for (int k = distanceCount; k < 3; ++k) looked[static_cast<std::size_t>(k)] = distances[0];
    // The last position each hashed 4 bytes were seen at, plus one.
    thread_local std::vector<std::uint32_t> recentKept;
    recentKept.assign(std::size_t{1} << kHashBits, 0);
    std::uint32_t* const recent = recentKept.data();
    // Positions are kept in 32 bits: beyond, only the fixed distances.
    const bool hashing = end < std::numeric_limits<std::uint32_t>::max();
    thread_local Block blockKept;
    Block& block = blockKept;
    block.reset(begin);

    BitWriter bits(out);
    for (std::size_t p = begin; p < end;) {
        const std::size_t limit = std::min(kMaxMatch, end - p);
        std::size_t best = 0, bestDistance = 0;
        // Where the fixed distances all differ at once (most of text), a
        // quick look tells so without trying each.
        bool tryFixed = limit >= 3;
        if (limit >= 4 && p >= farthest) {
            const std::uint32_t word = load32(data + p);
            // Counted, not short-circuited: no branch for each distance.
            auto differs = [&](std::size_t d) { return (word ^ load32(data + p - d)) & 0xFFFFFFu; };
            tryFixed =
                (differs(looked[0]) == 0) + (differs(looked[1]) == 0) + (differs(looked[2]) == 0) >
                0;
        }
        if (tryFixed) {
            for (int k = 0; k < distanceCount && best < limit; ++k) {
                const std::size_t d = distances[static_cast<std::size_t>(k)];
                // Only a match longer than the best one so far counts.
                if (d > p || (best > 0 && data[p + best] != data[p + best - d])) continue;
                const std::size_t length = matchLength(data + p, data + p - d, limit);
                if (length > best) {
                    best = length;
                    bestDistance = d;
                }
            }
            if (best < 3) best = 0;
            // Far distances cost more bits: a short match there is worth no
            // more than its literals.
            if (bestDistance > 3 && best < 4) best = 0;
        }
        if (hashing && best < 16 && best < limit && limit >= 4) {
            // One probe for text: the same four bytes seen last.
            const std::uint32_t word = load32(data + p);
            const std::size_t slot = (word * 2654435761u) >> (32 - kHashBits);
            const std::size_t seen = recent[slot];
            recent[slot] = static_cast<std::uint32_t>(p + 1);
            if (seen != 0 && p - (seen - 1) <= kWindow && data[p + best] == data[seen - 1 + best]) {
                const std::size_t length = matchLength(data + p, data + seen - 1, limit);
                if (length >= 4 && length > best) {
                    best = length;
                    bestDistance = p - (seen - 1);
                }
            }
        }
        if (best > 0) {
            block.match(best, bestDistance);
            p += best;
        } else {
            block.literal(data[p]);
            ++p;
        }
        if (block.full() && p < end) {
            writeBlock(bits, data, block, p, false);
            block.reset(p);
        }
    }
    if (block.count > 0) {
        writeBlock(bits, data, block, end, last);
    } else if (last) {
        // The stream must end with a final block: an empty fixed one.
        bits.reserve(8);
        bits.put(1, 1);
        bits.put(1, 2);
        bits.put(0, 7);  // end of block
    }
    if (!last) {
        // An empty stored block: ends the output on a byte boundary.
        bits.reserve(8);
        bits.put(0, 3);
        bits.align();
        static constexpr std::uint8_t empty[4] = {0, 0, 0xFF, 0xFF};
        bits.raw(empty, 4);
    }
    bits.align();
}

std::uint32_t adler32Of(std::uint32_t adler, const std::uint8_t* data, std::size_t size) {
    constexpr std::uint64_t kModulus = 65521;
    constexpr std::size_t kChunk = 32;
    // Chunks per round: the 32-bit sums below stay within range (zlib's
    // bound of 5,552 bytes between reductions).
    constexpr std::size_t kChunks = 5552 / kChunk;
    std::uint64_t s1 = adler & 0xFFFF, s2 = adler >> 16;
    // A round of L bytes adds L * s1 and, for the byte at i, (L - i) times
    // the byte to s2. In 32-byte chunks that weight is 32 for each chunk
    // still to come plus 32 - j for the byte's place j in its own chunk:
    // `before` sums, over the chunks, the bytes of the chunks before each.
    while (size >= kChunk) {
        const std::size_t chunks = std::min(size / kChunk, kChunks);
        std::uint64_t bytes = 0, weighted = 0, before = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i weight0 = _mm_setr_epi16(32, 31, 30, 29, 28, 27, 26, 25);
        const __m128i weight1 = _mm_setr_epi16(24, 23, 22, 21, 20, 19, 18, 17);
        const __m128i weight2 = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
        const __m128i weight3 = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
        __m128i sum = zero, sumBefore = zero, sumWeighted = zero;
        for (std::size_t c = 0; c < chunks; ++c, data += kChunk) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16));
            sumBefore = _mm_add_epi32(sumBefore, sum);
            // The bytes' sums, in the low half of each 64-bit lane.
            sum = _mm_add_epi32(sum, _mm_add_epi32(_mm_sad_epu8(a, zero), _mm_sad_epu8(b, zero)));
            // Each byte times its weight, in pairs.
            const __m128i w0 = _mm_madd_epi16(_mm_unpacklo_epi8(a, zero), weight0);
            const __m128i w1 = _mm_madd_epi16(_mm_unpackhi_epi8(a, zero), weight1);
            const __m128i w2 = _mm_madd_epi16(_mm_unpacklo_epi8(b, zero), weight2);
            const __m128i w3 = _mm_madd_epi16(_mm_unpackhi_epi8(b, zero), weight3);
            sumWeighted = _mm_add_epi32(
                sumWeighted, _mm_add_epi32(_mm_add_epi32(w0, w1), _mm_add_epi32(w2, w3)));
        }
        auto total = [](__m128i v) {
            alignas(16) std::uint32_t lanes[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
            return std::uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
        };
        bytes = total(sum);
        before = total(sumBefore);
        weighted = total(sumWeighted);
#else
        std::array<std::uint32_t, kChunk> sum{}, sumBefore{};
        for (std::size_t c = 0; c < chunks; ++c, data += kChunk)
            for (std::size_t k = 0; k < kChunk; ++k) {
                sumBefore[k] += sum[k];
                sum[k] += data[k];
            }
        for (std::size_t k = 0; k < kChunk; ++k) {
            bytes += sum[k];
            before += sumBefore[k];
            weighted += (kChunk - k) * std::uint64_t{sum[k]};
        }
#endif
        const std::size_t length = chunks * kChunk;
        s2 = (s2 + length * s1 + kChunk * before + weighted) % kModulus;
        s1 = (s1 + bytes) % kModulus;
        size -= length;
    }
    for (; size > 0; --size, ++data) {
        s1 += *data;
        s2 += s1;
    }
    return static_cast<std::uint32_t>((s2 % kModulus) << 16 | (s1 % kModulus));
}

}  // namespace kelvaron::workbook
