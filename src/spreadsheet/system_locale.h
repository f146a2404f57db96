#pragma once
// How typed input reads numbers and dates on this system.

#include "spreadsheet/typed_input.h"

class QLocale;

namespace kelvaron::spreadsheet {

// The input rules of `locale`: its decimal and group separators and the
// order and separator of its short date. The C locale reads as US English.
InputLocale inputLocaleFor(const QLocale& locale);

// The input rules of the system's locale.
InputLocale systemInputLocale();

}  // namespace kelvaron::spreadsheet
