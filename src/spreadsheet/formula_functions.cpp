// The function table: names, argument counts, numbers in the file and
// operand classes of the functions the engine knows.

#include "spreadsheet/formula_functions.h"

namespace kelvaron::spreadsheet::formula::detail {

// The table is a function-local static that is built once on first call and returned by reference.
// Indices handed out by findFunction therefore stay valid for the rest of the run, and a parsed
// Func node can store an index instead of a name.
const std::vector<FunctionInfo>& functionTable() {
    // name, number in the file, min and max arguments, fixed count, volatile,
    // operand classes of the arguments.
    static const std::vector<FunctionInfo> table = {
        {"COUNT", 0, 1, 30, false, false, "R"},   {"IF", 1, 2, 3, false, false, "VRR"},
        {"SUM", 4, 1, 30, false, false, "R"},     {"AVERAGE", 5, 1, 30, false, false, "R"},
        {"MIN", 6, 1, 30, false, false, "R"},     {"MAX", 7, 1, 30, false, false, "R"},
        {"ABS", 24, 1, 1, true, false, "V"},      {"INT", 25, 1, 1, true, false, "V"},
        {"ROUND", 27, 2, 2, true, false, "V"},    {"MID", 31, 3, 3, true, false, "V"},
        {"LEN", 32, 1, 1, true, false, "V"},      {"VALUE", 33, 1, 1, true, false, "V"},
        {"AND", 36, 1, 30, false, false, "R"},    {"OR", 37, 1, 30, false, false, "R"},
        {"NOT", 38, 1, 1, true, false, "V"},      {"MOD", 39, 2, 2, true, false, "V"},
        {"NOW", 74, 0, 0, true, true, "V"},       {"LOWER", 112, 1, 1, true, false, "V"},
        {"UPPER", 113, 1, 1, true, false, "V"},   {"LEFT", 115, 1, 2, false, false, "V"},
        {"RIGHT", 116, 1, 2, false, false, "V"},  {"TRIM", 118, 1, 1, true, false, "V"},
        {"ISBLANK", 129, 1, 1, true, false, "V"}, {"COUNTA", 169, 1, 30, false, false, "R"},
        {"ROUNDUP", 212, 2, 2, true, false, "V"}, {"ROUNDDOWN", 213, 2, 2, true, false, "V"},
        {"TODAY", 221, 0, 0, true, true, "V"},    {"CONCATENATE", 336, 1, 30, false, false, "V"},
    };
    return table;
}

// The scan compares exactly and is case-sensitive against the stored upper-case names, so a caller
// must upper-case first; "sum" finds nothing. The parser upper-cases with toUpper before calling.
// With 28 entries a linear scan is enough.
int findFunction(const std::string& upperName) {
    const auto& table = functionTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (upperName == table[i].name) return static_cast<int>(i);
    return -1;
}

// This is the same linear scan, keyed by the function's number in the file. It returns the first
// entry with that number, or -1 when no entry has it.
int findFunctionByBiff(int biffIndex) {
    const auto& table = functionTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].biffIndex == biffIndex) return static_cast<int>(i);
    return -1;
}

}  // namespace kelvaron::spreadsheet::formula::detail
