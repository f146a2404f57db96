// Formula evaluation: the value of a formula from the cells it reads.

#include "spreadsheet/formula_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "spreadsheet/formula.h"
#include "spreadsheet/formula_functions.h"
#include "spreadsheet/typed_input.h"
#include "spreadsheet/unicode.h"

namespace kelvaron::spreadsheet::formula {

using detail::CellSource;
using detail::Node;
using detail::NodePtr;
using detail::Op;
using detail::resolveSheet;

// Writes up to 15 significant digits. Magnitudes from 1e15 up or below 1e-9 use scientific form:
// 1e20 prints as "1.00000000000000E+20", which trims to mantissa "1" and gives "1E+20". Other
// numbers use fixed form with trailing zeros removed.
std::string generalText(double v) {
    if (v == 0) return "0";
    double a = std::fabs(v);
    char buf[64];
    if (a >= 1e15 || a < 1e-9) {
        std::snprintf(buf, sizeof buf, "%.14E", v);
        std::string s(buf);
        std::size_t e = s.find('E');
        std::string mant = s.substr(0, e), exp = s.substr(e + 1);
        while (mant.back() == '0') mant.pop_back();
        if (mant.back() == '.') mant.pop_back();
        // Two exponent digits at least, as the application writes them.
        char sign = exp[0];
        std::string digits = exp.substr(1);
        while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
        return mant + "E" + sign + digits;
    }
    // magnitude is the count of digits before the point: 123.456 gives floor(2.09) + 1 = 3, so
    // decimals is 12. 0.3 gives 0, so decimals is 15.
    int magnitude = static_cast<int>(std::floor(std::log10(a))) + 1;
    int decimals = std::clamp(15 - magnitude, 0, 30);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s(buf);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

namespace {

// What an expression gives: a single value, or a block of cells.
struct Operand {
    // isRef decides which part is meaningful: value when it is false, sheet and range when it is
    // true. A reference is not read until something asks for its cells.
    bool isRef = false;
    Value value;
    int sheet = 0;
    Range range;
};

Operand val(Value v) {
    Operand o;
    o.value = std::move(v);
    return o;
}
Operand err(ErrorCode e) { return val(Value::fromError(e)); }

// Only ASCII letters change; the bytes of UTF-8 sequences pass through as they are.
std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Code points of a UTF-8 text, for the character functions.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        // The length comes from the lead byte and is clipped to the bytes left, so a sequence cut
        // off by the end of the text becomes one shorter element.
        const std::size_t n =
            std::min(utf8LengthFromLead(static_cast<unsigned char>(s[i])), s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Upper or lower case of ASCII and Latin-1 letters.
std::string changeCase(const std::string& s, bool toUpper) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (toUpper && c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - 32);
        } else if (!toUpper && c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < s.size()) {
            // U+00C0..U+00FF: upper 0x80..0x9E, lower 0xA0..0xBE (but not the signs × ÷).
            unsigned char d = static_cast<unsigned char>(s[i + 1]);
            if (toUpper && d >= 0xA0 && d <= 0xBE && d != 0xB7)
                d = static_cast<unsigned char>(d - 0x20);
            else if (!toUpper && d >= 0x80 && d <= 0x9E && d != 0x97)
                d = static_cast<unsigned char>(d + 0x20);
            out += static_cast<char>(c);
            out += static_cast<char>(d);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Rounds half away from zero to `digits` decimals, looking at the 15
// significant digits the application keeps so that 2.675 rounds to 2.68.
double roundTo(double x, double digitsArg, int mode /*0 nearest, 1 up, -1 down*/) {
    // digits is clamped and then truncated toward zero: 2.9 gives 2 and -1.7 gives -1.
    int digits = static_cast<int>(std::trunc(std::clamp(digitsArg, -400.0, 400.0)));
    if (!std::isfinite(x) || x == 0) return x;
    double scale = std::pow(10.0, std::abs(digits));
    // The scale overflows only when digits passes about 308. Rounding that far to the right leaves
    // x unchanged, and that far to the left gives 0.
    if (!std::isfinite(scale)) return digits > 0 ? x : 0.0;
    double scaled = digits >= 0 ? x * scale : x / scale;
    if (!std::isfinite(scaled)) return x;
    char buf[64];
    // Reprinting at 15 significant digits removes binary noise: 2.675 * 100 is 267.49999999999997,
    // which prints as 267.5, so round gives 268 and the result is 2.68.
    std::snprintf(buf, sizeof buf, "%.15g", scaled);
    scaled = std::strtod(buf, nullptr);
    double r;
    if (mode == 0)
        r = std::round(scaled);
    else if (mode > 0)
        r = scaled < 0 ? -std::ceil(-scaled) : std::ceil(scaled);
    else
        r = std::trunc(scaled);
    return digits >= 0 ? r / scale : r * scale;
}

double todaySerial(bool withTime) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    double serial = dateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    // Local clock time as a fraction of a day: 18:00:00 adds 64800 / 86400 = 0.75.
    if (withTime) serial += (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
    return serial;
}

// Evaluates by recursion over the tree. References stay as sheet and range until scalar,
// forEachValue or cellValue reads cells through src_, which also gives the formula's own row and
// column.
class Evaluator {
  public:
    explicit Evaluator(const CellSource& src) : src_(src) {}

    // An empty result, such as a reference to an empty cell, becomes 0.
    Value run(const Node& root) {
        Value v = scalar(eval(root));
        if (v.isEmpty()) return Value::fromNumber(0);
        return v;
    }

  private:
    const CellSource& src_;

    Operand eval(const Node& n) {
        switch (n.type) {
            case Node::Type::Number:
                return val(Value::fromNumber(n.number));
            case Node::Type::String:
                return val(Value::fromText(n.text));
            case Node::Type::Bool:
                return val(Value::fromBool(n.number != 0));
            case Node::Type::Error:
                return err(n.error);
            case Node::Type::Missing:
                return val(Value::empty());
            case Node::Type::BadRef:
                return err(ErrorCode::Ref);
            case Node::Type::Ref:
            case Node::Type::Area: {
                // A sheet name that matches no sheet gives #REF!.
                int s = resolveSheet(src_.wb, n, src_.sheet);
                if (s < 0) return err(ErrorCode::Ref);
                Operand o;
                o.isRef = true;
                o.sheet = s;
                // A single cell uses a for both corners, giving a one-cell range.
                const detail::RefEnd& b = n.type == Node::Type::Area ? n.b : n.a;
                o.range = Range{n.a.row, n.a.col, b.row, b.col};
                return o;
            }
            case Node::Type::Paren:
                return eval(*n.kids[0]);
            case Node::Type::Unary:
                return unary(n);
            case Node::Type::Binary:
                return binary(n);
            case Node::Type::Func:
                return function(n);
        }
        return err(ErrorCode::Value);
    }

    // A block used where one value is wanted: one cell gives its value, a
    // row or column gives the cell in the formula's own column or row.
    Value scalar(const Operand& o) {
        if (!o.isRef) return o.value;
        const Range& r = o.range;
        // For a formula in row 5 reading A1:A10, the result is A5. A formula in row 12 gets
        // #VALUE!, as does any block of two or more rows and columns.
        if (r.isSingleCell()) return src_.cellValue(o.sheet, r.firstRow, r.firstCol);
        if (r.firstCol == r.lastCol && src_.row >= r.firstRow && src_.row <= r.lastRow)
            return src_.cellValue(o.sheet, src_.row, r.firstCol);
        if (r.firstRow == r.lastRow && src_.col >= r.firstCol && src_.col <= r.lastCol)
            return src_.cellValue(o.sheet, r.firstRow, src_.col);
        return Value::fromError(ErrorCode::Value);
    }

    // An empty value counts as 0, and booleans already hold 0 or 1 in number. Text must parse with
    // numberFromText or it gives #VALUE!. On failure, e gets the error code and out is left
    // unchanged.
    static bool toNumber(const Value& v, double& out, ErrorCode& e) {
        switch (v.kind) {
            case Value::Kind::Empty:
                out = 0;
                return true;
            case Value::Kind::Number:
            case Value::Kind::Boolean:
                out = v.number;
                return true;
            case Value::Kind::Error:
                e = v.error;
                return false;
            case Value::Kind::Text:
                if (auto n = numberFromText(v.text)) {
                    out = *n;
                    return true;
                }
                e = ErrorCode::Value;
                return false;
        }
        return false;
    }
    static bool toText(const Value& v, std::string& out, ErrorCode& e) {
        switch (v.kind) {
            case Value::Kind::Empty:
                out.clear();
                return true;
            case Value::Kind::Number:
                // Numbers are written in General form, so 0.1+0.2 becomes "0.3" rather than
                // showing its binary tail.
                out = generalText(v.number);
                return true;
            case Value::Kind::Boolean:
                out = v.boolean() ? "TRUE" : "FALSE";
                return true;
            case Value::Kind::Text:
                out = v.text;
                return true;
            case Value::Kind::Error:
                e = v.error;
                return false;
        }
        return false;
    }
    // Text counts only when it reads "true" or "false" in some ASCII case. Other text, including
    // numeric text, gives #VALUE!.
    static bool toBool(const Value& v, bool& out, ErrorCode& e) {
        switch (v.kind) {
            case Value::Kind::Empty:
                out = false;
                return true;
            case Value::Kind::Number:
            case Value::Kind::Boolean:
                out = v.number != 0;
                return true;
            case Value::Kind::Error:
                e = v.error;
                return false;
            case Value::Kind::Text: {
                std::string l = lowerAscii(v.text);
                if (l == "true" || l == "false") {
                    out = l == "true";
                    return true;
                }
                e = ErrorCode::Value;
                return false;
            }
        }
        return false;
    }
    // Infinity and NaN become #NUM!, and -0 becomes 0.
    static Value number(double x) {
        if (!std::isfinite(x)) return Value::fromError(ErrorCode::Num);
        return Value::fromNumber(x == 0 ? 0.0 : x);  // no negative zero
    }

    bool numArg(const Node& n, double& out, ErrorCode& e) {
        return toNumber(scalar(eval(n)), out, e);
    }
    bool textArg(const Node& n, std::string& out, ErrorCode& e) {
        return toText(scalar(eval(n)), out, e);
    }

    Operand unary(const Node& n) {
        double x;
        ErrorCode e{};
        // Unary plus still converts to a number, so a text or boolean operand comes back as a
        // number or as an error.
        if (!numArg(*n.kids[0], x, e)) return err(e);
        switch (n.op) {
            case Op::Neg:
                return val(number(-x));
            case Op::Percent:
                return val(number(x / 100));
            default:
                return val(number(x));
        }
    }

    // The application's order of values: numbers, then texts (case-insensitive),
    // then booleans; an empty cell takes the other side's kind.
    static int compare(const Value& a, const Value& b) {
        auto rank = [](const Value& v) {
            return v.kind == Value::Kind::Number ? 0 : v.kind == Value::Kind::Text ? 1 : 2;
        };
        Value x = a, y = b;
        auto blankLike = [](const Value& other) {
            if (other.kind == Value::Kind::Text) return Value::fromText("");
            if (other.kind == Value::Kind::Boolean) return Value::fromBool(false);
            return Value::fromNumber(0);
        };
        // After the blank swap, an empty cell against "a" compares "" with "a" and gives -1. 1
        // against "a" gives -1 by rank, and TRUE against "z" gives 1. Errors also rank 2, so
        // callers remove them first.
        if (x.isEmpty()) x = blankLike(y);
        if (y.isEmpty()) y = blankLike(x);
        if (rank(x) != rank(y)) return rank(x) < rank(y) ? -1 : 1;
        if (x.kind == Value::Kind::Text) {
            std::string l = lowerAscii(x.text), r = lowerAscii(y.text);
            return l < r ? -1 : l > r ? 1 : 0;
        }
        return x.number < y.number ? -1 : x.number > y.number ? 1 : 0;
    }

    Operand binary(const Node& n) {
        // The result is the box that covers both ends: A1:B2 with C3 gives A1:C3. A side that is
        // not a reference, such as a #REF! error, is returned as it is, and ends on different
        // sheets give #VALUE!.
        if (n.op == Op::Range) {
            Operand l = eval(*n.kids[0]), r = eval(*n.kids[1]);
            if (!l.isRef) return l;
            if (!r.isRef) return r;
            if (l.sheet != r.sheet) return err(ErrorCode::Value);
            Operand o = l;
            o.range = Range{std::min(l.range.firstRow, r.range.firstRow),
                            std::min(l.range.firstCol, r.range.firstCol),
                            std::max(l.range.lastRow, r.range.lastRow),
                            std::max(l.range.lastCol, r.range.lastCol)};
            return o;
        }
        // Both sides are always evaluated and reduced to single values before the operator is
        // looked at.
        Value a = scalar(eval(*n.kids[0]));
        Value b = scalar(eval(*n.kids[1]));
        ErrorCode e{};
        switch (n.op) {
            case Op::Concat: {
                std::string x, y;
                if (!toText(a, x, e) || !toText(b, y, e)) return err(e);
                // The limit is compared with the UTF-8 byte length of the joined text.
                if (x.size() + y.size() > kMaxCellTextLength) return err(ErrorCode::Value);
                return val(Value::fromText(x + y));
            }
            case Op::Lt:
            case Op::Le:
            case Op::Eq:
            case Op::Ge:
            case Op::Gt:
            case Op::Ne: {
                // When both sides are errors, the left one wins.
                if (a.kind == Value::Kind::Error) return val(a);
                if (b.kind == Value::Kind::Error) return val(b);
                int c = compare(a, b);
                bool r = n.op == Op::Lt   ? c < 0
                         : n.op == Op::Le ? c <= 0
                         : n.op == Op::Eq ? c == 0
                         : n.op == Op::Ge ? c >= 0
                         : n.op == Op::Gt ? c > 0
                                          : c != 0;
                return val(Value::fromBool(r));
            }
            default:
                break;
        }
        double x, y;
        // Numeric operators take the error of the first side that fails, left before right.
        if (!toNumber(a, x, e) || !toNumber(b, y, e)) return err(e);
        switch (n.op) {
            case Op::Add:
                return val(number(x + y));
            case Op::Sub:
                return val(number(x - y));
            case Op::Mul:
                return val(number(x * y));
            case Op::Div:
                if (y == 0) return err(ErrorCode::Div0);
                return val(number(x / y));
            case Op::Pow:
                // Other invalid powers, such as (-8)^(1/3), give NaN, which number() turns into
                // #NUM!.
                if (x == 0 && y == 0) return err(ErrorCode::Num);
                if (x == 0 && y < 0) return err(ErrorCode::Div0);
                return val(number(std::pow(x, y)));
            default:
                return err(ErrorCode::Value);
        }
    }

    // Numbers of the arguments as SUM, AVERAGE, MIN, MAX and COUNT see them:
    // blocks give their numbers only (errors in them count unless `skipErrors`);
    // direct values give numbers, booleans and numeric texts.
    bool collectNumbers(const Node& n, std::vector<double>& out, ErrorCode& e, bool skipErrors) {
        // A missing argument adds 0, so it is also counted by COUNT. In blocks, texts, booleans
        // and empty cells are ignored: SUM(A1:A3) with "x" in A2 adds only A1 and A3. The first
        // error in a block is the one reported.
        for (const auto& k : n.kids) {
            if (k->type == Node::Type::Missing) {
                out.push_back(0);
                continue;
            }
            Operand o = eval(*k);
            if (o.isRef) {
                bool failed = false;
                src_.forEachValue(o.sheet, o.range, [&](const Value& v) {
                    if (v.kind == Value::Kind::Number)
                        out.push_back(v.number);
                    else if (v.kind == Value::Kind::Error && !skipErrors && !failed)
                        failed = true, e = v.error;
                });
                if (failed) return false;
                continue;
            }
            double x;
            ErrorCode ce{};
            if (toNumber(o.value, x, ce))
                out.push_back(x);
            else if (!skipErrors) {
                e = ce;
                return false;
            }
        }
        return true;
    }

    Operand function(const Node& n) {
        // Functions are picked by the name in the table, so each branch below runs only for its
        // names.
        const std::string name = detail::functionTable()[n.function].name;
        ErrorCode e{};
        const auto& k = n.kids;

        if (name == "IF") {
            bool c;
            // Only the chosen branch is evaluated. A missing branch argument gives 0, and a false
            // condition with no third argument gives FALSE. A branch may return a reference, which
            // the caller reduces.
            if (!toBool(scalar(eval(*k[0])), c, e)) return err(e);
            if (c)
                return k[1]->type == Node::Type::Missing ? val(Value::fromNumber(0)) : eval(*k[1]);
            if (k.size() < 3) return val(Value::fromBool(false));
            return k[2]->type == Node::Type::Missing ? val(Value::fromNumber(0)) : eval(*k[2]);
        }
        if (name == "SUM" || name == "AVERAGE" || name == "MIN" || name == "MAX" ||
            name == "COUNT") {
            std::vector<double> xs;
            bool isCount = name == "COUNT";
            if (!collectNumbers(n, xs, e, isCount)) return err(e);
            // COUNT passes skipErrors, so errors and direct arguments that are not numbers are
            // left out and only the numbers gathered are counted.
            if (isCount) return val(Value::fromNumber(static_cast<double>(xs.size())));
            if (name == "MIN" || name == "MAX") {
                // MIN or MAX over no numbers gives 0, while AVERAGE over none gives #DIV/0!.
                if (xs.empty()) return val(Value::fromNumber(0));
                return val(Value::fromNumber(name == "MIN"
                                                 ? *std::min_element(xs.begin(), xs.end())
                                                 : *std::max_element(xs.begin(), xs.end())));
            }
            double sum = 0;
            for (double x : xs) sum += x;
            if (name == "SUM") return val(number(sum));
            if (xs.empty()) return err(ErrorCode::Div0);
            return val(number(sum / static_cast<double>(xs.size())));
        }
        if (name == "COUNTA") {
            // Counts each value that forEachValue visits. A direct argument counts once even when
            // it is an error.
            double count = 0;
            for (const auto& a : k) {
                if (a->type == Node::Type::Missing) {
                    ++count;
                    continue;
                }
                Operand o = eval(*a);
                if (o.isRef)
                    src_.forEachValue(o.sheet, o.range, [&](const Value&) { ++count; });
                else
                    ++count;
            }
            return val(Value::fromNumber(count));
        }
        if (name == "AND" || name == "OR") {
            bool isAnd = name == "AND";
            // Every argument is evaluated, with no early stop. Block cells that are errors fail
            // the call, and texts and empties in blocks are ignored. When nothing countable is
            // found, the result is #VALUE!.
            bool result = isAnd, any = false;
            for (const auto& a : k) {
                if (a->type == Node::Type::Missing) continue;
                Operand o = eval(*a);
                if (o.isRef) {
                    bool failed = false;
                    src_.forEachValue(o.sheet, o.range, [&](const Value& v) {
                        if (v.kind == Value::Kind::Error && !failed) failed = true, e = v.error;
                        if (v.kind != Value::Kind::Number && v.kind != Value::Kind::Boolean) return;
                        any = true;
                        result = isAnd ? (result && v.number != 0) : (result || v.number != 0);
                    });
                    if (failed) return err(e);
                    continue;
                }
                bool b;
                if (!toBool(o.value, b, e)) return err(e);
                any = true;
                result = isAnd ? (result && b) : (result || b);
            }
            if (!any) return err(ErrorCode::Value);
            return val(Value::fromBool(result));
        }
        if (name == "NOT") {
            bool b;
            if (!toBool(scalar(eval(*k[0])), b, e)) return err(e);
            return val(Value::fromBool(!b));
        }
        if (name == "CONCATENATE") {
            std::string out, part;
            for (const auto& a : k) {
                // Each argument is reduced to one value. The length limit is checked after each
                // part, so the build stops at the first overflow.
                if (!textArg(*a, part, e)) return err(e);
                out += part;
                if (out.size() > kMaxCellTextLength) return err(ErrorCode::Value);
            }
            return val(Value::fromText(out));
        }
        if (name == "LEN" || name == "UPPER" || name == "LOWER" || name == "TRIM") {
            std::string s;
            if (!textArg(*k[0], s, e)) return err(e);
            if (name == "LEN") {
                // The count is in UTF-16 units, so a character outside the BMP counts as 2.
                return val(Value::fromNumber(static_cast<double>(detail::toUtf16(s).size())));
            }
            if (name == "UPPER" || name == "LOWER")
                return val(Value::fromText(changeCase(s, name == "UPPER")));
            // Only ASCII spaces are handled: leading ones are dropped, runs shrink to one, and a
            // last trailing one is removed. "  a  b " becomes "a b".
            std::string out;
            for (char c : s) {
                if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
                out += c;
            }
            if (!out.empty() && out.back() == ' ') out.pop_back();
            return val(Value::fromText(out));
        }
        if (name == "LEFT" || name == "RIGHT" || name == "MID") {
            std::string s;
            if (!textArg(*k[0], s, e)) return err(e);
            // LEFT and RIGHT take 1 character when the second argument is absent and 0 when it is
            // present but empty, as in LEFT("abc",).
            double start = 1, count = 1;
            if (name == "MID") {
                if (!numArg(*k[1], start, e) || !numArg(*k[2], count, e)) return err(e);
                if (start < 1 || count < 0) return err(ErrorCode::Value);
            } else if (k.size() > 1 && k[1]->type != Node::Type::Missing) {
                if (!numArg(*k[1], count, e)) return err(e);
                if (count < 0) return err(ErrorCode::Value);
            } else if (k.size() > 1) {
                count = 0;
            }
            std::vector<std::string> chars = characters(s);
            double size = static_cast<double>(chars.size());
            // Counts are in code points, truncated and capped at the length: RIGHT("abc",5) takes
            // all 3 characters from index 0.
            std::size_t n0 = static_cast<std::size_t>(std::min(std::trunc(count), size));
            std::size_t from = 0;
            if (name == "RIGHT") from = chars.size() - n0;
            if (name == "MID") {
                double st = std::trunc(start) - 1;
                // MID("abc",4,1) gives "". MID("abc",2,5) starts at index 1 and takes min(3, 2) =
                // 2 characters, giving "bc".
                if (st >= size) return val(Value::fromText(""));
                from = static_cast<std::size_t>(st);
                n0 = std::min(n0, chars.size() - from);
            }
            std::string out;
            for (std::size_t i = from; i < from + n0; ++i) out += chars[i];
            return val(Value::fromText(out));
        }
        if (name == "ISBLANK") {
            // TRUE only for a one-cell reference to an empty cell. A value such as "" or a larger
            // block gives FALSE.
            Operand o = eval(*k[0]);
            return val(Value::fromBool(
                o.isRef && o.range.isSingleCell() &&
                src_.cellValue(o.sheet, o.range.firstRow, o.range.firstCol).isEmpty()));
        }
        if (name == "TODAY") return val(Value::fromNumber(todaySerial(false)));
        if (name == "NOW") return val(Value::fromNumber(todaySerial(true)));

        // The remaining functions take numbers only.
        std::vector<double> xs;
        // Any argument that fails to convert returns its error. A name that matches no branch
        // below gives #NAME!.
        for (const auto& a : k) {
            double x;
            if (!numArg(*a, x, e)) return err(e);
            xs.push_back(x);
        }
        if (name == "ABS") return val(number(std::fabs(xs[0])));
        if (name == "INT") return val(number(std::floor(xs[0])));
        if (name == "VALUE") return val(number(xs[0]));
        if (name == "ROUND") return val(number(roundTo(xs[0], xs[1], 0)));
        if (name == "ROUNDUP") return val(number(roundTo(xs[0], xs[1], 1)));
        if (name == "ROUNDDOWN") return val(number(roundTo(xs[0], xs[1], -1)));
        if (name == "MOD") {
            if (xs[1] == 0) return err(ErrorCode::Div0);
            // The sign follows the divisor: MOD(-3,2) = -3 - 2 * floor(-1.5) = -3 + 4 = 1.
            return val(number(xs[0] - xs[1] * std::floor(xs[0] / xs[1])));
        }
        return err(ErrorCode::Name);
    }
};

}  // namespace

namespace detail {

// Without a sheet name the formula's own sheet is used. Otherwise the first sheet whose name
// matches in ASCII case-insensitively is chosen, and -1 means none does.
int resolveSheet(const Workbook& wb, const Node& n, int current) {
    if (!n.hasSheet) return current;
    const auto& sheets = wb.sheets();
    for (std::size_t i = 0; i < sheets.size(); ++i)
        if (sameSheetName(sheets[i].name(), n.sheet)) return static_cast<int>(i);
    return -1;
}

Value evaluateTree(const Node& root, const CellSource& source) {
    return Evaluator(source).run(root);
}

}  // namespace detail

Value evaluate(const Workbook& workbook, int sheetIndex, int row, int col,
               const std::string& text) {
    // A sheet index outside the workbook gives #REF!, and text that fails to parse gives #NAME!
    // instead of throwing.
    if (sheetIndex < 0 || sheetIndex >= static_cast<int>(workbook.sheets().size()))
        return Value::fromError(ErrorCode::Ref);
    NodePtr tree;
    try {
        tree = detail::parse(text);
    } catch (const Error&) {
        return Value::fromError(ErrorCode::Name);
    }
    CellSource src(workbook, sheetIndex, row, col);
    return detail::evaluateTree(*tree, src);
}

}  // namespace kelvaron::spreadsheet::formula
