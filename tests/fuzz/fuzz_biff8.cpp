// BIFF8 workbook stream reader: any input either reads or throws Error. What
// it reads is written again, and the engine's own output must read back.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "spreadsheet/biff8.h"

namespace ss = kelvaron::spreadsheet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ss::Workbook wb;
    try {
        wb = ss::biff8::readWorkbookStream(std::span<const std::uint8_t>(data, size));
    } catch (const ss::Error&) {
        return 0;
    }
    std::vector<std::uint8_t> rewritten;
    try {
        rewritten = ss::biff8::writeWorkbookStream(wb);
    } catch (const ss::Error&) {
        return 0;  // what the format cannot hold (long sheet names, too many styles ...)
    }
    try {
        ss::biff8::readWorkbookStream(rewritten);
    } catch (const ss::Error& e) {
        std::fprintf(stderr, "the engine's own output did not read back: %s\n", e.what());
        std::abort();
    }
    return 0;
}
