/*
 * Turns a cell value and a number format code into display text and an optional section colour.
 * formatValue is the entry point: empty, boolean and error values ignore the code, General codes
 * go to formatGeneralNumber, and any other code is parsed by parseFormat into sections, one of
 * which is picked by sign or by condition. The picked section is then laid out as a date or time,
 * a fraction, a scientific number or a fixed-point number. Every numeric path first turns the
 * value into a decimal digit string (significantDigits, then roundDigits), and integerPart and
 * fractionPart place those digits into the section's placeholder tokens. Number sections always
 * receive the absolute value, and formatValue adds the minus sign itself.
 */
#include "spreadsheet/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "spreadsheet/number_format_code.h"

namespace kelvaron::spreadsheet {

namespace {

using namespace format_code;

// ---------------------------------------------------------------------------
// Decimal rounding. Numbers are taken to 15 significant digits (what the
// application keeps) and then rounded half away from zero in decimal, so
// 1.005 rounds to 1.01 and 0.125 to 0.13 although their binary values lie
// just below or exactly on the half.

struct Decimal {
    std::string intDigits;   // no leading zeros; empty for a zero integer part
    std::string fracDigits;  // exactly the requested number of digits
};

// The 15 significant digits of a > 0 and the power of ten of the first.
void significantDigits(double a, std::string& digits, int& exponent) {
    char buf[40];
    // "%.14e" prints one digit, a point and 14 more, so 15 significant digits already rounded by
    // the C library; e.g. 1.005 gives "1.00500000000000e+00", so digits "100500000000000" and
    // exponent 0.
    std::snprintf(buf, sizeof buf, "%.14e", a);
    digits.clear();
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    // The caller passes a > 0, so the 'e' is present; the fallback of 0 only covers a missing
    // exponent.
    exponent = *p == 'e' ? std::atoi(p + 1) : 0;
}

// Rounds the number 0.d1d2d3... x 10^(exponent + 1) to `decimals` decimals.
Decimal roundDigits(std::string digits, int exponent, int decimals) {
    Decimal out;
    // `keep` counts the significant digits that survive, and the digit at `keep` decides rounding.
    // For 1.005 with 2 decimals: keep = 0 + 1 + 2 = 3 and digits[3] is '5', so "100" becomes
    // "101", which gives 1.01.
    int keep = exponent + 1 + decimals;  // digits kept from the first
    // The value lies below the last requested decimal place by more than one digit (e.g. 0.0004 to
    // 2 decimals: keep = -1), so it rounds to all zeros.
    if (keep < 0) {
        out.fracDigits.assign(static_cast<std::size_t>(decimals), '0');
        return out;
    }
    if (keep < static_cast<int>(digits.size())) {
        bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        // Rounding up carries left through nines. With keep == 0 the string is emptied and the
        // carry adds a new leading '1'; e.g. 0.005 to 2 decimals has exponent -3, keep 0, and
        // becomes "1" with exponent -2, giving fraction "01" = 0.01.
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
                digits[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0) {
                ++digits[static_cast<std::size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    int intCount = exponent + 1;
    // When more digits are asked for than the 15 kept, zeros fill the gap so both parts can be
    // sliced.
    if (static_cast<int>(digits.size()) < intCount + decimals)
        digits.append(static_cast<std::size_t>(intCount + decimals) - digits.size(), '0');
    // A value below 1 has -intCount zeros between the point and its first significant digit; e.g.
    // exponent -3 puts "00" before the digits.
    if (intCount <= 0) {
        out.fracDigits = std::string(static_cast<std::size_t>(-intCount), '0') + digits;
    } else {
        out.intDigits = digits.substr(0, static_cast<std::size_t>(intCount));
        out.fracDigits = digits.substr(static_cast<std::size_t>(intCount));
    }
    // Forces the fraction to exactly `decimals` digits in every branch, which fractionPart relies
    // on when it indexes frac.
    out.fracDigits.resize(static_cast<std::size_t>(decimals), '0');
    // Leading zeros are dropped and a zero integer part becomes empty. This lets a '#' placeholder
    // print nothing while a '0' placeholder still prints 0.
    std::size_t nz = out.intDigits.find_first_not_of('0');
    out.intDigits = nz == std::string::npos ? std::string() : out.intDigits.substr(nz);
    return out;
}

Decimal roundDecimal(double a, int decimals) {
    // Zero has no significant digits, so it skips snprintf and gets an empty integer part and
    // all-zero decimals.
    if (a == 0) return Decimal{{}, std::string(static_cast<std::size_t>(decimals), '0')};
    std::string digits;
    int exponent = 0;
    significantDigits(a, digits, exponent);
    return roundDigits(digits, exponent, decimals);
}

void trimTrailingZeros(std::string& frac) {
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
}

// Examples: (-5, 2, true) gives "-05", (3, 2, true) gives "+03", and (3, 1, false) gives "3".
std::string exponentText(int e, int minDigits, bool alwaysSign) {
    std::string digits = std::to_string(std::abs(e));
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    std::string sign = e < 0 ? "-" : (alwaysSign ? "+" : "");
    return sign + digits;
}

// ---------------------------------------------------------------------------
// Numbers.

bool isDigitToken(Tok t) { return t == Tok::Zero || t == Tok::Hash || t == Tok::Query; }

// Writes the integer part of `tokens` [begin, end) right to left with the
// digits `digits`; the leftmost placeholder takes every digit left over.
std::string integerPart(const std::vector<Token>& tokens, std::size_t begin, std::size_t end,
                        const std::string& digits, bool grouping) {
    // The leftmost placeholder must be known before the right-to-left walk, because that is where
    // digits that do not fit any placeholder are dumped.
    std::size_t firstPlaceholder = end;
    for (std::size_t k = begin; k < end; ++k)
        if (isDigitToken(tokens[k].type)) {
            firstPlaceholder = k;
            break;
        }
    // Literal text is appended reversed and the whole string is flipped at the end, so the digits
    // can be consumed from their least significant end.
    std::string out;  // built reversed
    std::size_t left = digits.size();
    int emitted = 0;
    auto emitDigit = [&](char d) {
        // A comma goes in before every fourth emitted digit, so it only ever separates digits. For
        // "#,##0" and digits "1234567" the reversed output is "765,432,1", which flips to
        // "1,234,567".
        if (grouping && emitted > 0 && emitted % 3 == 0) out += ',';
        out += d;
        ++emitted;
    };
    auto emitReversed = [&](const std::string& text) { out.append(text.rbegin(), text.rend()); };
    // Walking from the right fills the rightmost placeholder with the last digit. For digits "7",
    // the code "00" prints "07", while '#' with no digit left prints nothing and '?' prints a
    // space.
    for (std::size_t k = end; k-- > begin;) {
        const Token& t = tokens[k];
        if (isDigitToken(t.type)) {
            if (left > 0)
                emitDigit(digits[--left]);
            else if (t.type == Tok::Zero)
                emitDigit('0');
            else if (t.type == Tok::Query)
                out += ' ';
            // Extra digits beyond the placeholders go in front of the leftmost one: "0" with
            // digits "1234" prints "1234".
            if (k == firstPlaceholder)
                while (left > 0) emitDigit(digits[--left]);
        } else if (t.type == Tok::Literal) {
            emitReversed(t.text);
        } else if (t.type == Tok::Percent) {
            out += '%';
        } else if (t.type == Tok::Slash) {
            out += '/';
        }
    }
    // With no placeholder at all, the digits still appear, ahead of every literal.
    if (firstPlaceholder == end)  // no placeholder: the digits go before the point
        while (left > 0) emitDigit(digits[--left]);
    return std::string(out.rbegin(), out.rend());
}

// Writes the decimals of `tokens` [begin, end) left to right.
std::string fractionPart(const std::vector<Token>& tokens, std::size_t begin, std::size_t end,
                         const std::string& frac) {
    // `significant` is the number of decimals up to the last non-zero one. Past that, '#' prints
    // nothing and '?' a space, while '0' always prints its digit; e.g. frac "500" with "0##"
    // prints "5".
    std::size_t significant = frac.find_last_not_of('0');
    significant = significant == std::string::npos ? 0 : significant + 1;
    std::string out;
    std::size_t index = 0;
    for (std::size_t k = begin; k < end; ++k) {
        const Token& t = tokens[k];
        if (isDigitToken(t.type)) {
            if (index < significant || t.type == Tok::Zero)
                out += frac[index];
            else if (t.type == Tok::Query)
                out += ' ';
            ++index;
        } else if (t.type == Tok::Literal) {
            out += t.text;
        } else if (t.type == Tok::Percent) {
            out += '%';
        }
    }
    return out;
}

// Keeps only the fixed text of a token range (literals, '%' and '/'), dropping placeholders. This
// is used for the text around parts whose digits are placed separately.
std::string literalsOf(const std::vector<Token>& tokens, std::size_t begin, std::size_t end) {
    std::string out;
    for (std::size_t k = begin; k < end; ++k) {
        if (tokens[k].type == Tok::Literal) out += tokens[k].text;
        if (tokens[k].type == Tok::Percent) out += '%';
        if (tokens[k].type == Tok::Slash) out += '/';
    }
    return out;
}

std::string formatFraction(const Section& s, double a) {
    const auto& tk = s.tokens;
    // The scan assumes the section holds a Slash token; formatNumberSection only calls this
    // function after finding one.
    std::size_t slash = 0;
    while (tk[slash].type != Tok::Slash) ++slash;
    // Numerator: the placeholders right before the slash.
    std::size_t numBegin = slash;
    while (numBegin > 0 && isDigitToken(tk[numBegin - 1].type)) --numBegin;
    // Whole part: placeholders before the numerator, when there are any.
    std::size_t wholeEnd = 0;
    // wholeEnd is one past the last placeholder before the numerator. It stays 0 when there is no
    // whole part, and then the whole value goes into the numerator as an improper fraction.
    for (std::size_t k = 0; k < numBegin; ++k)
        if (isDigitToken(tk[k].type)) wholeEnd = k + 1;
    const bool hasWhole = wholeEnd > 0;
    // Denominator: placeholders (their count bounds it) or a fixed number.
    std::size_t denEnd = slash + 1;
    int denDigits = 0;
    bool padDen = false;
    // The count of denominator placeholders bounds the denominator, and any '?' among them asks
    // for the denominator to be space-padded.
    while (denEnd < tk.size() && isDigitToken(tk[denEnd].type)) {
        ++denDigits;
        padDen = padDen || tk[denEnd].type == Tok::Query;
        ++denEnd;
    }
    long long fixedDen = 0;
    std::string tail;
    // A fixed denominator is literal digits straight after the slash, such as the 8 in "# ?/8". At
    // most 6 digits are read, and the rest of that literal is kept as trailing text.
    if (denDigits == 0 && denEnd < tk.size() && tk[denEnd].type == Tok::Literal) {
        const std::string& lit = tk[denEnd].text;
        std::size_t d = 0;
        while (d < lit.size() && d < 6 && lit[d] >= '0' && lit[d] <= '9')
            fixedDen = fixedDen * 10 + (lit[d++] - '0');
        tail = lit.substr(d);
        ++denEnd;
    }
    tail += literalsOf(tk, denEnd, tk.size());

    // With a whole part only the remainder below 1 is approximated; without one the whole value
    // is.
    double whole = hasWhole ? std::floor(a) : 0;
    const double frac = a - whole;
    long long num = 0, den = 1;
    // A fixed denominator takes the nearest numerator, with no reduction: 0.3 over 8 gives
    // llround(2.4) = 2, so "2/8".
    if (fixedDen > 0) {
        den = fixedDen;
        num = std::llround(frac * static_cast<double>(den));
    } else {
        int maxDen = 1;
        for (int k = 0; k < std::min(denDigits, 4); ++k) maxDen *= 10;
        maxDen = std::max(maxDen - 1, 1);
        double best = 2;
        for (int d = 1; d <= maxDen; ++d) {
            long long n = std::llround(frac * d);
            double err = std::fabs(frac - static_cast<double>(n) / d);
            if (err < best - 1e-12) {
                best = err;
                num = n;
                den = d;
            }
        }
    }
    // A remainder that rounds to a full unit carries into the whole part. 2.99 with "# ?/?" finds
    // 1/1 at d = 1, which becomes whole 3 with numerator 0.
    if (hasWhole && num == den) {
        whole += 1;
        num = 0;
    }
    std::string denText = std::to_string(den);
    // With a whole part, a zero numerator gets no digits, so its '#' vanishes, its '?' becomes a
    // space and its '0' shows 0.
    std::string fracText =
        integerPart(tk, numBegin, slash, num == 0 && hasWhole ? std::string() : std::to_string(num),
                    false) +
        "/" + denText;
    if (padDen && static_cast<int>(denText.size()) < denDigits)
        fracText.append(static_cast<std::size_t>(denDigits) - denText.size(), ' ');
    // Without a whole part the literals before the numerator lead, and 1.5 with "?/?" shows "3/2".
    if (!hasWhole) return integerPart(tk, 0, numBegin, std::string(), false) + fracText + tail;

    // The whole part is turned into digits through roundDecimal so it reuses integerPart. A whole
    // part below 1 gives no digits, and '#' then prints nothing.
    std::string wholeDigits = whole >= 1 ? roundDecimal(whole, 0).intDigits : std::string();
    // A value that shows neither whole digits nor a numerator would print nothing, so it shows
    // "0".
    if (wholeDigits.empty() && num == 0) wholeDigits = "0";
    std::string rest = literalsOf(tk, wholeEnd, numBegin) + fracText;
    // For a whole number the fraction and the text before it turn into spaces of the same width,
    // so whole and fractional values stay aligned in a column.
    if (num == 0) rest.assign(rest.size(), ' ');  // a whole number: the fraction stays blank
    return integerPart(tk, 0, wholeEnd, wholeDigits, false) + rest + tail;
}

// Formats a >= 0 with a number section (no dates).
std::string formatNumberSection(const Section& s, double a) {
    const auto& tk = s.tokens;
    // A General section prints the number in General form at the default width, and keeps the
    // section's literals and percent signs.
    if (s.isGeneral) {
        std::string out;
        for (const Token& t : tk) {
            if (t.type == Tok::General)
                out += formatGeneralNumber(a);
            else if (t.type == Tok::Literal)
                out += t.text;
            else if (t.type == Tok::Percent)
                out += '%';
        }
        return out;
    }
    // A section without placeholders prints only its literal text, and the number itself is not
    // shown.
    if (!s.hasDigits) return literalsOf(tk, 0, tk.size());

    // The numeric part ends after the last placeholder (or exponent).
    std::size_t lastDigit = 0, firstDigit = tk.size();
    // firstDigit and lastDigit bound the numeric part of the section, counting an exponent token
    // as part of it.
    for (std::size_t k = 0; k < tk.size(); ++k)
        if (isDigitToken(tk[k].type) || tk[k].type == Tok::Exp) {
            lastDigit = k;
            firstDigit = std::min(firstDigit, k);
        }
    // Percent signs multiply by 100; commas right after the last placeholder
    // divide by 1,000; a comma between integer placeholders groups thousands.
    std::size_t point = tk.size(), exp = tk.size(), slash = tk.size();
    bool grouping = false;
    int scale = 0;
    for (std::size_t k = 0; k < tk.size(); ++k) {
        switch (tk[k].type) {
            case Tok::Percent:
                // Each '%' multiplies once, so "0%%" multiplies by 10,000.
                a *= 100;
                break;
            case Tok::Point:
                // Only the first point that comes before any exponent is the decimal point.
                if (point == tk.size() && exp == tk.size()) point = k;
                break;
            case Tok::Exp:
                if (exp == tk.size()) exp = k;
                break;
            case Tok::Slash:
                // A slash is a fraction bar only after a placeholder, and only when another
                // placeholder follows or a literal starting with 1 to 9 follows, as a fixed
                // denominator does.
                if (slash == tk.size() && k > firstDigit &&
                    (k < lastDigit || (k + 1 < tk.size() && tk[k + 1].type == Tok::Literal &&
                                       tk[k + 1].text[0] >= '1' && tk[k + 1].text[0] <= '9')))
                    slash = k;
                break;
            case Tok::Comma:
                if (k > lastDigit) break;
                // A comma groups thousands only inside the integer part, after the first
                // placeholder and with another placeholder after it: "#,##0" groups, while "0,"
                // scales instead.
                if (k > firstDigit && k < std::min(point, exp) && k < lastDigit) {
                    bool digitAfterInPart = false;
                    for (std::size_t j = k + 1; j < std::min({point, exp, tk.size()}); ++j)
                        if (isDigitToken(tk[j].type)) digitAfterInPart = true;
                    if (digitAfterInPart) grouping = true;
                }
                break;
            default:
                break;
        }
    }
    // Each comma after the last placeholder divides by 1,000. "0," on 1500 gives 1.5, which rounds
    // half up to "2".
    for (std::size_t k = lastDigit + 1; k < tk.size() && tk[k].type == Tok::Comma; ++k) ++scale;
    if (std::min(point, exp) < tk.size()) {
        // Commas right before the decimal point also scale ("0,.0").
        for (std::size_t k = std::min(point, exp); k > firstDigit && tk[k - 1].type == Tok::Comma;
             --k)
            ++scale;
    }
    for (int k = 0; k < scale; ++k) a /= 1000;

    // An exponent turns the section scientific even when a slash was found.
    if (slash < tk.size() && exp == tk.size()) return formatFraction(s, a);

    // The placeholders before the decimal point or the exponent form the integer part, and
    // decimals counts those between the point and the exponent or the end.
    std::size_t intEnd = std::min(point, exp);
    int decimals = 0;
    for (std::size_t k = point; k < exp; ++k)
        if (isDigitToken(tk[k].type)) ++decimals;

    if (exp < tk.size()) {
        int intPlaces = 0;
        bool engineering = false;
        for (std::size_t k = 0; k < intEnd; ++k)
            if (isDigitToken(tk[k].type)) {
                ++intPlaces;
                if (tk[k].type == Tok::Hash) engineering = true;
            }
        // intPlaces is the number of integer placeholders, at least 1. Any '#' among them makes
        // the exponent a multiple of that count, as in "##0.0E+0".
        intPlaces = std::max(intPlaces, 1);
        int e = 0;
        Decimal mant;
        if (a == 0) {
            mant = roundDecimal(0, decimals);
        } else {
            std::string digits;
            int e10 = 0;
            significantDigits(a, digits, e10);
            // The engineering form floors x to a multiple of intPlaces (x = -4 with 3 places gives
            // -6). The normal form shifts so intPlaces digits stand before the point: "00.0E+0" on
            // 12345 has e10 = 4, so e = 3 and the result is 12.3E+3.
            auto exponentFor = [&](int x) {
                if (engineering && intPlaces > 1) {
                    int q = x >= 0 ? x / intPlaces : -((-x + intPlaces - 1) / intPlaces);
                    return q * intPlaces;
                }
                return x - (intPlaces - 1);
            };
            e = exponentFor(e10);
            mant = roundDigits(digits, e10 - e, decimals);
            // Rounding can add a digit, so the exponent is recomputed from e10 + 1 and the
            // mantissa rounded again. "0.0E+00" on 99.96 first gives 10.0; the retry gives e = 2
            // and 1.0E+02.
            if (static_cast<int>(mant.intDigits.size()) > intPlaces) {
                e = exponentFor(e10 + 1);
                mant = roundDigits(digits, e10 - e, decimals);
            }
        }
        std::string out = integerPart(tk, 0, intEnd, mant.intDigits, grouping);
        if (point < exp) out += "." + fractionPart(tk, point + 1, exp, mant.fracDigits);
        // The exponent token's count is the minimum number of exponent digits, and `plus` shows a
        // '+' on positive exponents.
        out += "E" + exponentText(e, tk[exp].count, tk[exp].plus);
        out += literalsOf(tk, exp + 1, tk.size());
        return out;
    }

    Decimal d = roundDecimal(a, decimals);
    std::string out = integerPart(tk, 0, intEnd, d.intDigits, grouping);
    if (point < tk.size()) out += "." + fractionPart(tk, point + 1, tk.size(), d.fracDigits);
    return out;
}

// ---------------------------------------------------------------------------
// Dates and times on the 1900 date system.

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // The year is counted from March, so a leap day falls at the end of the year. Days are grouped
    // into 400-year eras of 146097 days, and the final offset makes 1970-01-01 day 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Reverses daysFromCivil with the same March-based year and 400-year eras.
void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Serial day (whole) -> date; 0 is the day before 1 January 1900 and 60 the
// fictitious 29 February 1900 that the 1900 system counts.
void dateOfSerialDay(long long day, int& y, int& m, int& d) {
    // Serial 0 yields day 0 of January 1900, so a "d" format shows 0.
    if (day == 0) {
        y = 1900, m = 1, d = 0;
        return;
    }
    if (day == 60) {
        y = 1900, m = 2, d = 29;
        return;
    }
    // Serials past 60 shift back one day to skip the fictitious leap day: serial 61 is base + 60,
    // which is 1 March 1900.
    static const long long base = daysFromCivil(1899, 12, 31);  // serial 0
    civilFromDays(base + day - (day > 60 ? 1 : 0), y, m, d);
}

const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};

std::string twoDigits(long long v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// Left-pads with zeros to `width` and never cuts a longer value: padded(5, 3) gives "005".
std::string padded(long long v, int width) {
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

// Shown when a date falls outside the supported range and when no number section matches.
const std::string kHashes = "###########";

std::string formatDateSection(const Section& s, double serial) {
    const auto& tk = s.tokens;
    // Decimals of seconds: "ss.00".
    int subDigits = 0;
    bool ampm = false;
    for (std::size_t k = 0; k < tk.size(); ++k) {
        if (tk[k].type == Tok::AmPm) ampm = true;
        if (tk[k].type == Tok::Point && k > 0 &&
            ((tk[k - 1].type == Tok::Date && tk[k - 1].ch == 's') ||
             (tk[k - 1].type == Tok::Elapsed && tk[k - 1].ch == 's'))) {
            for (std::size_t j = k + 1; j < tk.size() && tk[j].type == Tok::Zero; ++j) ++subDigits;
        }
    }
    subDigits = std::min(subDigits, 3);
    if (serial < 0 || serial >= 2958466) return kHashes;  // no date before 1900 or after 9999
    long long unitsPerSecond = 1;
    for (int k = 0; k < subDigits; ++k) unitsPerSecond *= 10;
    const long long unitsPerDay = 86400 * unitsPerSecond;
    // The whole serial is rounded to the finest shown unit before it is split into day and time,
    // so a time a hair before midnight rolls over to the next day instead of showing 60 seconds.
    // Serial 1.5 with no decimals gives total 129600, which is day 1 at 12:00:00.
    long long total = std::llround(serial * static_cast<double>(unitsPerDay));
    long long day = total / unitsPerDay;
    long long inDay = total % unitsPerDay;
    long long sub = inDay % unitsPerSecond;
    long long secs = inDay / unitsPerSecond;
    long long hour = secs / 3600, minute = secs / 60 % 60, second = secs % 60;
    int y = 0, mo = 0, d = 0;
    dateOfSerialDay(day, y, mo, d);
    // Serial 1 gives (1 + 6) % 7 = 0, which is kDays[0].
    int weekday = static_cast<int>((day + 6) % 7);

    std::string out;
    for (std::size_t k = 0; k < tk.size(); ++k) {
        const Token& t = tk[k];
        switch (t.type) {
            case Tok::Literal:
                out += t.text;
                break;
            case Tok::Slash:
                out += '/';
                break;
            case Tok::Comma:
                out += ',';
                break;
            case Tok::Percent:
                out += '%';
                break;
            case Tok::Point:
                // A point after a seconds token prints the sub-second digits and consumes the
                // following '0' tokens. Zeros beyond the 3 computed digits are consumed without
                // output.
                if (k > 0 && subDigits > 0 && (tk[k - 1].ch == 's')) {
                    out += '.';
                    std::string digits = padded(sub, subDigits);
                    std::size_t used = 0;
                    while (k + 1 < tk.size() && tk[k + 1].type == Tok::Zero) {
                        ++k;
                        if (used < digits.size()) out += digits[used++];
                    }
                } else {
                    out += '.';
                }
                break;
            case Tok::Zero:
                // Outside seconds a '0' is literal text, while '#' and '?' print nothing in a date
                // section.
                out += '0';
                break;
            case Tok::Hash:
            case Tok::Query:
                break;
            case Tok::AmPm: {
                bool pm = hour >= 12;
                // A 5-character marker takes its case from its first letter; a short one such as
                // "a/p" prints its first or third character.
                if (t.text.size() == 5)
                    out += t.text[0] == 'a' ? (pm ? "pm" : "am") : (pm ? "PM" : "AM");
                else
                    out += pm ? t.text.substr(2, 1) : t.text.substr(0, 1);
                break;
            }
            case Tok::Elapsed: {
                // Elapsed fields count from serial 0 and do not wrap at a day or hour: serial 1.25
                // with "[h]" shows 30.
                long long totalSecs =
                    std::llround(serial * 86400.0 * static_cast<double>(unitsPerSecond)) /
                    unitsPerSecond;
                long long v = t.ch == 'h'   ? totalSecs / 3600
                              : t.ch == 'm' ? totalSecs / 60
                                            : totalSecs;
                out += padded(v, t.count);
                break;
            }
            case Tok::Date:
                switch (t.ch) {
                    case 'y':
                        // One or two 'y' show the last two digits of the year; three or more show
                        // the full year.
                        out += t.count <= 2 ? twoDigits(y % 100) : std::to_string(y);
                        break;
                    case 'd':
                        if (t.count == 1)
                            out += std::to_string(d);
                        else if (t.count == 2)
                            out += twoDigits(d);
                        else if (t.count == 3)
                            out += std::string(kDays[weekday]).substr(0, 3);
                        else
                            out += kDays[weekday];
                        break;
                    case 'h': {
                        long long h = hour;
                        // Any AM/PM marker in the section switches hours to a 12-hour clock, where
                        // 0 shows as 12 and 13 as 1.
                        if (ampm) h = h % 12 == 0 ? 12 : h % 12;
                        out += t.count == 1 ? std::to_string(h) : twoDigits(h);
                        break;
                    }
                    case 's':
                        out += t.count == 1 ? std::to_string(second) : twoDigits(second);
                        break;
                    case 'm':
                        // The parser's `minutes` flag decides whether an 'm' run means minutes or
                        // month. Five or more m's show the month's first letter.
                        if (t.minutes) {
                            out += t.count == 1 ? std::to_string(minute) : twoDigits(minute);
                        } else if (t.count == 1) {
                            out += std::to_string(mo);
                        } else if (t.count == 2) {
                            out += twoDigits(mo);
                        } else if (t.count == 3) {
                            out += std::string(kMonths[mo - 1]).substr(0, 3);
                        } else if (t.count == 4) {
                            out += kMonths[mo - 1];
                        } else {
                            out += kMonths[mo - 1][0];
                        }
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return out;
}

// Each '@' is replaced by the text and literals are copied; every other token is dropped.
std::string textSectionOutput(const Section& s, const std::string& text) {
    std::string out;
    for (const Token& t : s.tokens) {
        if (t.type == Tok::At)
            out += text;
        else if (t.type == Tok::Literal)
            out += t.text;
    }
    return out;
}

}  // namespace

bool isGeneralFormat(const std::string& code) {
    // An empty code counts as General.
    return code.empty() || equalsNoCase(code, "general");
}

std::string formatGeneralNumber(double x, int maxChars) {
    // Infinity and NaN cannot be shown, so they give "#NUM!".
    if (!std::isfinite(x)) return "#NUM!";
    if (x == 0) return "0";
    const bool negative = x < 0;
    const double a = std::fabs(x);
    // maxChars bounds the digits, point and exponent; a minus sign may add one more character.
    const int avail = maxChars;  // the minus sign comes on top
    const std::string sign = negative ? "-" : "";
    std::string digits;
    int e10 = 0;
    significantDigits(a, digits, e10);

    // Plain decimal form for 1E-4 <= |x| < 1E+11 (the application's ranges).
    if (e10 >= -4 && e10 <= 10) {
        // In the plain form decimals get whatever room the integer digits and the point leave.
        // With maxChars 11, 1/3 has e10 = -1 and 9 decimals, which gives "0.333333333".
        int intCount = std::max(e10 + 1, 1);
        int decimals = avail - intCount - 1;
        if (decimals < 0) decimals = 0;
        if (intCount <= avail) {
            Decimal d = roundDigits(digits, e10, decimals);
            trimTrailingZeros(d.fracDigits);
            std::string intText = d.intDigits.empty() ? "0" : d.intDigits;
            std::string text = intText + (d.fracDigits.empty() ? "" : "." + d.fracDigits);
            // A small number whose digits all round away would read as 0, so it goes to the
            // scientific form instead.
            bool lost = d.intDigits.empty() && d.fracDigits.empty();
            if (!lost && static_cast<int>(text.size()) <= avail) return sign + text;
        }
    }
    // Scientific form: mantissa with as many decimals as fit, E+00.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int e = e10;
        std::string expText = "E" + exponentText(e, 2, true);
        // The mantissa's decimals are what remains after the exponent text, one leading digit and
        // the point. With maxChars 11, 123456789012345 has "E+14" and 5 decimals, which gives
        // "1.23457E+14".
        int decimals = avail - static_cast<int>(expText.size()) - 2;
        if (decimals < 0) {
            // When not even one digit and the exponent fit, an empty string is returned, and
            // callers get "" for a number that cannot be shown.
            if (avail - static_cast<int>(expText.size()) < 1) return {};
            decimals = 0;
        }
        // Exponent 0 makes roundDigits read the digits as d1.d2d3...
        Decimal m = roundDigits(digits, 0, decimals);
        // A mantissa that rounds up to 10 becomes 1 and takes a larger exponent.
        if (m.intDigits.size() > 1) {  // 9.99999 rounded up to 10
            e += 1;
            expText = "E" + exponentText(e, 2, true);
            m = roundDigits("1", 0, 0);
        }
        trimTrailingZeros(m.fracDigits);
        std::string text = (m.intDigits.empty() ? "0" : m.intDigits) +
                           (m.fracDigits.empty() ? "" : "." + m.fracDigits) + expText;
        if (static_cast<int>(text.size()) <= avail) return sign + text;
    }
    return {};
}

FormattedText formatValue(const Value& value, const std::string& code) {
    FormattedText result;
    switch (value.kind) {
        // Empty values show nothing, and booleans and errors show fixed text whatever the code.
        case Value::Kind::Empty:
            return result;
        case Value::Kind::Boolean:
            result.text = value.boolean() ? "TRUE" : "FALSE";
            return result;
        case Value::Kind::Error:
            result.text = errorText(value.error);
            return result;
        default:
            break;
    }
    // A General code shows text unchanged and numbers in General form without parsing the code.
    if (isGeneralFormat(code)) {
        if (value.kind == Value::Kind::Text)
            result.text = value.text;
        else
            result.text = formatGeneralNumber(value.number);
        return result;
    }
    if (value.kind == Value::Kind::Number && !std::isfinite(value.number)) {
        result.text = "#NUM!";
        return result;
    }
    const ParsedFormat& format = parseFormat(code);
    const auto& sections = format.sections;

    if (value.kind == Value::Kind::Text) {
        // The fourth section, or the last one when it holds "@"; otherwise the
        // text shows unchanged.
        const Section* textSection = nullptr;
        // Text uses the fourth section, or a last section holding '@'; otherwise it shows
        // unchanged with no colour.
        if (sections.size() >= 4)
            textSection = &sections[3];
        else if (sections.back().hasAt)
            textSection = &sections.back();
        if (!textSection) {
            result.text = value.text;
            return result;
        }
        result.text = textSectionOutput(*textSection, value.text);
        result.color = textSection->color;
        return result;
    }

    // Numbers use up to three sections; a last "@" section is for text only.
    std::size_t count = std::min<std::size_t>(sections.size(), 3);
    // A trailing text-only section is removed from the number choices. In "0;-0;@" numbers then
    // see two sections, so zero takes the first.
    if (count > 1 && sections[count - 1].hasAt && !sections[count - 1].hasDigits &&
        !sections[count - 1].isDate)
        --count;
    const double x = value.number;
    const Section* chosen = nullptr;
    bool absolute = false;
    bool anyCondition = false;
    for (std::size_t k = 0; k < count; ++k)
        anyCondition = anyCondition || sections[k].condition.has_value();
    if (!anyCondition) {
        // Without conditions: one section serves every number; with two, the first covers zero and
        // positives and the second negatives; with three, the third covers zero. A negative
        // section receives the absolute value, so its own text supplies any sign: "0;(0)" on -5
        // shows "(5)".
        if (count == 1 || x > 0 || (x == 0 && count == 2)) {
            chosen = &sections[0];
        } else if (x < 0) {
            chosen = &sections[1];
            absolute = true;
        } else {
            chosen = &sections[2];
        }
    } else {
        const Section& s0 = sections[0];
        // With conditions the sections are tried in order, and a section without a condition
        // matches anything. The third is taken without testing once the first two fail.
        if (!s0.condition || s0.condition->test(x)) {
            chosen = &s0;
        } else if (count >= 2) {
            const Section& s1 = sections[1];
            if (!s1.condition || s1.condition->test(x))
                chosen = &s1;
            else if (count >= 3)
                chosen = &sections[2];
        }
        // The chosen section gets the absolute value when its condition reports onlyNegatives(),
        // or when it is the second section and neither of the first two has a condition.
        if (chosen && chosen->condition && chosen->condition->onlyNegatives()) absolute = true;
        if (chosen == &sections[1] && !sections[1].condition && !s0.condition) absolute = true;
    }
    // No section matched (two conditional sections that both failed), so the cell shows hashes.
    if (!chosen) {
        result.text = kHashes;
        return result;
    }
    result.color = chosen->color;
    if (chosen->isDate) {
        result.text = formatDateSection(*chosen, x);
        return result;
    }
    // A number that lands on an '@'-only section shows in General form.
    if (chosen->hasAt && !chosen->hasDigits && !chosen->isGeneral) {
        result.text = formatGeneralNumber(x);
        return result;
    }
    // A single section for every sign keeps the minus: "0.0" on -1.25 gives "-1.3", because the
    // body is rounded from 1.25 half away from zero.
    bool minus = x < 0 && !absolute;
    std::string body = formatNumberSection(*chosen, std::fabs(x));
    result.text = (minus ? "-" : "") + body;
    return result;
}

}  // namespace kelvaron::spreadsheet
