#pragma once
// Internal to the BIFF8 writer: the FONT, FORMAT and XF tables a workbook's
// styles need, each distinct entry once, and the XF of every style.
// Standard library only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet::biff8::detail {

// Cell XFs follow the 15 style XFs; XF 15 is the default cell style.
inline constexpr std::uint16_t kFirstCellXf = 15;
inline constexpr std::size_t kMaxXfs = 4050;

class StyleTable {
  public:
    // Builds the tables for every style of `wb`; throws Error when the
    // workbook has more distinct cell styles than a file can hold.
    explicit StyleTable(const Workbook& wb);

    // FONT record data for a font (also the key that shares identical fonts).
    static std::vector<std::uint8_t> fontData(const Font& f);
    // XF record data: font, format, protection, alignment, borders, fill.
    static std::vector<std::uint8_t> xfData(const Style& s, std::uint16_t font,
                                            std::uint16_t format, bool styleXf,
                                            std::uint16_t usedAttributes);

    // The id of a number format code: a built-in one's, or a custom one's
    // (from 164 on), added on first use.
    std::uint16_t formatFor(const std::string& code);
    // The XF index of a style.
    std::uint16_t xfOf(StyleId id) const {
        return id < styleXf_.size() ? styleXf_[id] : kFirstCellXf;
    }

    // Fonts from index 5 on (0-3 are the Normal font, 4 does not exist).
    const std::vector<std::vector<std::uint8_t>>& fontRecords() const { return fontRecords_; }
    const std::vector<std::pair<std::uint16_t, std::u16string>>& customFormats() const {
        return customFormats_;
    }
    // Cell XF record data, from XF 15 on.
    const std::vector<std::vector<std::uint8_t>>& cellXfs() const { return cellXfs_; }

  private:
    std::uint16_t fontFor(const Font& f);

    std::vector<std::vector<std::uint8_t>> fontRecords_;
    std::unordered_map<std::string, std::uint16_t> fontIndex_;
    std::vector<std::pair<std::uint16_t, std::u16string>> customFormats_;
    std::unordered_map<std::string, std::uint16_t> formatIndex_;
    std::vector<std::vector<std::uint8_t>> cellXfs_;
    std::vector<std::uint16_t> styleXf_;  // StyleId -> XF index
};

}  // namespace kelvaron::spreadsheet::biff8::detail
