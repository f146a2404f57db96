// Formulas as BIFF8 tokens: compile (text to rgce) and decompile (rgce to text).

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "spreadsheet/formula.h"
#include "spreadsheet/formula_ast.h"
#include "spreadsheet/formula_functions.h"
#include "spreadsheet/unicode.h"

namespace kelvaron::spreadsheet::formula {

using detail::Node;
using detail::NodePtr;
using detail::Op;

namespace {

// Token ids (the reference-class form for classed tokens).
enum : std::uint8_t {
    ptgAdd = 0x03,
    ptgSub,
    ptgMul,
    ptgDiv,
    ptgPower,
    ptgConcat,
    ptgLT,
    ptgLE,
    ptgEQ,
    ptgGE,
    ptgGT,
    ptgNE,
    ptgIsect,
    ptgUnion,
    ptgRange,
    ptgUplus,
    ptgUminus,
    ptgPercent,
    ptgParen,
    ptgMissArg,
    ptgStr,
    ptgAttr = 0x19,
    ptgErr = 0x1C,
    ptgBool,
    ptgInt,
    ptgNum,
    ptgFunc = 0x21,
    ptgFuncVar,
    ptgName,
    ptgRef,
    ptgArea,
    ptgRefErr = 0x2A,
    ptgAreaErr,
    ptgRef3d = 0x3A,
    ptgArea3d,
    ptgRefErr3d,
    ptgAreaErr3d
};
enum : std::uint8_t {
    attrVolatile = 0x01,
    attrIf = 0x02,
    attrChoose = 0x04,
    attrSkip = 0x08,
    attrSum = 0x10
};

// Operand classes: the offsets added to a reference-class token id.
constexpr std::uint8_t kClassRef = 0x00, kClassValue = 0x20;

// Builds tokens in postfix order into out_: each operand comes before the operator or function
// that uses it. run moves the buffer out, so the result holds only the tokens of that one call.
class Compiler {
  public:
    // Only a reference to the names is kept, so the vector must outlive the Compiler; in compile()
    // it does, because the Compiler is a temporary inside that full expression.
    Compiler(const std::vector<std::string>& sheetNames) : sheets_(sheetNames) {}

    // When any function anywhere in the tree is volatile, the volatile attribute goes ahead of
    // every other token. The root itself is always emitted in value class.
    std::vector<std::uint8_t> run(const Node& root) {
        if (usesVolatile(root)) out_.insert(out_.end(), {ptgAttr, attrVolatile, 0, 0});
        emit(root, kClassValue);
        return std::move(out_);
    }

  private:
    const std::vector<std::string>& sheets_;
    std::vector<std::uint8_t> out_;

    // Recurses once per level of the tree, so its depth follows the tree height that the parser
    // bounds.
    static bool usesVolatile(const Node& n) {
        if (n.type == Node::Type::Func && detail::functionTable()[n.function].volatileFn)
            return true;
        for (const auto& k : n.kids)
            if (usesVolatile(*k)) return true;
        return false;
    }

    void u8(std::uint8_t b) { out_.push_back(b); }
    // Low byte first: 0x1234 is written as 0x34 then 0x12.
    void u16(unsigned v) {
        out_.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out_.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    // Overwrites the two zero bytes of a placeholder attribute written earlier, once the jump
    // distance is known.
    void patch16(std::size_t at, unsigned v) {
        out_[at] = static_cast<std::uint8_t>(v & 0xFF);
        out_[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }
    // The column sits in the low bits; bit 14 is set when the column is relative and bit 15 when
    // the row is. A relative C5 (col 2) gives 0xC002, and $C$5 gives 0x0002.
    static unsigned colWord(const detail::RefEnd& e) {
        return static_cast<unsigned>(e.col) | (e.colAbs ? 0 : 0x4000u) | (e.rowAbs ? 0 : 0x8000u);
    }

    // Linear scan with case-insensitive names, so the first match wins. The result is -1 when no
    // sheet has that name.
    int sheetIndex(const std::string& name) const {
        for (std::size_t i = 0; i < sheets_.size(); ++i)
            if (detail::sameSheetName(sheets_[i], name)) return static_cast<int>(i);
        return -1;
    }

    // The error token keeps the size of the token it replaces: 4 zero bytes (row and column word)
    // for a cell and 8 for an area, both without a sheet index.
    void refError(bool area, std::uint8_t cls) {
        u8(static_cast<std::uint8_t>((area ? ptgAreaErr : ptgRefErr) + cls));
        for (int i = 0; i < (area ? 8 : 4); ++i) u8(0);
    }

    // Picks one of three forms. With no sheet name it writes a 2D token. With a known sheet it
    // writes a 3D token that carries the sheet's position as its index. With an unknown sheet it
    // writes an error token. The class is added to the id, so a value-class ptgRef is 0x24 + 0x20
    // = 0x44.
    void emitReference(const Node& n, std::uint8_t cls) {
        bool area = n.type == Node::Type::Area;
        int xti = -1;
        if (n.hasSheet) {
            xti = sheetIndex(n.sheet);
            if (xti < 0) return refError(area, cls);
        }
        if (xti >= 0) {
            u8(static_cast<std::uint8_t>((area ? ptgArea3d : ptgRef3d) + cls));
            u16(static_cast<unsigned>(xti));
        } else {
            u8(static_cast<std::uint8_t>((area ? ptgArea : ptgRef) + cls));
        }
        // An area stores both rows first and then both columns, 8 bytes after the id (plus 2 for
        // the sheet index in the 3D form).
        if (area) {
            u16(static_cast<unsigned>(n.a.row));
            u16(static_cast<unsigned>(n.b.row));
            u16(colWord(n.a));
            u16(colWord(n.b));
        } else {
            u16(static_cast<unsigned>(n.a.row));
            u16(colWord(n.a));
        }
    }

    // Layout: the id, a one-byte unit count, a flags byte (1 when the units are 16-bit), then the
    // units themselves.
    void emitString(const std::string& s) {
        // Stored 8-bit when every UTF-16 unit fits in one byte.
        std::vector<std::uint16_t> units = detail::toUtf16(s);
        // The count is a single byte. It counts UTF-16 units, so a character outside the BMP uses
        // two of the 255.
        if (units.size() > 255)
            throw Error("Text values in formulas are limited to 255 characters");
        bool wide = false;
        // A single unit above 0xFF makes the whole string 16-bit. "é" (0xE9) stays 8-bit, while
        // "€" (0x20AC) makes it wide.
        for (auto u : units) wide = wide || u > 0xFF;
        u8(ptgStr);
        u8(static_cast<std::uint8_t>(units.size()));
        u8(wide ? 1 : 0);
        for (auto u : units) {
            if (wide)
                u16(u);
            else
                u8(static_cast<std::uint8_t>(u));
        }
    }

    void emitNumber(double v) {
        // Whole numbers from 0 to 65535 take the 3-byte ptgInt. Anything else, such as -1, 2.5 or
        // 70000, takes a 9-byte ptgNum holding the double's bits, low byte first.
        if (v >= 0 && v <= 65535 && v == std::trunc(v)) {
            u8(ptgInt);
            u16(static_cast<unsigned>(v));
            return;
        }
        u8(ptgNum);
        std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

    // Maps only binary operators. Unary operators are mapped inside emit.
    static std::uint8_t binaryToken(Op op) {
        switch (op) {
            case Op::Add:
                return ptgAdd;
            case Op::Sub:
                return ptgSub;
            case Op::Mul:
                return ptgMul;
            case Op::Div:
                return ptgDiv;
            case Op::Pow:
                return ptgPower;
            case Op::Concat:
                return ptgConcat;
            case Op::Lt:
                return ptgLT;
            case Op::Le:
                return ptgLE;
            case Op::Eq:
                return ptgEQ;
            case Op::Ge:
                return ptgGE;
            case Op::Gt:
                return ptgGT;
            case Op::Ne:
                return ptgNE;
            case Op::Range:
                return ptgRange;
            default:
                return ptgAdd;
        }
    }

    // cls is the operand class that the parent wants. Only reference tokens carry it; literals and
    // operators have a fixed form.
    void emit(const Node& n, std::uint8_t cls) {
        switch (n.type) {
            case Node::Type::Number:
                return emitNumber(n.number);
            case Node::Type::String:
                return emitString(n.text);
            case Node::Type::Bool:
                u8(ptgBool);
                u8(n.number != 0 ? 1 : 0);
                return;
            case Node::Type::Error:
                u8(ptgErr);
                u8(static_cast<std::uint8_t>(n.error));
                return;
            case Node::Type::Missing:
                u8(ptgMissArg);
                return;
            case Node::Type::Ref:
            case Node::Type::Area:
                return emitReference(n, cls);
            case Node::Type::BadRef:
                return refError(n.badArea, cls);
            // The parenthesis keeps the class of its child, so a bracketed reference under a range
            // operator stays in reference class.
            case Node::Type::Paren:
                emit(*n.kids[0], cls);
                u8(ptgParen);
                return;
            case Node::Type::Unary:
                // Unary operators always take values, whatever class the parent asked for.
                emit(*n.kids[0], kClassValue);
                u8(n.op == Op::Neg ? ptgUminus : n.op == Op::Plus ? ptgUplus : ptgPercent);
                return;
            case Node::Type::Binary:
                // Both ends of a range must stay references, while every other binary operator
                // wants values.
                if (n.op == Op::Range) {
                    emit(*n.kids[0], kClassRef);
                    emit(*n.kids[1], kClassRef);
                } else {
                    emit(*n.kids[0], kClassValue);
                    emit(*n.kids[1], kClassValue);
                }
                u8(binaryToken(n.op));
                return;
            case Node::Type::Func:
                return emitFunction(n);
        }
    }

    // argClasses has one letter per argument, and arguments past its end reuse the last letter.
    // With "VR", argument 0 is value and arguments 1, 2 and so on are reference. 'R' means
    // reference class; any other letter means value.
    static std::uint8_t argClass(const detail::FunctionInfo& f, std::size_t i) {
        std::size_t len = std::strlen(f.argClasses);
        char c = f.argClasses[std::min(i, len - 1)];
        return c == 'R' ? kClassRef : kClassValue;
    }

    void emitFunction(const Node& n) {
        const detail::FunctionInfo& f = detail::functionTable()[n.function];
        std::size_t argc = n.kids.size();
        // IF needs jump attributes placed between its arguments, so it is handled entirely by
        // emitIf.
        if (std::string(f.name) == "IF") return emitIf(n, f);
        for (std::size_t i = 0; i < argc; ++i) emit(*n.kids[i], argClass(f, i));
        if (f.biffIndex == 4 && argc == 1) {
            // A one-argument SUM is written as the attribute token.
            out_.insert(out_.end(), {ptgAttr, attrSum, 0, 0});
            return;
        }
        // A fixed-arity function stores only its index, since a reader gets the count from the
        // table. A variable one also stores the argument count in one byte ahead of the index.
        if (f.fixed) {
            u8(static_cast<std::uint8_t>(ptgFunc + kClassValue));
            u16(static_cast<unsigned>(f.biffIndex));
        } else {
            u8(static_cast<std::uint8_t>(ptgFuncVar + kClassValue));
            u8(static_cast<std::uint8_t>(argc));
            u16(static_cast<unsigned>(f.biffIndex));
        }
    }

    // IF(c, a, b): c tAttrIf a tAttrSkip b tAttrSkip ptgFuncVar. tAttrIf jumps to
    // the false branch (or to the function token without one); each tAttrSkip
    // jumps past the function token, its offset one less than the distance.
    void emitIf(const Node& n, const detail::FunctionInfo& f) {
        emit(*n.kids[0], argClass(f, 0));
        std::size_t ifAt = out_.size();
        out_.insert(out_.end(), {ptgAttr, attrIf, 0, 0});
        emit(*n.kids[1], argClass(f, 1));
        std::vector<std::size_t> skips;
        skips.push_back(out_.size());
        out_.insert(out_.end(), {ptgAttr, attrSkip, 0, 0});
        // The tAttrIf offset counts bytes from the end of that attribute to the first token after
        // the first skip. With a true branch that is a 3-byte ptgInt, it is 3 + 4 = 7.
        patch16(ifAt + 2, static_cast<unsigned>(out_.size() - (ifAt + 4)));
        if (n.kids.size() > 2) {
            emit(*n.kids[2], argClass(f, 2));
            skips.push_back(out_.size());
            out_.insert(out_.end(), {ptgAttr, attrSkip, 0, 0});
        }
        u8(static_cast<std::uint8_t>(ptgFuncVar + kClassValue));
        // The count byte is the number of IF arguments as written, 2 or 3.
        u8(static_cast<std::uint8_t>(n.kids.size()));
        u16(static_cast<unsigned>(f.biffIndex));
        for (std::size_t at : skips)
            patch16(at + 2, static_cast<unsigned>(out_.size() - (at + 4) - 1));
    }
};

// Reads tokens in stream order over a stack of subtrees. Operand tokens push a leaf, operator and
// function tokens pop their operands and push the combined node, and attribute tokens only move
// the position (one of them becomes SUM). A stream that makes sense leaves exactly one tree.
class Decompiler {
  public:
    Decompiler(std::span<const std::uint8_t> rgce, const std::vector<std::string>& sheets)
        : b_(rgce), sheets_(sheets) {}

    std::string run() {
        while (pos_ < b_.size()) token();
        // Rejects both an empty stream (no tree) and operands left over with nothing to join them.
        if (stack_.size() != 1) throw Error("Malformed formula tokens: unbalanced expression");
        std::string text = detail::print(*stack_.back());
        // Tokens can be put together in ways no formula text has (an operator
        // on a missing argument): refuse what would not read back.
        try {
            // The parsed tree is thrown away; all that matters is whether the printed text parses
            // again.
            detail::parse(text);
        } catch (const Error& e) {
            throw Error(std::string("Malformed formula tokens: ") + e.what());
        }
        return text;
    }

  private:
    std::span<const std::uint8_t> b_;
    const std::vector<std::string>& sheets_;
    std::size_t pos_ = 0;
    std::vector<NodePtr> stack_;

    // Every advance of pos_ is checked here first, so pos_ never passes b_.size() and the
    // subtraction cannot wrap.
    void need(std::size_t n) const {
        if (b_.size() - pos_ < n) throw Error("Malformed formula tokens: truncated");
    }
    std::uint8_t u8() {
        need(1);
        return b_[pos_++];
    }
    unsigned u16() {
        need(2);
        unsigned v = b_[pos_] | (static_cast<unsigned>(b_[pos_ + 1]) << 8);
        pos_ += 2;
        return v;
    }
    NodePtr pop() {
        if (stack_.empty()) throw Error("Malformed formula tokens: missing operand");
        NodePtr n = std::move(stack_.back());
        stack_.pop_back();
        return n;
    }
    // Height is worked out from the kids as each node is pushed, so a stream nested too deeply is
    // refused before the recursive printer or parser walks it. A binary node over two leaves gets
    // height 2.
    void push(NodePtr n) {
        int h = 0;
        for (const auto& k : n->kids) h = std::max(h, k->height);
        n->height = h + 1;
        if (n->height > detail::kMaxDepth) throw Error("The formula is nested too deeply");
        stack_.push_back(std::move(n));
    }
    static NodePtr node(Node::Type t) {
        auto n = std::make_unique<Node>();
        n->type = t;
        return n;
    }
    // Pops from the back into the last slot first, so kids[0] is the operand pushed earliest: A B
    // ptgSub gives A-B.
    NodePtr withKids(Node::Type t, std::size_t count) {
        if (stack_.size() < count) throw Error("Malformed formula tokens: missing operand");
        NodePtr n = node(t);
        n->kids.resize(count);
        for (std::size_t i = count; i-- > 0;) n->kids[i] = pop();
        return n;
    }
    // Decides what may stand at either end of a range: a cell, an area, another range, or one of
    // these in parentheses. A Paren node always has one kid here, because it is built with
    // withKids(Paren, 1).
    static bool isReference(const Node& n) {
        return n.type == Node::Type::Ref || n.type == Node::Type::Area ||
               (n.type == Node::Type::Binary && n.op == Op::Range) ||
               (n.type == Node::Type::Paren && isReference(*n.kids[0]));
    }
    NodePtr error(ErrorCode e) {
        NodePtr n = node(Node::Type::Error);
        n->error = e;
        return n;
    }
    // The inverse of the compiler's column word: a clear bit means absolute, and the column is the
    // low 14 bits.
    detail::RefEnd refEnd(unsigned row, unsigned colWord) {
        detail::RefEnd e;
        e.row = static_cast<int>(row);
        e.col = static_cast<int>(colWord & 0x3FFF);
        e.colAbs = !(colWord & 0x4000);
        e.rowAbs = !(colWord & 0x8000);
        return e;
    }
    // The sheet index is a direct position in the name list. An index past its end is refused
    // outright rather than read as #REF!.
    std::string sheetName(unsigned xti) const {
        if (xti >= sheets_.size())
            throw Error("Formula refers to sheet " + std::to_string(xti) +
                        " which is not in the workbook");
        return sheets_[xti];
    }
    // For a fixed function the count comes from the table's minArgs. For a variable one, the count
    // read from the stream must lie between minArgs and maxArgs.
    void functionNode(int biffIndex, std::size_t argc, bool fixed) {
        int f = detail::findFunctionByBiff(biffIndex);
        if (f < 0)
            throw Error("Unsupported function number " + std::to_string(biffIndex) +
                        " in a formula");
        const detail::FunctionInfo& info = detail::functionTable()[f];
        if (fixed) argc = static_cast<std::size_t>(info.minArgs);
        if (static_cast<int>(argc) < info.minArgs || static_cast<int>(argc) > info.maxArgs)
            throw Error(std::string("Malformed formula tokens: wrong argument count for ") +
                        info.name);
        NodePtr n = withKids(Node::Type::Func, argc);
        n->function = f;
        push(std::move(n));
    }

    void token() {
        std::uint8_t t = u8();
        // Classed tokens (0x20 and up) repeat every 0x20, one copy per class, and base folds them
        // back to the reference-class id. 0x44 gives (0x04 | 0x20) = 0x24, ptgRef; 0x5B gives
        // 0x3B, ptgArea3d.
        std::uint8_t base = t >= 0x20 ? static_cast<std::uint8_t>((t & 0x1F) | 0x20) : t;
        // ptgAdd to ptgNE run without gaps from 0x03 to 0x0E, so t - ptgAdd indexes ops.
        if (t >= ptgAdd && t <= ptgNE) {
            static constexpr Op ops[] = {Op::Add, Op::Sub, Op::Mul, Op::Div, Op::Pow, Op::Concat,
                                         Op::Lt,  Op::Le,  Op::Eq,  Op::Ge,  Op::Gt,  Op::Ne};
            NodePtr n = withKids(Node::Type::Binary, 2);
            n->op = ops[t - ptgAdd];
            return push(std::move(n));
        }
        switch (t) {
            case ptgRange: {
                NodePtr n = withKids(Node::Type::Binary, 2);
                n->op = Op::Range;
                // A range with a deleted end (#REF!) is itself #REF!.
                if (!isReference(*n->kids[0]) || !isReference(*n->kids[1]))
                    return push(error(ErrorCode::Ref));
                return push(std::move(n));
            }
            case ptgUplus:
            case ptgUminus:
            case ptgPercent: {
                NodePtr n = withKids(Node::Type::Unary, 1);
                n->op = t == ptgUplus ? Op::Plus : t == ptgUminus ? Op::Neg : Op::Percent;
                return push(std::move(n));
            }
            case ptgParen:
                return push(withKids(Node::Type::Paren, 1));
            case ptgMissArg:
                return push(node(Node::Type::Missing));
            case ptgStr: {
                // cch counts units, not bytes. The need call checks the whole payload before the
                // loop reads it.
                unsigned cch = u8();
                bool wide = u8() & 1;
                need(wide ? 2 * cch : cch);
                std::u16string units;
                for (unsigned i = 0; i < cch; ++i)
                    units.push_back(static_cast<char16_t>(wide ? u16() : u8()));
                std::string s = toUtf8(units);
                NodePtr n = node(Node::Type::String);
                n->text = std::move(s);
                return push(std::move(n));
            }
            case ptgAttr: {
                std::uint8_t kind = u8();
                unsigned data = u16();
                // The SUM attribute turns the one operand on the stack into SUM. It goes through
                // the variable-count path, so a count of 1 is checked against SUM's limits.
                if (kind & attrSum) return functionNode(4, 1, false);
                if (kind & attrChoose) {
                    // A choose attribute is followed by data + 1 two-byte offsets, which are
                    // skipped: data 2 skips 6 bytes.
                    need(2 * (static_cast<std::size_t>(data) + 1));
                    pos_ += 2 * (static_cast<std::size_t>(data) + 1);
                }
                // Volatile, if, skip, choose and space attributes carry no operand.
                return;
            }
            case ptgErr: {
                std::uint8_t code = u8();
                // Only these seven codes are accepted; any other byte throws.
                for (ErrorCode e : {ErrorCode::Null, ErrorCode::Div0, ErrorCode::Value,
                                    ErrorCode::Ref, ErrorCode::Name, ErrorCode::Num, ErrorCode::NA})
                    if (static_cast<std::uint8_t>(e) == code) return push(error(e));
                throw Error("Malformed formula tokens: unknown error code");
            }
            case ptgBool: {
                NodePtr n = node(Node::Type::Bool);
                n->number = u8() ? 1 : 0;
                return push(std::move(n));
            }
            case ptgInt: {
                NodePtr n = node(Node::Type::Number);
                // ptgInt is unsigned, so it gives 0 to 65535.
                n->number = u16();
                return push(std::move(n));
            }
            case ptgNum: {
                need(8);
                std::uint64_t bits = 0;
                for (int i = 0; i < 8; ++i)
                    bits |= static_cast<std::uint64_t>(b_[pos_ + i]) << (8 * i);
                pos_ += 8;
                double v = std::bit_cast<double>(bits);
                // Infinities and NaN are refused, because no formula text can write them.
                if (!std::isfinite(v)) throw Error("Malformed formula tokens: number out of range");
                NodePtr n = node(Node::Type::Number);
                n->number = v;
                return push(std::move(n));
            }
            default:
                break;
        }
        switch (base) {
            case ptgFunc:
                return functionNode(static_cast<int>(u16()), 0, true);
            case ptgFuncVar: {
                // The top bit of the count byte and of the index are masked off, so a count byte
                // of 0x82 reads as 2.
                std::size_t argc = u8() & 0x7F;
                return functionNode(static_cast<int>(u16() & 0x7FFF), argc, false);
            }
            case ptgRef:
            case ptgRef3d: {
                std::string sheet;
                bool has = base == ptgRef3d;
                if (has) sheet = sheetName(u16());
                unsigned row = u16(), col = u16();
                NodePtr n = node(Node::Type::Ref);
                n->a = refEnd(row, col);
                // A column at or past kMaxColumns becomes #REF! instead of throwing. The row is
                // taken as stored.
                if (n->a.col >= kMaxColumns) return push(error(ErrorCode::Ref));
                n->hasSheet = has;
                n->sheet = sheet;
                return push(std::move(n));
            }
            case ptgArea:
            case ptgArea3d: {
                std::string sheet;
                bool has = base == ptgArea3d;
                if (has) sheet = sheetName(u16());
                unsigned r1 = u16(), r2 = u16(), c1 = u16(), c2 = u16();
                NodePtr n = node(Node::Type::Area);
                n->a = refEnd(r1, c1);
                n->b = refEnd(r2, c2);
                // An area whose corners are reversed also becomes #REF!.
                if (n->a.col >= kMaxColumns || n->b.col >= kMaxColumns || n->a.row > n->b.row ||
                    n->a.col > n->b.col)
                    return push(error(ErrorCode::Ref));
                n->hasSheet = has;
                n->sheet = sheet;
                return push(std::move(n));
            }
            // The payload skipped is what refError writes (4 bytes for a cell, 8 for an area),
            // plus 2 for the sheet index in the 3D forms.
            case ptgRefErr:
                need(4);
                pos_ += 4;
                return push(error(ErrorCode::Ref));
            case ptgAreaErr:
                need(8);
                pos_ += 8;
                return push(error(ErrorCode::Ref));
            case ptgRefErr3d:
                need(6);
                pos_ += 6;
                return push(error(ErrorCode::Ref));
            case ptgAreaErr3d:
                need(10);
                pos_ += 10;
                return push(error(ErrorCode::Ref));
            default:
                break;
        }
        // "0x", two hex digits and the terminator need 5 bytes.
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", t);
        throw Error(std::string("Unsupported formula token ") + hex);
    }
};

}  // namespace

// Errors from parse and from the compiler, such as over-long text, propagate to the caller as
// Error.
std::vector<std::uint8_t> compile(const std::string& text, int, int,
                                  const std::vector<std::string>& sheetNames) {
    NodePtr tree = detail::parse(text);
    return Compiler(sheetNames).run(*tree);
}

// Throws Error for truncated, unbalanced, unsupported or unreadable token streams, and for sheet
// indexes outside sheetNames.
std::string decompile(std::span<const std::uint8_t> rgce, int, int,
                      const std::vector<std::string>& sheetNames) {
    return Decompiler(rgce, sheetNames).run();
}

}  // namespace kelvaron::spreadsheet::formula
