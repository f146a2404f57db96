// Formula text: the parser and the printer, and the checks of typed formula
// text built on them.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "spreadsheet/formula.h"
#include "spreadsheet/formula_ast.h"
#include "spreadsheet/formula_functions.h"
#include "spreadsheet/unicode.h"

namespace kelvaron::spreadsheet::formula::detail {

namespace {

// Only ASCII letters change, so the bytes of multi-byte UTF-8 characters pass through unchanged,
// and name matching never folds non-ASCII case.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// These characters may continue a word (a name, function, sheet or reference). Any byte of 0x80 or
// above counts, so a UTF-8 sheet name typed without quotes reads as one word.
bool isWordChar(char c) {
    return isLetter(c) || isDigit(c) || c == '_' || c == '.' || c == '$' || c == '\\' ||
           static_cast<unsigned char>(c) >= 0x80;
}

std::string toUpper(std::string s) {
    for (char& c : s) c = upper(c);
    return s;
}

struct ErrorLiteral {
    const char* text;
    ErrorCode code;
};
// errorLiteral upper-cases the input slice before comparing, so these texts must stay upper-case.
// The first entry that matches wins.
constexpr ErrorLiteral kErrorLiterals[] = {
    {"#NULL!", ErrorCode::Null}, {"#DIV/0!", ErrorCode::Div0}, {"#VALUE!", ErrorCode::Value},
    {"#REF!", ErrorCode::Ref},   {"#NAME?", ErrorCode::Name},  {"#NUM!", ErrorCode::Num},
    {"#N/A", ErrorCode::NA},
};

// Splits "$AB$12" into its parts. Returns false when the word is not shaped
// like a cell reference; `inRange` tells whether it lies on the sheet.
bool splitCellWord(const std::string& w, RefEnd& end, bool& inRange) {
    std::size_t i = 0;
    end = RefEnd{};
    // The comma operator sets the absolute flag and steps past the '$' in one statement. The same
    // pattern is used for the row below.
    if (i < w.size() && w[i] == '$') end.colAbs = true, ++i;
    std::size_t letters = i;
    while (i < w.size() && isLetter(w[i])) ++i;
    std::size_t nLetters = i - letters;
    // Worked example: "$AB$12" gives colAbs, the letters "AB", rowAbs and the digits "12". The
    // column is 1*26+2 = 28 and the row is 12, stored zero-based as col 27 and row 11.
    if (nLetters == 0 || nLetters > 3) return false;
    if (i < w.size() && w[i] == '$') end.rowAbs = true, ++i;
    std::size_t digits = i;
    while (i < w.size() && isDigit(w[i])) ++i;
    std::size_t nDigits = i - digits;
    // The whole word must be consumed, so "A1B" is rejected. At most seven digits keeps the
    // std::stol below within a long.
    if (nDigits == 0 || nDigits > 7 || i != w.size()) return false;
    long col = 0;
    for (std::size_t k = letters; k < letters + nLetters; ++k)
        col = col * 26 + (upper(w[k]) - 'A' + 1);
    long row = std::stol(w.substr(digits, nDigits));
    // Shape and range are judged separately: a word shaped like a reference but off the sheet
    // still returns true with inRange false. The caller then builds a BadRef rather than reporting
    // an unknown name. inRange is written only on this true path.
    inRange = col >= 1 && col <= kMaxColumns && row >= 1 && row <= kMaxRows;
    end.col = static_cast<int>(col - 1);
    end.row = static_cast<int>(row - 1);
    return true;
}

// "$C" (a whole column for A:A references).
bool splitColumnWord(const std::string& w, RefEnd& end) {
    // Column words take one or two letters after an optional '$'. Unlike cell words, a column past
    // kMaxColumns returns false here rather than producing a BadRef.
    std::size_t i = 0;
    end = RefEnd{};
    if (i < w.size() && w[i] == '$') end.colAbs = true, ++i;
    std::size_t start = i;
    while (i < w.size() && isLetter(w[i])) ++i;
    if (i == start || i - start > 2 || i != w.size()) return false;
    int col = 0;
    for (std::size_t k = start; k < i; ++k) col = col * 26 + (upper(w[k]) - 'A' + 1);
    if (col > kMaxColumns) return false;
    end.col = col - 1;
    return true;
}

NodePtr makeNode(Node::Type type) {
    auto n = std::make_unique<Node>();
    n->type = type;
    return n;
}

// Every child's height must already be set; the parser builds nodes bottom-up, so this holds. The
// check also bounds trees that DepthGuard cannot see: the operator loops build chains like
// 1+1+1+... without recursing, and each new Binary node grows one taller.
void setHeight(Node& n) {
    int h = 0;
    for (const auto& k : n.kids) h = std::max(h, k->height);
    n.height = h + 1;
    if (n.height > kMaxDepth) throw Error("The formula is nested too deeply");
}

class Parser {
  public:
    explicit Parser(const std::string& text) : s_(text) {}

    // The length limit is measured in bytes. Text that is empty or only blanks throws, and
    // anything left after one complete expression is rejected.
    NodePtr parseAll() {
        if (s_.size() > kMaxFormulaLength) throw Error("The formula is too long");
        skipBlanks();
        if (pos_ == s_.size()) throw Error("The formula is empty");
        NodePtr n = comparison();
        skipBlanks();
        if (pos_ != s_.size()) fail("Unexpected text");
        return n;
    }

  private:
    // This is a reference to the caller's text, so a Parser must not outlive it. parse() builds a
    // temporary and finishes with it within one expression.
    const std::string& s_;
    std::size_t pos_ = 0;
    int depth_ = 0;

    // The counter is incremented on entry and decremented when the scope ends, including during
    // unwinding after a throw. It bounds recursion such as "((((1))))" or "----1", which re-enter
    // primary or prefix once per level.
    struct DepthGuard {
        int& d;
        explicit DepthGuard(int& depth) : d(depth) {
            if (++d > kMaxDepth) throw Error("The formula is nested too deeply");
        }
        ~DepthGuard() { --d; }
    };

    // Positions in messages are 1-based: with pos_ at 0 the message says "position 1".
    [[noreturn]] void fail(const std::string& what) const {
        throw Error(what + " at position " + std::to_string(pos_ + 1) + " of the formula");
    }

    void skipBlanks() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t'))
            ++pos_;
    }
    bool peek(char c) {
        skipBlanks();
        return pos_ < s_.size() && s_[pos_] == c;
    }
    // accept skips blanks and then needs an exact match. A caller must try longer tokens before
    // their one-character prefixes, as comparison does with "<>" and "<=" before "<".
    bool accept(const char* tok) {
        skipBlanks();
        std::size_t n = std::strlen(tok);
        if (s_.compare(pos_, n, tok) == 0) {
            pos_ += n;
            return true;
        }
        return false;
    }

    NodePtr binary(Op op, NodePtr l, NodePtr r) {
        NodePtr n = makeNode(Node::Type::Binary);
        n->op = op;
        n->kids.push_back(std::move(l));
        n->kids.push_back(std::move(r));
        setHeight(*n);
        return n;
    }
    NodePtr unary(Op op, NodePtr k) {
        NodePtr n = makeNode(Node::Type::Unary);
        n->op = op;
        n->kids.push_back(std::move(k));
        setHeight(*n);
        return n;
    }

    // The call chain sets precedence from loosest to tightest: comparison, concat, additive, term,
    // power, prefix, then the range operator in rangeExpr. Each binary level loops, so operators
    // on one level group to the left: 1-2-3 is (1-2)-3, and 2^3^2 is (2^3)^2.
    NodePtr comparison() {
        DepthGuard g(depth_);
        NodePtr l = concat();
        for (;;) {
            Op op;
            if (accept("<>"))
                op = Op::Ne;
            else if (accept("<="))
                op = Op::Le;
            else if (accept(">="))
                op = Op::Ge;
            else if (accept("<"))
                op = Op::Lt;
            else if (accept(">"))
                op = Op::Gt;
            else if (accept("="))
                op = Op::Eq;
            else
                return l;
            // Each right operand is a whole concat, so "1<2<3" becomes (1<2)<3.
            l = binary(op, std::move(l), concat());
        }
    }
    NodePtr concat() {
        NodePtr l = additive();
        while (accept("&")) l = binary(Op::Concat, std::move(l), additive());
        return l;
    }
    NodePtr additive() {
        NodePtr l = term();
        for (;;) {
            if (accept("+"))
                l = binary(Op::Add, std::move(l), term());
            else if (accept("-"))
                l = binary(Op::Sub, std::move(l), term());
            else
                return l;
        }
    }
    NodePtr term() {
        NodePtr l = power();
        for (;;) {
            if (accept("*"))
                l = binary(Op::Mul, std::move(l), power());
            else if (accept("/"))
                l = binary(Op::Div, std::move(l), power());
            else
                return l;
        }
    }
    NodePtr power() {
        // power reaches its operands through prefix, so a sign binds tighter than '^'. In "-2^2",
        // prefix takes the minus and recurses, giving Neg(2), and only then is ^2 applied, so the
        // result is (-2)^2.
        NodePtr l = prefix();
        while (accept("^")) l = binary(Op::Pow, std::move(l), prefix());
        return l;
    }
    NodePtr prefix() {
        DepthGuard g(depth_);
        // The recursive prefix call also consumes any trailing '%', so "-5%" becomes
        // Neg(Percent(5)).
        if (accept("-")) return unary(Op::Neg, prefix());
        if (accept("+")) return unary(Op::Plus, prefix());
        NodePtr n = rangeExpr();
        while (accept("%")) n = unary(Op::Percent, std::move(n));
        return n;
    }
    static bool isReference(const Node& n) {
        return n.type == Node::Type::Ref || n.type == Node::Type::Area ||
               (n.type == Node::Type::Binary && n.op == Op::Range) ||
               (n.type == Node::Type::Paren && isReference(*n.kids[0]));
    }
    // The ':' operator binds tighter than any other operator. Column ranges such as "C:C" are
    // consumed earlier, inside cellOrColumnRange, so a ':' reaching this loop follows a cell word
    // or another reference.
    NodePtr rangeExpr() {
        NodePtr l = primary();
        // peek skips blanks, so "A1 : B2" is accepted. pos_ steps over the ':' directly because
        // peek has already confirmed it.
        while (peek(':')) {
            ++pos_;
            NodePtr r = primary();
            // When either side is a BadRef, the whole range becomes one BadRef. Its text is both
            // sides printed around ':', so printing reproduces it as one unit. A side that is
            // neither a reference nor a BadRef still fails.
            if (l->type == Node::Type::BadRef || r->type == Node::Type::BadRef) {
                if (!isReference(*l) && l->type != Node::Type::BadRef)
                    fail("A range needs references");
                if (!isReference(*r) && r->type != Node::Type::BadRef)
                    fail("A range needs references");
                NodePtr bad = makeNode(Node::Type::BadRef);
                bad->badArea = true;
                bad->text = print(*l) + ":" + print(*r);
                l = std::move(bad);
                continue;
            }
            if (!isReference(*l) || !isReference(*r)) fail("A range needs references");
            // Two plain references fold into one Area only when the right one names no sheet.
            // "Sheet2!A1:B2" becomes an Area on Sheet2, while "A1:Sheet2!B2" stays a Binary Range
            // node.
            if (l->type == Node::Type::Ref && r->type == Node::Type::Ref && !r->hasSheet) {
                l = makeArea(std::move(l), r->a);
                continue;
            }
            l = binary(Op::Range, std::move(l), std::move(r));
        }
        return l;
    }
    // A1:B2 as one area, its corners put in order as the application shows them.
    static NodePtr makeArea(NodePtr first, RefEnd second) {
        NodePtr n = makeNode(Node::Type::Area);
        n->hasSheet = first->hasSheet;
        n->sheet = first->sheet;
        RefEnd a = first->a, b = second;
        // Rows and columns are ordered independently, and each $ flag travels with its coordinate.
        // For "B1:A2" only the columns swap, giving A1:B2; "$B1:A2" gives A1:$B2. The second end's
        // sheet is never read, which matches the caller's condition.
        if (a.row > b.row) std::swap(a.row, b.row), std::swap(a.rowAbs, b.rowAbs);
        if (a.col > b.col) std::swap(a.col, b.col), std::swap(a.colAbs, b.colAbs);
        n->a = a;
        n->b = b;
        return n;
    }

    // A leading '.' starts a number only when a digit follows, as in ".5". Digits are tested
    // before word characters, so a word cannot begin with a digit, and "1A" fails in number().
    NodePtr primary() {
        skipBlanks();
        if (pos_ >= s_.size()) fail("Unexpected end");
        char c = s_[pos_];
        if (c == '(') {
            DepthGuard g(depth_);
            ++pos_;
            NodePtr n = makeNode(Node::Type::Paren);
            n->kids.push_back(comparison());
            if (!accept(")")) fail("Missing \")\"");
            setHeight(*n);
            return n;
        }
        if (c == '"') return stringLiteral();
        if (c == '#') return errorLiteral();
        if (isDigit(c) || (c == '.' && pos_ + 1 < s_.size() && isDigit(s_[pos_ + 1])))
            return number();
        if (c == '\'') {
            std::string sheet = quotedSheet();
            return sheetReference(sheet);
        }
        if (isWordChar(c)) return word();
        fail("Unexpected character");
    }

    // The exponent is taken only when digits follow the 'e' and optional sign. Otherwise pos_
    // rewinds to the 'e', which the letter check then rejects: "1e" fails. std::from_chars reads
    // '.' regardless of locale, and "1e999" overflows and fails as out of range.
    NodePtr number() {
        std::size_t start = pos_;
        while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            std::size_t save = pos_++;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (pos_ < s_.size() && isDigit(s_[pos_])) {
                while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
            } else {
                pos_ = save;
            }
        }
        if (pos_ < s_.size() && (isLetter(s_[pos_]) || s_[pos_] == '_' || s_[pos_] == '$'))
            fail("Unexpected text after a number");
        double v = 0;
        auto res = std::from_chars(s_.data() + start, s_.data() + pos_, v);
        if (res.ec != std::errc() || !std::isfinite(v)) fail("Number out of range");
        NodePtr n = makeNode(Node::Type::Number);
        n->number = v;
        return n;
    }

    // A doubled quote inside the literal is one quote character: "a""b" holds a"b. printInto
    // doubles it again.
    NodePtr stringLiteral() {
        ++pos_;
        std::string out;
        for (;;) {
            if (pos_ >= s_.size()) fail("Missing closing quote");
            char c = s_[pos_++];
            if (c == '"') {
                if (pos_ < s_.size() && s_[pos_] == '"') {
                    out += '"';
                    ++pos_;
                    continue;
                }
                break;
            }
            out += c;
        }
        // The limit counts UTF-16 units, not bytes, so a character outside the Basic Multilingual
        // Plane counts as two.
        if (toUtf16(out).size() > 255)
            fail("Text values in formulas are limited to 255 characters");
        NodePtr n = makeNode(Node::Type::String);
        n->text = std::move(out);
        return n;
    }

    NodePtr errorLiteral() {
        for (const auto& e : kErrorLiterals) {
            std::size_t n = std::strlen(e.text);
            // The length check comes before substr, and the comparison ignores case: "#n/a" reads
            // as ErrorCode::NA.
            if (s_.size() - pos_ >= n && toUpper(s_.substr(pos_, n)) == e.text) {
                pos_ += n;
                NodePtr node = makeNode(Node::Type::Error);
                node->error = e.code;
                return node;
            }
        }
        fail("Unknown error value");
    }

    // Inside a quoted name, '' stands for one apostrophe. The closing quote must be followed at
    // once by '!', with no blanks between.
    std::string quotedSheet() {
        ++pos_;
        std::string name;
        for (;;) {
            if (pos_ >= s_.size()) fail("Missing closing quote of a sheet name");
            char c = s_[pos_++];
            if (c == '\'') {
                if (pos_ < s_.size() && s_[pos_] == '\'') {
                    name += '\'';
                    ++pos_;
                    continue;
                }
                break;
            }
            name += c;
        }
        if (name.empty()) fail("Empty sheet name");
        if (pos_ >= s_.size() || s_[pos_] != '!') fail("Expected \"!\" after a sheet name");
        ++pos_;
        return name;
    }

    std::string readWord() {
        std::size_t start = pos_;
        while (pos_ < s_.size() && isWordChar(s_[pos_])) ++pos_;
        return s_.substr(start, pos_ - start);
    }

    // The reference after "Sheet!".
    NodePtr sheetReference(const std::string& sheet) {
        // The sheet name is recorded as typed and is not checked against the workbook here. Only a
        // cell reference or a column range may follow the '!'.
        if (pos_ >= s_.size() || !isWordChar(s_[pos_]))
            fail("Expected a reference after the sheet name");
        NodePtr n = cellOrColumnRange(readWord());
        if (!n) fail("Expected a reference after the sheet name");
        n->hasSheet = true;
        n->sheet = sheet;
        // A bad reference keeps the sheet in its text, with the name quoted by sheetPrefix when
        // needed, so it prints back whole.
        if (n->type == Node::Type::BadRef) n->text = sheetPrefix(sheet) + "!" + n->text;
        return n;
    }

    // A cell reference word, or the column range "C:C" starting with it;
    // nullptr when the word is neither.
    NodePtr cellOrColumnRange(const std::string& w) {
        // A cell shape is tried first, so "AB1" is a cell and never a column word.
        RefEnd end;
        bool inRange = false;
        if (splitCellWord(w, end, inRange)) {
            if (!inRange) {
                NodePtr bad = makeNode(Node::Type::BadRef);
                bad->text = toUpper(w);
                return bad;
            }
            NodePtr n = makeNode(Node::Type::Ref);
            n->a = end;
            return n;
        }
        RefEnd first;
        // The ':' must come directly after the first word. "A : B" therefore is not a column range
        // and ends in "Unknown name". When the second word is not a column, pos_ rewinds to the
        // ':' and nullptr is returned.
        if (splitColumnWord(w, first) && pos_ < s_.size() && s_[pos_] == ':') {
            std::size_t save = pos_++;
            std::string w2 = readWord();
            RefEnd second;
            if (splitColumnWord(w2, second)) {
                NodePtr n = makeNode(Node::Type::Area);
                if (first.col > second.col) std::swap(first, second);
                first.row = 0;
                // Spanning every row with both row ends absolute is exactly the shape printInto
                // prints back as "C:D". A typed "$A$1:$A$<last row>" meets the same test and also
                // prints in column form.
                second.row = kMaxRows - 1;
                first.rowAbs = second.rowAbs = true;
                n->a = first;
                n->b = second;
                return n;
            }
            pos_ = save;
        }
        return nullptr;
    }

    // The order of checks matters. A '(' after optional blanks makes a function call, so "SUM (1)"
    // is accepted and "A1(" fails as an unknown function. A '!' directly after the word is tested
    // before TRUE/FALSE, so "TRUE!A1" reads as a sheet reference. Only then come booleans and
    // references.
    NodePtr word() {
        std::string w = readWord();
        std::string up = toUpper(w);
        if (peek('(')) {
            int f = findFunction(up);
            if (f < 0) fail("Unknown function \"" + w + "\"");
            ++pos_;
            return functionCall(f);
        }
        if (pos_ < s_.size() && s_[pos_] == '!') {
            ++pos_;
            if (w.find('$') != std::string::npos) fail("Invalid sheet name");
            return sheetReference(w);
        }
        if (up == "TRUE" || up == "FALSE") {
            NodePtr n = makeNode(Node::Type::Bool);
            // A boolean keeps its truth in the number field as 1 or 0.
            n->number = up == "TRUE" ? 1 : 0;
            return n;
        }
        if (NodePtr n = cellOrColumnRange(w)) return n;
        fail("Unknown name \"" + w + "\"");
    }

    // An empty slot between separators becomes a Missing node: "SUM(1,)" has two arguments and
    // "SUM(,)" has two Missing ones. "F()" has none. The count is checked against the table only
    // after all arguments are read, so "ROUND(1)" fails with "ROUND does not take 1 arguments".
    NodePtr functionCall(int f) {
        DepthGuard g(depth_);
        const FunctionInfo& info = functionTable()[f];
        NodePtr n = makeNode(Node::Type::Func);
        n->function = f;
        if (!accept(")")) {
            for (;;) {
                skipBlanks();
                if (peek(',') || peek(')')) {
                    n->kids.push_back(makeNode(Node::Type::Missing));
                } else {
                    n->kids.push_back(comparison());
                }
                if (accept(",")) continue;
                if (accept(")")) break;
                fail("Expected \",\" or \")\"");
            }
        }
        int count = static_cast<int>(n->kids.size());
        if (count < info.minArgs || count > info.maxArgs)
            fail(std::string(info.name) + " does not take " + std::to_string(count) + " arguments");
        setHeight(*n);
        return n;
    }
};

// Binding strength of a node when printed; higher binds tighter.
int precedence(const Node& n) {
    // The values follow the parser's levels, with unary minus (6) above '^' (5), which matches how
    // "-2^2" parses. Leaves, Paren and Func get 9 and are never wrapped.
    if (n.type == Node::Type::Binary) {
        switch (n.op) {
            case Op::Lt:
            case Op::Le:
            case Op::Eq:
            case Op::Ge:
            case Op::Gt:
            case Op::Ne:
                return 1;
            case Op::Concat:
                return 2;
            case Op::Add:
            case Op::Sub:
                return 3;
            case Op::Mul:
            case Op::Div:
                return 4;
            case Op::Pow:
                return 5;
            case Op::Range:
                return 8;
            default:
                return 9;
        }
    }
    if (n.type == Node::Type::Unary) return n.op == Op::Percent ? 7 : 6;
    return 9;
}

const char* opText(Op op) {
    switch (op) {
        case Op::Add:
            return "+";
        case Op::Sub:
            return "-";
        case Op::Mul:
            return "*";
        case Op::Div:
            return "/";
        case Op::Pow:
            return "^";
        case Op::Concat:
            return "&";
        case Op::Lt:
            return "<";
        case Op::Le:
            return "<=";
        case Op::Eq:
            return "=";
        case Op::Ge:
            return ">=";
        case Op::Gt:
            return ">";
        case Op::Ne:
            return "<>";
        case Op::Range:
            return ":";
        case Op::Neg:
            return "-";
        case Op::Plus:
            return "+";
        case Op::Percent:
            return "%";
    }
    return "?";
}

std::string refEndText(const RefEnd& e) {
    std::string s;
    if (e.colAbs) s += '$';
    s += columnLetters(e.col);
    if (e.rowAbs) s += '$';
    s += std::to_string(e.row + 1);
    return s;
}

void printInto(const Node& n, std::string& out);

void printChild(const Node& k, int minPrecedence, std::string& out) {
    // A child is wrapped in parentheses only when it binds more loosely than its position
    // requires.
    if (precedence(k) < minPrecedence) {
        out += '(';
        printInto(k, out);
        out += ')';
    } else {
        printInto(k, out);
    }
}

void printInto(const Node& n, std::string& out) {
    switch (n.type) {
        case Node::Type::Number:
            out += numberText(n.number);
            break;
        case Node::Type::String:
            out += '"';
            for (char c : n.text) {
                if (c == '"') out += '"';
                out += c;
            }
            out += '"';
            break;
        case Node::Type::Bool:
            out += n.number != 0 ? "TRUE" : "FALSE";
            break;
        case Node::Type::Error:
            out += errorText(n.error);
            break;
        case Node::Type::Missing:
            break;
        case Node::Type::Ref:
        case Node::Type::Area: {
            if (n.hasSheet) {
                out += sheetPrefix(n.sheet);
                out += '!';
            }
            bool wholeColumns = n.type == Node::Type::Area && n.a.row == 0 &&
                                n.b.row == kMaxRows - 1 && n.a.rowAbs && n.b.rowAbs;
            if (wholeColumns) {
                if (n.a.colAbs) out += '$';
                out += columnLetters(n.a.col);
                out += ':';
                if (n.b.colAbs) out += '$';
                out += columnLetters(n.b.col);
                break;
            }
            out += refEndText(n.a);
            if (n.type == Node::Type::Area) {
                out += ':';
                out += refEndText(n.b);
            }
            break;
        }
        case Node::Type::BadRef:
            out += n.text;
            break;
        case Node::Type::Unary:
            if (n.op == Op::Percent) {
                // The operand of '%' needs precedence 7, so Percent(Neg(5)) prints as "(-5)%". The
                // operand of a sign needs 6, so Neg(Add(1,2)) prints as "-(1+2)".
                printChild(*n.kids[0], 7, out);
                out += '%';
            } else {
                out += opText(n.op);
                printChild(*n.kids[0], 6, out);
            }
            break;
        case Node::Type::Binary: {
            int p = precedence(n);
            printChild(*n.kids[0], p, out);
            out += opText(n.op);
            // The right child needs a precedence one higher than its parent, so left-grouped
            // chains print bare while right nesting keeps its parentheses. Sub(Sub(1,2),3) prints
            // as "1-2-3", but Sub(1,Sub(2,3)) prints as "1-(2-3)".
            printChild(*n.kids[1], p + 1, out);
            break;
        }
        case Node::Type::Paren:
            // Paren nodes print their own parentheses, so the user's parentheses survive. Because
            // a Paren has precedence 9, printChild never adds a second pair.
            out += '(';
            printInto(*n.kids[0], out);
            out += ')';
            break;
        case Node::Type::Func:
            out += functionTable()[n.function].name;
            out += '(';
            for (std::size_t i = 0; i < n.kids.size(); ++i) {
                if (i) out += ',';
                // Missing arguments print as nothing, so "SUM(1,)" prints back as typed. Arguments
                // are joined by commas without blanks.
                printInto(*n.kids[i], out);
            }
            out += ')';
            break;
    }
}

}  // namespace

NodePtr parse(const std::string& text) { return Parser(text).parseAll(); }

std::string print(const Node& node) {
    std::string out;
    printInto(node, out);
    return out;
}

std::string numberText(double value) {
    // Whole numbers below 1e15 print through %.0f with no point or exponent. The "-0" that -0.0
    // produces becomes "0". Other values take the shortest round-trip form from std::to_chars,
    // with the exponent upper-cased: 0.5 gives "0.5", and 1e15 gives "1E+15".
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return std::string(buf) == "-0" ? "0" : buf;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, res.ptr);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

std::vector<std::uint16_t> toUtf16(const std::string& s) {
    std::vector<std::uint16_t> units;
    // For valid UTF-8 the byte count is an upper bound, because no character needs more UTF-16
    // units than UTF-8 bytes.
    units.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Sequence seq = decodeUtf8(s, i);
        // A malformed byte stands for its Latin-1 character in formula text.
        const char32_t cp = seq.valid ? seq.codePoint : static_cast<unsigned char>(s[i]);
        char16_t pair[2];
        units.insert(units.end(), pair, pair + encodeUtf16(cp, pair));
        i += seq.length;
    }
    return units;
}

// The comparison is byte by byte and ignores case only for ASCII letters, so names that differ in
// the case of a non-ASCII letter do not match.
bool sameSheetName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

std::string sheetPrefix(const std::string& sheet) {
    // A name stays unquoted only if it starts with a letter or '_' and holds only letters, digits,
    // '_' and '.'. Any byte of 0x80 or above forces quotes.
    bool plain = !sheet.empty() && (isLetter(sheet[0]) || sheet[0] == '_');
    for (char c : sheet)
        if (!(isLetter(c) || isDigit(c) || c == '_' || c == '.')) plain = false;
    if (plain) {
        RefEnd e;
        bool inRange = false;
        std::string up = toUpper(sheet);
        // A cell-shaped name is quoted even when it lies off the sheet, since splitCellWord
        // returns true for shape alone. So are TRUE and FALSE, and names such as "R2", "C3", "RC"
        // or "R1C1".
        if (splitCellWord(sheet, e, inRange) || up == "TRUE" || up == "FALSE") plain = false;
        // R1C1-shaped names would be read as references by other programs.
        if (!up.empty() && (up[0] == 'R' || up[0] == 'C') && up.size() > 1 &&
            std::all_of(up.begin() + 1, up.end(),
                        [](char c) { return isDigit(c) || c == 'R' || c == 'C'; }))
            plain = false;
    }
    if (plain) return sheet;
    std::string out = "'";
    for (char c : sheet) {
        // Apostrophes are doubled inside the quotes: a name "Bob's" becomes 'Bob''s'.
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

}  // namespace kelvaron::spreadsheet::formula::detail

namespace kelvaron::spreadsheet::formula {

// Only syntax is checked: sheet names are not looked up and values are not evaluated. Only Error
// is caught; other exceptions propagate.
bool isValid(const std::string& text) {
    try {
        detail::parse(text);
        return true;
    } catch (const Error&) {
        return false;
    }
}

std::optional<std::string> normalized(const std::string& text) {
    try {
        // Parsing and then printing gives the canonical text: upper-case function names, no
        // blanks, and minimal added parentheses. For example, " sum( 1 , 2 ) " becomes "SUM(1,2)".
        return detail::print(*detail::parse(text));
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace kelvaron::spreadsheet::formula
