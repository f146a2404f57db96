#pragma once
// Internal to the formula code: the functions the engine knows, with what the
// parser, the evaluator and the token compiler need to know of each.

#include <string>
#include <vector>

namespace kelvaron::spreadsheet::formula::detail {

struct FunctionInfo {
    const char* name;
    int biffIndex;  // the function's number in the file's tokens
    int minArgs;
    int maxArgs;
    bool fixed;  // written as ptgFunc (fixed argument count) rather than ptgFuncVar
    bool volatileFn;
    // Operand class of the arguments: 'R' reference, 'V' value. The last one
    // repeats for further arguments.
    const char* argClasses;
};

// Every function the engine knows; a parsed function call holds its index here.
const std::vector<FunctionInfo>& functionTable();
// Index into functionTable() by upper-case name or by the file's number; -1 when unknown.
int findFunction(const std::string& upperName);
int findFunctionByBiff(int biffIndex);

}  // namespace kelvaron::spreadsheet::formula::detail
