/*
 * Wraps the embedded template block, declared extern as kTemplateBytes with length kTemplateSize,
 * in a read-only byte span.
 */
#include "workbook/template_resource.h"

#include <cstddef>

namespace kelvaron::workbook {

extern const unsigned char kTemplateBytes[];
extern const std::size_t kTemplateSize;

std::span<const std::uint8_t> builtInTemplateBytes() {
    return {reinterpret_cast<const std::uint8_t*>(kTemplateBytes), kTemplateSize};
}

}  // namespace kelvaron::workbook
