#include "workbook/template_resource.h"

#include <cstddef>
#include <exception>

namespace kelvaron::workbook {

extern const unsigned char kTemplateBytes[];
extern const std::size_t kTemplateSize;

namespace {
std::span<const std::uint8_t> overrideBytes;
}  // namespace

void setTemplateBytesOverride(std::span<const std::uint8_t> bytes) { overrideBytes = bytes; }

std::span<const std::uint8_t> templateBytes() {
    if (!overrideBytes.empty()) return overrideBytes;
    return {reinterpret_cast<const std::uint8_t*>(kTemplateBytes), kTemplateSize};
}

}  // namespace kelvaron::workbook
