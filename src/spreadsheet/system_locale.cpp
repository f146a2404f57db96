/*
 * Derives the typed-input rules of a Qt locale: its decimal and group separators, and the order,
 * separator and number format of its short date. Each rule starts at the en-US default of
 * InputLocale. A rule is replaced only when the locale gives a usable value, so an unusable part
 * keeps that default.
 */
#include "spreadsheet/system_locale.h"

#include <QLocale>
#include <string>

namespace kelvaron::spreadsheet {

InputLocale inputLocaleFor(const QLocale& locale) {
    InputLocale input;
    if (locale.language() == QLocale::C) return input;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (decimal.size() == 1 && decimal[0].unicode() < 0x80)
        input.decimalSeparator = decimal[0].toLatin1();
    // A group separator outside ASCII (a narrow no-break space) is typed as a
    // plain space.
    input.thousandsSeparator =
        group.size() == 1 && group[0].unicode() < 0x80 ? group[0].toLatin1() : ' ';
    // Equal separators would make every separator read as a decimal point, so one is changed: a
    // decimal ',' with a group ',' gives a group ' '.
    if (input.thousandsSeparator == input.decimalSeparator)
        input.thousandsSeparator = input.decimalSeparator == ',' ? ' ' : ',';
    // The short date's order and separator, from a pattern such as "M/d/yy".
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    std::string order;
    char separator = 0;
    for (const QChar ch : pattern) {
        const char c = ch.unicode() < 0x80 ? ch.toLatin1() : '?';
        const char part = c == 'd' ? 'D' : c == 'M' ? 'M' : c == 'y' ? 'Y' : 0;
        if (part != 0) {
            if (order.find(part) == std::string::npos) order += part;
        } else if (separator == 0 && !order.empty() && c != '?' && c != '\'') {
            separator = c;
        }
    }
    if ((order == "MDY" || order == "DMY" || order == "YMD") && separator != 0 &&
        separator != ' ') {
        input.dateOrder = order;
        input.dateSeparator = separator;
        std::string format;
        for (char part : order) {
            // Separators other than / and - are escaped with a backslash in the number format. For
            // example "dd.MM.yyyy" gives order DMY, separator '.' and the format d\.m\.yyyy.
            if (!format.empty())
                format += separator == '/' || separator == '-' ? std::string(1, separator)
                                                               : "\\" + std::string(1, separator);
            format += part == 'D' ? "d" : part == 'M' ? "m" : "yyyy";
        }
        input.shortDateFormat = format;
    }
    return input;
}

InputLocale systemInputLocale() { return inputLocaleFor(QLocale::system()); }

}  // namespace kelvaron::spreadsheet
