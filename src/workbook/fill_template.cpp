#include "workbook/fill_template.h"

#include <string>
#include <vector>

#include "spreadsheet/editing.h"
#include "spreadsheet/row_insertion.h"

namespace kelvaron::workbook {

namespace {

using roster::RosterBox;
using spreadsheet::CellRef;

// The box cells, in the order they are written.
struct BoxCell {
    CellRef cell;
    RosterBox box;
};
constexpr BoxCell kBoxCells[] = {
    {{2, 3}, RosterBox::Team},         {{3, 3}, RosterBox::Season},
    {{4, 3}, RosterBox::Organization}, {{7, 1}, RosterBox::CoachName},
    {{7, 4}, RosterBox::CoachPhone},   {{7, 5}, RosterBox::CoachEmail},
};

// Column B holds the player's number, C to G the five fields.
constexpr int kNumberColumn = 1;
constexpr int kFirstFieldColumn = 2;

// What a player's field prints as. The Birthdate "0" that Insert Below
// Selected Row gives a new row stands for no date and prints empty.
QString printedField(const roster::Player& player, int field) {
    const QString value = player.field(field).value_or(QString());
    return field == 1 && value == QStringLiteral("0") ? QString() : value;
}

}  // namespace

int playerRowsNeeded(const roster::Roster& roster) {
    int rows = 0;
    for (int k = 0; k < static_cast<int>(roster.players.size()); ++k)
        if (!roster.players[static_cast<std::size_t>(k)].name.value_or(QString()).isEmpty())
            rows = k + 1;
    return rows;
}

void growPlayerTable(spreadsheet::Workbook& workbook, spreadsheet::Sheet& sheet, int playerRows) {
    const int added = playerRows - kTemplatePlayerRows;
    if (added <= 0) return;
    int sheetIndex = 0;
    while (sheetIndex < static_cast<int>(workbook.sheets().size()) &&
           &workbook.sheets()[static_cast<std::size_t>(sheetIndex)] != &sheet)
        ++sheetIndex;
    spreadsheet::insertRowsAfter(workbook, sheetIndex, kLastTemplatePlayerRow, added);

    // White and cream go on alternating: a new row looks like the last
    // template row of its parity.
    for (int row = kLastTemplatePlayerRow + 1; row <= kLastTemplatePlayerRow + added; ++row)
        spreadsheet::copyRowFormat(
            sheet, kLastTemplatePlayerRow - (row - kLastTemplatePlayerRow) % 2, row);

    // The count covers every player row. (A range ending just above inserted
    // rows does not grow by itself.)
    const int lastPlayerRow = kLastTemplatePlayerRow + added;
    spreadsheet::Cell* count = sheet.find(kTemplateCountCell.row + added, kTemplateCountCell.col);
    if (count == nullptr || !count->isFormula())
        throw spreadsheet::Error(
            "The template has no player count in " +
            spreadsheet::cellAddress({kTemplateCountCell.row + added, kTemplateCountCell.col}));
    count->formula = "COUNTA(" +
                     spreadsheet::rangeAddress(
                         {kFirstPlayerRow, kFirstFieldColumn, lastPlayerRow, kFirstFieldColumn}) +
                     ")";

    // Printed one page wide and as many tall as needed, the title and the
    // headings on every page.
    spreadsheet::PageSetup& page = sheet.pageSetup;
    page.fitToPage = true;
    page.fitWidth = 1;
    page.fitHeight = 0;
    std::string quoted = "'";
    for (char ch : sheet.name()) {
        quoted.push_back(ch);
        if (ch == '\'') quoted.push_back('\'');
    }
    quoted += "'!";
    spreadsheet::DefinedName titles;
    titles.name = "Print_Titles";
    titles.builtin = spreadsheet::kBuiltinPrintTitles;
    titles.sheetIndex = sheetIndex;
    titles.formula = quoted + "$A$" + std::to_string(kFirstTitleRow + 1) + ":$IV$" +
                     std::to_string(kLastTitleRow + 1);
    std::erase_if(workbook.names, [&](const spreadsheet::DefinedName& n) {
        return n.builtin == spreadsheet::kBuiltinPrintTitles && n.sheetIndex == sheetIndex;
    });
    workbook.names.push_back(titles);
}

void fillTemplate(spreadsheet::Workbook& workbook, spreadsheet::Sheet& sheet,
                  const roster::Roster& roster, const spreadsheet::InputLocale& locale) {
    auto type = [&](CellRef at, const QString& text) {
        spreadsheet::typeIntoCell(workbook, sheet, at, text.toStdString(), locale);
    };

    growPlayerTable(workbook, sheet, playerRowsNeeded(roster));

    // The template opens with I11 selected, outside the print area; it turns white.
    for (const spreadsheet::Range& range : std::vector(sheet.selection))
        spreadsheet::setFillColor(workbook, sheet, range, 2);

    for (const BoxCell& box : kBoxCells) type(box.cell, roster::boxText(roster, box.box));

    spreadsheet::setProtection(workbook, sheet, spreadsheet::kWholeSheet, /*locked=*/false,
                               /*hidden=*/false);

    int k = 0;
    for (const roster::Player& player : roster.players) {
        ++k;
        const QString name = player.name.value_or(QString());
        if (name.isEmpty()) continue;
        const int row = kFirstPlayerRow + k - 1;
        type({row, kNumberColumn}, QString::number(k));
        for (int field = 0; field < roster::Player::kFieldCount; ++field)
            type({row, kFirstFieldColumn + field}, printedField(player, field));
    }
}

}  // namespace kelvaron::workbook
