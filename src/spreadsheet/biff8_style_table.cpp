/*
 * Turns a workbook's styles into FONT, FORMAT and XF record data and keeps each distinct entry
 * once. The constructor walks the styles in order. For each style it gets a font index from
 * fontFor and a format id from formatFor, then builds the XF bytes. fontFor keys fonts by their
 * record bytes and formatFor keys formats by their code text, so a repeat gets back the index it
 * was first given. Indexes are handed out in order of first use: fonts from 5, custom formats from
 * 164 and cell XFs from kFirstCellXf.
 */
#include "spreadsheet/biff8_style_table.h"

#include "spreadsheet/biff8_io.h"
#include "spreadsheet/biff8_record_out.h"
#include "spreadsheet/number_format.h"

namespace kelvaron::spreadsheet::biff8::detail {

namespace {

// A palette index in the 7 bits an XF has for it; the system colours above
// 0x7F become `fallback`.
std::uint8_t color7(ColorIndex c, std::uint8_t fallback) {
    return c <= 0x7F ? static_cast<std::uint8_t>(c) : fallback;
}

}  // namespace

std::vector<std::uint8_t> StyleTable::fontData(const Font& f) {
    Out o;
    o.u16(f.heightTwips);
    // Bit 0 repeats the boldness for readers that look there instead of at the weight.
    o.u16(static_cast<std::uint16_t>((f.bold() ? 0x01 : 0) | (f.italic ? 0x02 : 0) |
                                     (f.strikeout ? 0x08 : 0)));
    o.u16(f.color);
    o.u16(f.weight);
    o.u16(f.escapement);
    o.u8(static_cast<std::uint8_t>(f.underline));
    o.u8(f.family);
    o.u8(f.charset);
    o.u8(0);
    std::u16string name = toUtf16(f.name);
    // The name's length goes out as a single byte (unicode with countBytes 1), so longer names are
    // cut to 255 characters.
    if (name.size() > 255) name.resize(255);
    o.unicode(name, 1);
    return std::move(o.bytes);
}

std::uint16_t StyleTable::fontFor(const Font& f) {
    std::vector<std::uint8_t> data = fontData(f);
    // The record bytes themselves are the key: two fonts share an entry exactly when they encode
    // to the same bytes.
    std::string key(data.begin(), data.end());
    auto it = fontIndex_.find(key);
    if (it != fontIndex_.end()) return it->second;
    // The first new font gets 5, the next 6, and so on; index 4 is never handed out.
    auto index = static_cast<std::uint16_t>(fontRecords_.size() + 5);
    fontRecords_.push_back(std::move(data));
    fontIndex_.emplace(std::move(key), index);
    return index;
}

std::uint16_t StyleTable::formatFor(const std::string& code) {
    // Built-in codes are checked first, so they never take a custom id.
    if (auto id = builtinFormatId(code)) return static_cast<std::uint16_t>(*id);
    auto it = formatIndex_.find(code);
    if (it != formatIndex_.end()) return it->second;
    std::u16string wide = toUtf16(code);
    // The length is checked before an id is given, so a rejected code uses no id; the first
    // accepted custom code gets 164, the second 165.
    if (wide.size() > 255) throw Error("Number format longer than 255 characters: " + code);
    auto id = static_cast<std::uint16_t>(164 + customFormats_.size());
    customFormats_.emplace_back(id, std::move(wide));
    formatIndex_.emplace(code, id);
    return id;
}

std::vector<std::uint8_t> StyleTable::xfData(const Style& s, std::uint16_t font,
                                             std::uint16_t format, bool styleXf,
                                             std::uint16_t usedAttributes) {
    Out o;
    o.u16(font);
    o.u16(format);
    std::uint16_t protection = (s.locked ? 0x0001 : 0) | (s.hidden ? 0x0002 : 0);
    if (styleXf) protection |= 0x0004 | 0xFFF0;  // a style XF has no parent
    o.u16(protection);
    o.u8(static_cast<std::uint8_t>((static_cast<int>(s.horizontal) & 7) | (s.wrap ? 0x08 : 0) |
                                   ((static_cast<int>(s.vertical) & 7) << 4)));
    o.u8(s.rotation);
    o.u16(static_cast<std::uint16_t>((s.indent & 0x0F) | (s.shrinkToFit ? 0x10 : 0) |
                                     usedAttributes));
    const Borders& b = s.borders;
    // Four 4-bit line styles fill the low 16 bits; color7 keeps each border colour to 7 bits so
    // the left colour at bit 16 cannot spill into the right colour at bit 23.
    o.u32(static_cast<std::uint32_t>(b.left.style) |
          static_cast<std::uint32_t>(b.right.style) << 4 |
          static_cast<std::uint32_t>(b.top.style) << 8 |
          static_cast<std::uint32_t>(b.bottom.style) << 12 |
          static_cast<std::uint32_t>(color7(b.left.color, 64)) << 16 |
          static_cast<std::uint32_t>(color7(b.right.color, 64)) << 23);
    o.u32(static_cast<std::uint32_t>(color7(b.top.color, 64)) |
          static_cast<std::uint32_t>(color7(b.bottom.color, 64)) << 7 |
          static_cast<std::uint32_t>(s.fill.pattern & 0x3F) << 26);
    o.u16(static_cast<std::uint16_t>(color7(s.fill.foreground, 64) | color7(s.fill.background, 65)
                                                                         << 7));
    return std::move(o.bytes);
}

StyleTable::StyleTable(const Workbook& wb_) {
    std::unordered_map<std::string, std::uint16_t> xfIndex;
    styleXf_.reserve(wb_.styleCount());
    for (const Style& s : wb_.styles()) {
        // A style whose font equals the workbook's normal font uses font 0 instead of adding a
        // FONT record.
        std::uint16_t font = s.font == wb_.normalFont() ? 0 : fontFor(s.font);
        std::vector<std::uint8_t> data = xfData(s, font, formatFor(s.numberFormat), false, 0xFC00);
        std::string key(data.begin(), data.end());
        auto it = xfIndex.find(key);
        // styleXf_ gets exactly one entry per style, in iteration order, even when the XF bytes
        // repeat.
        if (it != xfIndex.end()) {
            styleXf_.push_back(it->second);
            continue;
        }
        // Only a new distinct XF can hit the limit, which allows at most kMaxXfs - kFirstCellXf =
        // 4035 cell XFs.
        if (cellXfs_.size() + kFirstCellXf >= kMaxXfs)
            throw Error("Too many different cell styles: a workbook holds at most " +
                        std::to_string(kMaxXfs - kFirstCellXf));
        auto index = static_cast<std::uint16_t>(kFirstCellXf + cellXfs_.size());
        cellXfs_.push_back(std::move(data));
        xfIndex.emplace(std::move(key), index);
        styleXf_.push_back(index);
    }
}

}  // namespace kelvaron::spreadsheet::biff8::detail
