#pragma once
// The template workbook carried inside the executable, as an opaque byte block.

#include <cstdint>
#include <span>

namespace kelvaron::workbook {

std::span<const std::uint8_t> templateBytes();

// Makes templateBytes() give `bytes` instead of the built-in template (tests
// of a damaged resource); the bytes must outlive their use. An empty span
// restores the built-in template. Not for use while generations run on
// other threads: templateBytes() reads it without a lock.
void setTemplateBytesOverride(std::span<const std::uint8_t> bytes);

}  // namespace kelvaron::workbook
