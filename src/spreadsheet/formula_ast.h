#pragma once
// Internal to the formula code: the parsed form of a formula shared by the
// parser, the printer, the evaluator and the token compiler.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet::formula::detail {

// Deepest tree the parser and the token reader build. Every walk over a tree
// recurses once per level, so this bounds the stack use of all of them.
inline constexpr int kMaxDepth = 200;
// Longest formula text accepted (the 97-2003 format's own limit is lower).
inline constexpr std::size_t kMaxFormulaLength = 8192;

enum class Op : std::uint8_t {
    Add,
    Sub,
    Mul,
    Div,
    Pow,
    Concat,
    Lt,
    Le,
    Eq,
    Ge,
    Gt,
    Ne,
    Range,  // binary
    Neg,
    Plus,
    Percent  // unary
};

// One end of a reference: zero-based row and column with their "$" flags.
struct RefEnd {
    int row = 0;
    int col = 0;
    bool rowAbs = false;
    bool colAbs = false;
    friend bool operator==(const RefEnd&, const RefEnd&) = default;
};

struct Node {
    enum class Type : std::uint8_t {
        Number,
        String,
        Bool,
        Error,
        Missing,
        Ref,     // a, with `sheet` when it names one
        Area,    // a:b, with `sheet` when it names one
        BadRef,  // a reference off the sheet (evaluates to #REF!); `text` as typed
        Unary,
        Binary,
        Paren,
        Func
    };
    Type type = Type::Number;
    double number = 0;  // Number, Bool (0/1)
    std::string text;   // String; BadRef's text
    ErrorCode error = ErrorCode::Value;
    bool hasSheet = false;
    std::string sheet;     // Ref, Area, BadRef with a sheet name
    RefEnd a, b;           // Ref uses a; Area a and b
    bool badArea = false;  // BadRef: an area rather than one cell
    Op op = Op::Add;       // Unary, Binary
    int function = -1;     // Func: index into functionTable() (formula_functions.h)
    std::vector<std::unique_ptr<Node>> kids;
    int height = 1;  // levels of the tree below and including this node
};

using NodePtr = std::unique_ptr<Node>;

// Parses formula text (without "="). Throws Error with a human description.
NodePtr parse(const std::string& text);
// Prints the normalised formula text of a tree.
std::string print(const Node& node);
// Text of a number as a formula or the General format writes it.
std::string numberText(double value);
// Sheet name as written in a reference: quoted when it needs it.
std::string sheetPrefix(const std::string& sheet);
// UTF-16 code units of a UTF-8 text; a byte that does not start a valid
// sequence stands for itself (as Latin-1).
std::vector<std::uint16_t> toUtf16(const std::string& s);
// ASCII-case-insensitive equality of sheet names.
bool sameSheetName(const std::string& a, const std::string& b);

}  // namespace kelvaron::spreadsheet::formula::detail
