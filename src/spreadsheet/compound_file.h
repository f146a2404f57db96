#pragma once
// OLE2 compound files (512-byte sectors): the container of 97-2003 workbooks.
// Standard library only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet::cfb {

// One stream of the root storage, such as "Workbook".
struct Stream {
    std::string name;  // UTF-8
    std::vector<std::uint8_t> data;
};

// Reads every stream directly under the root storage (streams inside
// sub-storages are skipped). Throws Error with a clear description on a
// malformed file; never reads outside `file`.
std::vector<Stream> read(std::span<const std::uint8_t> file);

// The content of the named stream of the root storage; throws Error when it is
// missing.
std::vector<std::uint8_t> readStream(std::span<const std::uint8_t> file, const std::string& name);

// A compound file holding these streams in the root storage, in this order.
// Streams under 4,096 bytes go to the mini stream.
std::vector<std::uint8_t> write(const std::vector<Stream>& streams);

}  // namespace kelvaron::spreadsheet::cfb
