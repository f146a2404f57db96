#include "workbook/fill_template.h"

#include <string>
#include <vector>

#include "spreadsheet/editing.h"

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

}  // namespace

void fillTemplate(spreadsheet::Workbook& workbook, spreadsheet::Sheet& sheet,
                  const roster::Roster& roster, const spreadsheet::InputLocale& locale) {
    auto type = [&](CellRef at, const QString& text) {
        spreadsheet::typeIntoCell(workbook, sheet, at, text.toStdString(), locale);
    };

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
            type({row, kFirstFieldColumn + field}, player.field(field).value_or(QString()));
    }
}

}  // namespace kelvaron::workbook
