#pragma once
// Internal helpers of the BIFF8 reader and writer: record numbers, little-endian
// byte access and string helpers. Standard library only.

#include <cctype>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/model.h"
#include "spreadsheet/unicode.h"

namespace kelvaron::spreadsheet::biff8::detail {

// Record numbers of the BIFF8 records the engine reads or writes.
enum Record : std::uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kCalcCount = 0x000C,
    kCalcMode = 0x000D,
    kPrecision = 0x000E,
    kRefMode = 0x000F,
    kDelta = 0x0010,
    kIteration = 0x0011,
    kHeader = 0x0014,
    kFooter = 0x0015,
    kExternSheet = 0x0017,
    kName = 0x0018,
    kSelection = 0x001D,
    kDate1904 = 0x0022,
    kLeftMargin = 0x0026,
    kRightMargin = 0x0027,
    kTopMargin = 0x0028,
    kBottomMargin = 0x0029,
    kPrintHeaders = 0x002A,
    kPrintGridlines = 0x002B,
    kFont = 0x0031,
    kContinue = 0x003C,
    kWindow1 = 0x003D,
    kCodepage = 0x0042,
    kDefColWidth = 0x0055,
    kColInfo = 0x007D,
    kGuts = 0x0080,
    kWsBool = 0x0081,
    kGridSet = 0x0082,
    kHCenter = 0x0083,
    kVCenter = 0x0084,
    kBoundSheet = 0x0085,
    kPalette = 0x0092,
    kScl = 0x00A0,
    kSetup = 0x00A1,
    kMulRk = 0x00BD,
    kMulBlank = 0x00BE,
    kRString = 0x00D6,
    kDbCell = 0x00D7,
    kBookBool = 0x00DA,
    kXf = 0x00E0,
    kMergedCells = 0x00E5,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kExtSst = 0x00FF,
    kSupBook = 0x01AE,
    kDimensions = 0x0200,
    kBlank = 0x0201,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRow = 0x0208,
    kIndex = 0x020B,
    kShrFmla = 0x04BC,
    kArray = 0x0221,
    kDefaultRowHeight = 0x0225,
    kWindow2 = 0x023E,
    kRk = 0x027E,
    kStyle = 0x0293,
    kFormat = 0x041E,
    kBof = 0x0809,
};

// Most bytes of data one record may carry; longer data goes on in CONTINUE records.
inline constexpr std::size_t kMaxRecordData = 8224;

// The UTF-8 / UTF-16 conversions (malformed input becomes U+FFFD) live in
// spreadsheet/unicode.h; the reader and writer use them under these names.
using spreadsheet::appendUtf16;
using spreadsheet::toUtf16;
using spreadsheet::toUtf8;

// True when every code unit fits the 8-bit compressed form of the file.
inline bool fitsCompressed(const char16_t* units, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (units[i] > 0xFF) return false;
    return true;
}

// Sheet names in A1 text: quoted when they hold anything but letters, digits,
// underscores and dots, or start with a digit.
inline std::string quoteSheetName(const std::string& name) {
    bool plain = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
    for (char ch : name) {
        unsigned char u = static_cast<unsigned char>(ch);
        if (!(std::isalnum(u) || ch == '_' || ch == '.') || u >= 0x80) plain = false;
    }
    if (plain) return name;
    std::string out = "'";
    for (char ch : name) {
        out.push_back(ch);
        if (ch == '\'') out.push_back('\'');
    }
    return out + "'";
}

}  // namespace kelvaron::spreadsheet::biff8::detail
