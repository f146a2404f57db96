/*
 * Turns a format code into parsed sections of tokens. splitSections cuts the code at semicolons
 * that are not inside quotes or brackets and are not escaped. parseSection then scans each piece
 * into tokens, joining neighbouring literal text into one token and reading bracket blocks as a
 * currency text, a condition, an elapsed-time unit or a colour. Afterwards it sets the section's
 * summary flags and marks which 'm' runs stand for minutes. parseFormat keeps each result per
 * thread, searched linearly, and empties that store once it holds more than 256 codes.
 */
#include "spreadsheet/number_format_code.h"

#include <algorithm>
#include <cstdlib>

#include "spreadsheet/unicode.h"

namespace kelvaron::spreadsheet::format_code {

namespace {

// Only ASCII letters change, so bytes of UTF-8 sequences pass through untouched.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Running past the end of `s` counts as a mismatch, and an empty prefix always matches.
bool startsWithNoCase(const std::string& s, std::size_t pos, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i)
        if (pos + i >= s.size() || lower(s[pos + i]) != lower(prefix[i])) return false;
    return true;
}

// The eight names are matched ignoring case. After them, "ColorN" with N from 1 to 56 picks
// palette entry N-1: "Color10" gives index 9, while "Color0", "Color57" and a bare "Color" give
// nothing.
std::optional<Rgb> namedColor(const std::string& name) {
    static const struct {
        const char* name;
        Rgb rgb;
    } kNames[] = {{"black", {0, 0, 0}},       {"blue", {0, 0, 255}},      {"cyan", {0, 255, 255}},
                  {"green", {0, 255, 0}},     {"magenta", {255, 0, 255}}, {"red", {255, 0, 0}},
                  {"white", {255, 255, 255}}, {"yellow", {255, 255, 0}}};
    for (const auto& n : kNames)
        if (equalsNoCase(name, n.name)) return n.rgb;
    if (startsWithNoCase(name, 0, "color") && name.size() > 5) {
        int n = 0;
        for (std::size_t i = 5; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return std::nullopt;
            n = n * 10 + (name[i] - '0');
            // Checking inside the loop stops a long digit string before `n` can overflow.
            if (n > 56) return std::nullopt;
        }
        if (n >= 1) return defaultPalette()[static_cast<std::size_t>(n - 1)];
    }
    return std::nullopt;
}

// Joining with a preceding literal means "a""b" or "\x\y" ends up as a single Literal token.
void addLiteral(Section& s, const std::string& text) {
    if (!s.tokens.empty() && s.tokens.back().type == Tok::Literal) {
        s.tokens.back().text += text;
        return;
    }
    Token t;
    t.type = Tok::Literal;
    t.text = text;
    s.tokens.push_back(t);
}

void addToken(Section& s, Tok type, char ch = 0, int count = 0) {
    Token t;
    t.type = type;
    t.ch = ch;
    t.count = count;
    s.tokens.push_back(t);
}

// The contents of a [...] block.
void parseBracket(Section& s, const std::string& inner) {
    if (inner.empty()) return;
    // "[$USD]" has no dash and shows "USD". "[$-409]" has an empty text before the dash, so
    // nothing is added.
    if (inner[0] == '$') {
        // Locale and currency tag [$€-407]: the text before '-' is shown.
        std::size_t dash = inner.find('-', 1);
        std::string currency =
            inner.substr(1, dash == std::string::npos ? std::string::npos : dash - 1);
        if (!currency.empty()) addLiteral(s, currency);
        return;
    }
    // "[>=100]" gives op ">=" and value 100. A value that cannot be parsed reads as 0, and an op
    // strtod never sees falls back to equality in Condition::test.
    if (inner[0] == '<' || inner[0] == '>' || inner[0] == '=') {
        Condition c;
        std::size_t i = 0;
        while (i < inner.size() && (inner[i] == '<' || inner[i] == '>' || inner[i] == '='))
            c.op += inner[i++];
        c.value = std::strtod(inner.c_str() + i, nullptr);
        if (c.op == "=<") c.op = "<=";
        if (c.op == "=>") c.op = ">=";
        s.condition = c;
        return;
    }
    char first = lower(inner[0]);
    // Only a run of one repeated letter counts as elapsed time: "[hh]" becomes Elapsed 'h' with
    // count 2. "[h:mm]" falls through to the colour lookup and is ignored.
    if (first == 'h' || first == 'm' || first == 's') {
        bool same =
            std::all_of(inner.begin(), inner.end(), [&](char c) { return lower(c) == first; });
        if (same) {
            addToken(s, Tok::Elapsed, first, static_cast<int>(inner.size()));
            return;
        }
    }
    // A later colour bracket replaces an earlier one.
    if (auto rgb = namedColor(inner)) s.color = rgb;
    // Anything else ([DBNum1], calendar tags ...) is ignored.
}

Section parseSection(const std::string& code) {
    Section s;
    std::size_t i = 0;
    const std::size_t n = code.size();
    while (i < n) {
        char c = code[i];
        char lc = lower(c);
        // An unclosed quote takes the rest of the code as literal text, and `i` then passes `n`,
        // which ends the loop.
        if (c == '"') {
            std::size_t end = code.find('"', i + 1);
            if (end == std::string::npos) end = n;
            addLiteral(s, code.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '\\' || c == '_' || c == '*') {
            // A backslash, underscore or asterisk as the last character is dropped.
            if (i + 1 >= n) {
                ++i;
                continue;
            }
            // The whole UTF-8 character after the escape is consumed. substr clamps a truncated
            // sequence at the end of the code.
            std::size_t len = utf8LengthFromLead(static_cast<unsigned char>(code[i + 1]));
            if (c == '\\') addLiteral(s, code.substr(i + 1, len));
            if (c == '_') addLiteral(s, " ");  // room the width of the next character
            // '*' repeats the next character to fill the cell: not shown.
            i += 1 + len;
        } else if (c == '[') {
            std::size_t end = code.find(']', i + 1);
            if (end == std::string::npos) end = n;
            parseBracket(s, code.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '0' || c == '#' || c == '?') {
            addToken(s, c == '0' ? Tok::Zero : c == '#' ? Tok::Hash : Tok::Query);
            ++i;
        } else if (c == '.') {
            addToken(s, Tok::Point);
            ++i;
        } else if (c == ',') {
            addToken(s, Tok::Comma);
            ++i;
        } else if (c == '%') {
            addToken(s, Tok::Percent);
            ++i;
        } else if (lc == 'e' && i + 1 < n && (code[i + 1] == '+' || code[i + 1] == '-')) {
            Token t;
            t.type = Tok::Exp;
            t.plus = code[i + 1] == '+';
            i += 2;
            while (i < n && (code[i] == '0' || code[i] == '#' || code[i] == '?')) {
                ++t.count;
                ++i;
            }
            s.tokens.push_back(t);
        } else if (c == '/') {
            addToken(s, Tok::Slash);
            ++i;
        } else if (c == '@') {
            addToken(s, Tok::At);
            ++i;
        } else if (startsWithNoCase(code, i, "am/pm") || startsWithNoCase(code, i, "a/p")) {
            std::size_t len = startsWithNoCase(code, i, "am/pm") ? 5 : 3;
            Token t;
            t.type = Tok::AmPm;
            t.text = code.substr(i, len);
            s.tokens.push_back(t);
            i += len;
        } else if (startsWithNoCase(code, i, "general")) {
            addToken(s, Tok::General);
            i += 7;
        } else if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's') {
            std::size_t j = i;
            while (j < n && lower(code[j]) == lc) ++j;
            addToken(s, Tok::Date, lc, static_cast<int>(j - i));
            i = j;
        } else if (lc == 'g' || lc == 'b') {
            ++i;  // era and Buddhist-year letters: nothing in en-US
        } else {
            std::size_t len = utf8LengthFromLead(static_cast<unsigned char>(c));
            addLiteral(s, code.substr(i, len));
            i += len;
        }
    }
    // A single date, AM/PM or elapsed token is enough to make the whole section a date section.
    for (const Token& t : s.tokens) {
        if (t.type == Tok::Date || t.type == Tok::AmPm || t.type == Tok::Elapsed) s.isDate = true;
        if (t.type == Tok::At) s.hasAt = true;
        if (t.type == Tok::Zero || t.type == Tok::Hash || t.type == Tok::Query) s.hasDigits = true;
        if (t.type == Tok::General) s.isGeneral = true;
    }
    if (s.isDate) {
        // 'm' right after hours or right before seconds stands for minutes.
        for (std::size_t k = 0; k < s.tokens.size(); ++k) {
            Token& t = s.tokens[k];
            // Only "m" and "mm" can be minutes; "mmm" and longer stay month names.
            if (t.type != Tok::Date || t.ch != 'm' || t.count > 2) continue;
            // The nearest date or elapsed token before the run decides first; literals in between
            // are skipped. In "h:mm" it is an hour, so the run means minutes. In "yyyy-mm" it is a
            // year, so the run means months.
            for (std::size_t p = k; p-- > 0;) {
                const Token& q = s.tokens[p];
                if (q.type == Tok::Date || q.type == Tok::Elapsed) {
                    t.minutes = q.ch == 'h';
                    break;
                }
            }
            // Only when the look back fails is the nearest token after the run checked: "mm:ss"
            // reads as minutes.
            for (std::size_t p = k + 1; !t.minutes && p < s.tokens.size(); ++p) {
                const Token& q = s.tokens[p];
                if (q.type == Tok::Date || q.type == Tok::Elapsed) {
                    t.minutes = q.ch == 's';
                    break;
                }
            }
        }
    }
    return s;
}

std::vector<std::string> splitSections(const std::string& code) {
    // The result always holds at least one section: an empty code gives one empty string, and
    // "0;-0;" gives three with the last one empty.
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (c == '"') {
            std::size_t end = code.find('"', i + 1);
            // An unclosed quote or bracket copies the rest of the code unsplit.
            if (end == std::string::npos) end = code.size() - 1;
            out.back() += code.substr(i, end - i + 1);
            i = end;
        } else if ((c == '\\' || c == '_' || c == '*') && i + 1 < code.size()) {
            out.back() += code.substr(i, 2);
            ++i;
        } else if (c == '[') {
            std::size_t end = code.find(']', i + 1);
            if (end == std::string::npos) end = code.size() - 1;
            out.back() += code.substr(i, end - i + 1);
            i = end;
        } else if (c == ';') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

}  // namespace

bool equalsNoCase(const std::string& a, const std::string& b) {
    // Equal byte lengths are required first, so the comparison never reads past either string.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

const ParsedFormat& parseFormat(const std::string& code) {
    // Cells share a handful of formats: keep each parsed once per thread.
    thread_local std::vector<std::pair<std::string, ParsedFormat>> cache;
    for (const auto& entry : cache)
        if (entry.first == code) return entry.second;
    ParsedFormat parsed;
    for (const std::string& text : splitSections(code))
        parsed.sections.push_back(parseSection(text));
    // The store is emptied when it already holds 257 entries, just before the new one is added.
    if (cache.size() > 256) cache.clear();
    cache.emplace_back(code, std::move(parsed));
    return cache.back().second;
}

}  // namespace kelvaron::spreadsheet::format_code
