#pragma once
// Splits a BIFF8 stream into its records, so tests can look at what was written.

#include <cstdint>
#include <span>
#include <vector>

namespace kelvaron::spreadsheet::test {

struct RawRecord {
    std::uint16_t type = 0;
    std::size_t offset = 0;  // of the record header in the stream
    std::vector<std::uint8_t> data;
    std::uint16_t u16(std::size_t at) const {
        return static_cast<std::uint16_t>(data.at(at) | data.at(at + 1) << 8);
    }
    std::uint32_t u32(std::size_t at) const {
        return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
    }
};

inline std::vector<RawRecord> biff8Records(std::span<const std::uint8_t> stream) {
    std::vector<RawRecord> out;
    std::size_t pos = 0;
    while (pos + 4 <= stream.size()) {
        RawRecord r;
        r.offset = pos;
        r.type = static_cast<std::uint16_t>(stream[pos] | stream[pos + 1] << 8);
        std::size_t size = stream[pos + 2] | stream[pos + 3] << 8;
        r.data.assign(stream.begin() + pos + 4,
                      stream.begin() + std::min(stream.size(), pos + 4 + size));
        pos += 4 + size;
        out.push_back(std::move(r));
    }
    return out;
}

// Builds a record: type, then its data.
inline void appendRecord(std::vector<std::uint8_t>& out, std::uint16_t type,
                         const std::vector<std::uint8_t>& data) {
    out.push_back(static_cast<std::uint8_t>(type));
    out.push_back(static_cast<std::uint8_t>(type >> 8));
    out.push_back(static_cast<std::uint8_t>(data.size()));
    out.push_back(static_cast<std::uint8_t>(data.size() >> 8));
    out.insert(out.end(), data.begin(), data.end());
}

}  // namespace kelvaron::spreadsheet::test
