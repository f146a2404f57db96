#include "spreadsheet/compound_file.h"

namespace kelvaron::spreadsheet::cfb {

std::vector<Stream> read(std::span<const std::uint8_t>) { throw Error("not built yet"); }

std::vector<std::uint8_t> readStream(std::span<const std::uint8_t>, const std::string&) {
    throw Error("not built yet");
}

std::vector<std::uint8_t> write(const std::vector<Stream>&) { throw Error("not built yet"); }

}  // namespace kelvaron::spreadsheet::cfb
