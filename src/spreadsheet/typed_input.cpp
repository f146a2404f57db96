// Typed input: numbers, percents, dates, booleans and formulas from the text
// a person types into a cell.

#include "spreadsheet/typed_input.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "spreadsheet/formula.h"

namespace kelvaron::spreadsheet {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Strips leading and trailing spaces only; tabs and other blanks stay.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Compares ASCII letters without case by raising a-z to A-Z; every other byte must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// value is already signed and scaled; format is the number format that the way the number was
// typed implies.
struct ParsedNumber {
    double value = 0;
    std::string format;  // empty: General
};

// A number as typed: [(] [-] [$] digits with thousands separators [.digits]
// [E[+-]digits] [%] [)]. `strict` refuses what would not come back as typed:
// a leading "+", leading zeros, more than 15 significant digits.
std::optional<ParsedNumber> parseNumber(std::string_view s, const InputLocale& loc, bool strict) {
    // Peels the wrappers from the outside in: parentheses, sign, dollar, a second sign, a trailing
    // percent, and only then the mantissa. For example "(1,234.5)" gives -1234.5 with the format
    // "#,##0.00".
    bool negative = false, currency = false;
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negative = true;
        s = s.substr(1, s.size() - 2);
    }
    // A minus after parentheses or after another minus means the text is not a number, so "(-5)"
    // is refused. A plus is dropped unless parsing is strict.
    auto takeSign = [&]() -> bool {
        if (s.empty()) return true;
        if (s.front() == '-') {
            if (negative) return false;
            negative = true;
            s.remove_prefix(1);
        } else if (s.front() == '+') {
            if (strict) return false;
            s.remove_prefix(1);
        }
        return true;
    };
    if (!takeSign()) return std::nullopt;
    if (!s.empty() && s.front() == '$') {
        currency = true;
        s.remove_prefix(1);
        if (!takeSign()) return std::nullopt;
    }
    bool percent = false;
    if (!s.empty() && s.back() == '%') {
        percent = true;
        s.remove_suffix(1);
    }

    // The first group may hold 1 to 3 digits and each later group exactly 3. So "1,234,567"
    // passes, while "12,34" and ",123" fail. When the locale's two separators are the same
    // character, no grouping is read at all.
    std::string digits;  // the mantissa's digits without separators
    std::size_t i = 0;
    bool grouped = false;
    std::size_t groupLen = 0, intDigits = 0;
    bool useGroups = loc.thousandsSeparator != loc.decimalSeparator;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (isDigit(c)) {
            digits += c;
            ++groupLen;
            ++intDigits;
            if (grouped && groupLen > 3) return std::nullopt;
        } else if (useGroups && c == loc.thousandsSeparator) {
            if (groupLen == 0 || (grouped && groupLen != 3) || (!grouped && groupLen > 3))
                return std::nullopt;
            grouped = true;
            groupLen = 0;
        } else {
            break;
        }
    }
    if (grouped && groupLen != 3) return std::nullopt;
    std::size_t fracDigits = 0;
    // The locale's decimal separator is stored as '.', the only decimal point from_chars accepts.
    if (i < s.size() && s[i] == loc.decimalSeparator) {
        ++i;
        digits += '.';
        for (; i < s.size() && isDigit(s[i]); ++i) digits += s[i], ++fracDigits;
    }
    if (intDigits + fracDigits == 0) return std::nullopt;
    bool scientific = false;
    // The exponent needs 1 to 4 digits after an optional sign and is appended as e, then the sign,
    // then the digits.
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        scientific = true;
        std::string exp = "e";
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) exp += s[i++];
        std::size_t start = i;
        for (; i < s.size() && isDigit(s[i]); ++i) exp += s[i];
        if (i == start || i - start > 4) return std::nullopt;
        digits += exp;
    }
    if (i != s.size()) return std::nullopt;
    // No two of currency, percent and scientific notation may be combined.
    if ((currency && (scientific || percent)) || (scientific && percent)) return std::nullopt;

    if (strict) {
        // Strict parsing refuses two things. First, a leading zero in a multi-digit integer part
        // ("007", but not "0.5"). Second, more than 15 digits from the first to the last nonzero
        // digit, counted across the decimal point: "1234567890123456" has 16.
        if (intDigits > 1 && digits[0] == '0') return std::nullopt;
        std::size_t first = std::string::npos, last = 0, pos = 0;
        for (char c : digits) {
            if (c == 'e') break;
            if (isDigit(c) && c != '0') {
                if (first == std::string::npos) first = pos;
                last = pos;
            }
            if (isDigit(c)) ++pos;
        }
        if (first != std::string::npos && last - first + 1 > 15) return std::nullopt;
    }

    double v = 0;
    // from_chars must consume every character; values out of range or infinite are refused.
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (res.ec != std::errc() || res.ptr != digits.data() + digits.size() || !std::isfinite(v))
        return std::nullopt;
    if (percent) v /= 100;
    if (negative) v = -v;
    // Comparing equal to zero also catches -0.0, which is then replaced by plain zero.
    if (v == 0) v = 0;  // no negative zero

    ParsedNumber out;
    out.value = v;
    // The format records only the kind of number and whether decimals were typed. For example
    // "50%" gives 0.5 with "0%", while "12.345%" gives "0.00%".
    if (percent)
        out.format = fracDigits > 0 ? "0.00%" : "0%";
    else if (scientific)
        out.format = "0.00E+00";
    else if (currency)
        out.format = fracDigits > 0 ? "$#,##0.00" : "$#,##0";
    else if (grouped)
        out.format = fracDigits > 0 ? "#,##0.00" : "#,##0";
    return out;
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 1900 is not a leap year here, 2000 is.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Counts years from March so that the leap day falls at the end of a year. It then adds whole
    // 400-year eras of 146097 days and the day within the era.
    y -= m <= 2;
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    // The inverse of daysFromCivil: it splits a day count into 400-year eras again, then into
    // year, month and day.
    z += 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Serial 0 is 31 December 1899, so serial 1 is 1 January 1900.
const std::int64_t kEpoch = daysFromCivil(1899, 12, 31);

// A date in the locale's short date order (M/D/YYYY for en-US; two-digit
// years from 1930 to 2029), or year first with four digits (ISO yyyy-mm-dd);
// its serial number.
std::optional<double> parseDate(std::string_view s, const InputLocale& loc) {
    int parts[3];
    std::size_t lens[3];
    char sep = 0;
    std::size_t i = 0;
    // At most 5 digits are read per part, so a fifth digit marks the part as too long. Each part
    // must have 1 to 4 digits. Both separators must be the same character: the locale's, '-' or
    // '/'.
    for (int k = 0; k < 3; ++k) {
        std::size_t start = i;
        int v = 0;
        while (i < s.size() && isDigit(s[i]) && i - start < 5) v = v * 10 + (s[i++] - '0');
        lens[k] = i - start;
        if (lens[k] == 0 || lens[k] > 4) return std::nullopt;
        parts[k] = v;
        if (k < 2) {
            if (i >= s.size()) return std::nullopt;
            char c = s[i++];
            if (c != loc.dateSeparator && c != '-' && c != '/') return std::nullopt;
            if (sep && c != sep) return std::nullopt;
            sep = c;
        }
    }
    if (i != s.size()) return std::nullopt;
    // Which part is the year, the month and the day.
    int yi = 2, mi = 0, di = 1;
    // A four-digit first part makes the date year first, whatever the locale's order. Otherwise
    // the locale's MDY, DMY or YMD decides.
    if (lens[0] == 4)
        yi = 0, mi = 1, di = 2;  // ISO, and 2012/3/14
    else if (loc.dateOrder == "DMY")
        di = 0, mi = 1, yi = 2;
    else if (loc.dateOrder == "YMD")
        yi = 0, mi = 1, di = 2;
    if (lens[mi] > 2 || lens[di] > 2 || lens[yi] == 3) return std::nullopt;
    int y = parts[yi], m = parts[mi], d = parts[di];
    // One or two year digits pick the century: "3/14/29" is 2029 and "3/14/30" is 1930. Three year
    // digits were already refused above.
    if (lens[yi] <= 2) y += y < 30 ? 2000 : 1900;
    if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1) return std::nullopt;
    // 29 February 1900 is accepted although the calendar has no such day; dateSerial gives it 60.
    bool fictitious = y == 1900 && m == 2 && d == 29;
    if (!fictitious && d > daysInMonth(y, m)) return std::nullopt;
    return dateSerial(y, m, d);
}

}  // namespace

double dateSerial(int year, int month, int day) {
    // For example 28 February 1900 counts 59 days from kEpoch and stays 59. 1 March 1900 counts 60
    // and becomes 61.
    if (year == 1900 && month == 2 && day == 29) return 60;
    double serial = static_cast<double>(daysFromCivil(year, month, day) - kEpoch);
    // From 1 March 1900 on, one more for the fictitious 29 February.
    return serial >= 60 ? serial + 1 : serial;
}

void civilFromSerial(double serial, int& year, int& month, int& day) {
    if (!(serial >= 0 && serial < 2958466)) throw Error("Date serial number out of range");
    // Only the whole-day part counts. Serials below 60 map straight to days; serials above 60
    // first lose the fictitious day, so 61 gives 1 March 1900.
    auto s = static_cast<std::int64_t>(std::floor(serial));
    if (s == 60) {
        year = 1900, month = 2, day = 29;
        return;
    }
    civilFromDays(kEpoch + (s < 60 ? s : s - 1), year, month, day);
}

// Uses the default en-US locale and non-strict parsing, and tries a number before a date.
std::optional<double> numberFromText(const std::string& text) {
    std::string_view s = trimBlanks(text);
    if (s.empty()) return std::nullopt;
    InputLocale loc;
    if (auto n = parseNumber(s, loc, false)) return n->value;
    return parseDate(s, loc);
}

TypedInput interpretTypedInput(const std::string& text, const InputLocale& locale) {
    TypedInput result;
    if (text.empty()) return result;
    // An apostrophe before "=" keeps what follows as text, as spreadsheets
    // take it: how a text that looks like a formula is typed.
    if (text.size() > 1 && text[0] == '\'' && text[1] == '=') {
        result.value = Value::fromText(text.substr(1));
        return result;
    }
    // A formula that formula::normalized refuses stays text, with the "=" included.
    if (text[0] == '=') {
        if (auto f = formula::normalized(text.substr(1))) {
            result.formula = *f;
            return result;
        }
        result.value = Value::fromText(text);
        return result;
    }
    // The untrimmed text is the fallback value; each branch below either replaces it or keeps it.
    result.value = Value::fromText(text);
    std::string_view s = trimBlanks(text);
    if (s.empty()) return result;
    if (equalsIgnoringCase(s, "TRUE") || equalsIgnoringCase(s, "FALSE")) {
        result.value = Value::fromBool(equalsIgnoringCase(s, "TRUE"));
        return result;
    }
    // The error texts match without regard to case.
    for (ErrorCode e : {ErrorCode::Null, ErrorCode::Div0, ErrorCode::Value, ErrorCode::Ref,
                        ErrorCode::Name, ErrorCode::Num, ErrorCode::NA}) {
        if (equalsIgnoringCase(s, errorText(e))) {
            result.value = Value::fromError(e);
            return result;
        }
    }
    // Numbers use the locale and strict parsing, so "007" or "+5" stays text. A date is tried only
    // after that.
    if (auto n = parseNumber(s, locale, true)) {
        result.value = Value::fromNumber(n->value);
        result.numberFormat = n->format;
        return result;
    }
    if (auto d = parseDate(s, locale)) {
        result.value = Value::fromNumber(*d);
        result.numberFormat = locale.shortDateFormat;
        return result;
    }
    return result;
}

}  // namespace kelvaron::spreadsheet
