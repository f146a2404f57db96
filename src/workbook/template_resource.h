#pragma once
// The template workbook carried inside the executable, as an opaque byte block.

#include <cstdint>
#include <span>

namespace kelvaron::workbook {

std::span<const std::uint8_t> builtInTemplateBytes();

}  // namespace kelvaron::workbook
