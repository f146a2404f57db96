#pragma once
// Whether the formula compiler is built in: the sample and round-trip
// workbooks add their formula cells only when it is.

#include "spreadsheet/formula.h"

namespace kelvaron::test {

inline bool formulasWork() {
    try {
        spreadsheet::formula::compile("1+1", 0, 0);
        return true;
    } catch (const spreadsheet::Error&) {
        return false;
    }
}

}  // namespace kelvaron::test
