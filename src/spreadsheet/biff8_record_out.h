#pragma once
// Internal to the BIFF8 writer: the growing bytes of the Workbook stream with
// their record framing, and records too long for one record that go on in
// CONTINUE records. Standard library only.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "spreadsheet/biff8_io.h"

namespace kelvaron::spreadsheet::biff8::detail {

// The growing bytes of the Workbook stream, with record framing.
class Out {
  public:
    std::vector<std::uint8_t> bytes;

    std::size_t pos() const { return bytes.size(); }
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        u32(static_cast<std::uint32_t>(bits));
        u32(static_cast<std::uint32_t>(bits >> 32));
    }
    void raw(const std::vector<std::uint8_t>& data) {
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    void zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
    void patch16(std::size_t at, std::uint16_t v) {
        bytes[at] = static_cast<std::uint8_t>(v);
        bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void patch32(std::size_t at, std::uint32_t v) {
        patch16(at, static_cast<std::uint16_t>(v));
        patch16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }
    // Starts a record; returns where its data begins.
    std::size_t begin(std::uint16_t type) {
        u16(type);
        u16(0);
        return pos();
    }
    // Closes the record begun at `dataStart` by filling in its size.
    void end(std::size_t dataStart) {
        std::size_t size = pos() - dataStart;
        if (size > kMaxRecordData) throw Error("Internal error: record too long");
        patch16(dataStart - 2, static_cast<std::uint16_t>(size));
    }
    // Characters of a string, 8-bit when `compressed`, else UTF-16LE.
    void chars(const char16_t* units, std::size_t count, bool compressed) {
        std::size_t at = bytes.size();
        bytes.resize(at + count * (compressed ? 1 : 2));
        std::uint8_t* p = bytes.data() + at;
        for (std::size_t i = 0; i < count; ++i) {
            if (compressed) {
                p[i] = static_cast<std::uint8_t>(units[i]);
            } else {
                p[2 * i] = static_cast<std::uint8_t>(units[i]);
                p[2 * i + 1] = static_cast<std::uint8_t>(units[i] >> 8);
            }
        }
    }
    // A string with its character count (1 or 2 bytes) and flag byte.
    void unicode(const std::u16string& s, int countBytes) {
        if (countBytes == 1)
            u8(static_cast<std::uint8_t>(s.size()));
        else
            u16(static_cast<std::uint16_t>(s.size()));
        bool compressed = fitsCompressed(s.data(), s.size());
        u8(compressed ? 0 : 1);
        chars(s.data(), s.size(), compressed);
    }
};

// A record whose data may go on in CONTINUE records (SST, STRING).
class ContinuedRecord {
  public:
    ContinuedRecord(Out& out, std::uint16_t type) : out_(out), start_(out.begin(type)) {}
    std::size_t room() const { return kMaxRecordData - (out_.pos() - start_); }
    void ensure(std::size_t n) {
        if (room() < n) next();
    }
    void next() {
        out_.end(start_);
        start_ = out_.begin(kContinue);
    }
    void finish() { out_.end(start_); }
    std::size_t recordStart() const { return start_ - 4; }

    // A string with a 2-byte count: its header and first character are
    // never split; each CONTINUE that carries the rest of its characters
    // starts with its own compressed/UTF-16 flag byte.
    void string(std::u16string_view s) {
        bool compressed = fitsCompressed(s.data(), s.size());
        ensure(3 + (s.empty() ? 0 : (compressed ? 1 : 2)));
        out_.u16(static_cast<std::uint16_t>(s.size()));
        out_.u8(compressed ? 0 : 1);
        std::size_t i = 0;
        while (i < s.size()) {
            std::size_t fit = room() / (compressed ? 1 : 2);
            if (fit == 0) {
                next();
                compressed = fitsCompressed(s.data() + i, s.size() - i);
                out_.u8(compressed ? 0 : 1);
                continue;
            }
            std::size_t n = std::min(fit, s.size() - i);
            out_.chars(s.data() + i, n, compressed);
            i += n;
        }
    }

  private:
    Out& out_;
    std::size_t start_;
};

}  // namespace kelvaron::spreadsheet::biff8::detail
