// Compound file reader: any input either reads or throws Error. What it reads
// must survive a write and a second read unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "spreadsheet/compound_file.h"

namespace cfb = kelvaron::spreadsheet::cfb;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<cfb::Stream> streams;
    try {
        streams = cfb::read(std::span<const std::uint8_t>(data, size));
    } catch (const kelvaron::spreadsheet::Error&) {
        return 0;
    }
    std::vector<std::uint8_t> rewritten;
    try {
        rewritten = cfb::write(streams);
    } catch (const kelvaron::spreadsheet::Error&) {
        return 0;  // names the writer refuses (duplicates, "/" ...)
    }
    const auto again = cfb::read(rewritten);
    bool same = again.size() == streams.size();
    for (std::size_t i = 0; same && i < again.size(); ++i)
        same = again[i].name == streams[i].name && again[i].data == streams[i].data;
    if (!same) {
        std::fprintf(stderr, "streams changed in a write and read round trip\n");
        std::abort();
    }
    return 0;
}
