#pragma once
// Format codes parsed into sections of tokens, shared by the number and date
// formatting. Standard library only.

#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet::format_code {

enum class Tok {
    Literal,
    Zero,   // 0
    Hash,   // #
    Query,  // ?
    Point,
    Comma,
    Percent,
    Exp,  // E+ / E- ; `count` = minimum exponent digits, `plus` = E+
    Slash,
    At,
    Date,     // y m d h s runs; `ch` lower-case letter, `count` run length
    AmPm,     // `text` holds the code as written ("AM/PM", "a/p")
    Elapsed,  // [h] [mm] [ss]; `ch`, `count`
    General,
};

struct Token {
    Tok type = Tok::Literal;
    std::string text;
    char ch = 0;
    int count = 0;
    bool plus = false;
    bool minutes = false;  // Date 'm' read as minutes
};

struct Condition {
    std::string op;
    double value = 0;
    bool test(double x) const {
        if (op == "<") return x < value;
        if (op == "<=") return x <= value;
        if (op == ">") return x > value;
        if (op == ">=") return x >= value;
        if (op == "<>") return x != value;
        return x == value;
    }
    // True when only negative numbers meet the condition, so the section
    // shows them without a minus sign like a negative section does.
    bool onlyNegatives() const { return (op == "<" && value <= 0) || (op == "<=" && value < 0); }
};

struct Section {
    std::vector<Token> tokens;
    std::optional<Rgb> color;
    std::optional<Condition> condition;
    bool isDate = false;
    bool hasAt = false;
    bool hasDigits = false;
    bool isGeneral = false;
};

struct ParsedFormat {
    std::vector<Section> sections;
};

// The sections of `code`, parsed once per thread and kept for the next call.
// The reference stays valid until the next call with another code.
const ParsedFormat& parseFormat(const std::string& code);

// ASCII comparison ignoring letter case.
bool equalsNoCase(const std::string& a, const std::string& b);

}  // namespace kelvaron::spreadsheet::format_code
