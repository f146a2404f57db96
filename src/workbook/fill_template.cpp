#include "workbook/fill_template.h"

#include <optional>

#include "spreadsheet/model.h"

namespace kelvaron::workbook {

std::unique_ptr<spreadsheet::Application> mExcelApp;
std::shared_ptr<spreadsheet::WorkbookDocument> mWorkbook;

spreadsheet::Application& excelApp() {
    if (!mExcelApp) throw spreadsheet::Error("The spreadsheet application is not running");
    return *mExcelApp;
}

void SetCellText(const std::string& address, const QString& value, bool merge) {
    spreadsheet::Application& app = excelApp();
    app.rangeSelect(address);
    app.setActiveCellFormulaR1C1(value.toStdString());
    if (merge) app.selectionMerge();
}

void SetSelectionColor(const std::string& range, int colorIndex) {
    spreadsheet::Application& app = excelApp();
    if (!range.empty()) app.rangeSelect(range);
    app.setSelectionInteriorColorIndex(colorIndex);
}

namespace {

// The box cells, in the order they are written.
struct BoxCell {
    const char* address;
    int box;
};
constexpr BoxCell kBoxCells[] = {{"D3", 0}, {"D4", 1}, {"D5", 2}, {"B8", 13}, {"E8", 14}, {"F8", 15}};

// The first sheet row of the players (row 12) is table row 1 + 11.
constexpr int kPlayerRowOffset = 11;
constexpr const char* kPlayerColumns[] = {"C", "D", "E", "F", "G"};

QString fieldText(const roster::FieldValue& value) { return value ? *value : QString(); }

}  // namespace

void FillTemplate(roster::RosterWindow& mainWindow) {
    // The template opens with I11 selected; it turns white.
    SetSelectionColor("", 2);

    for (const BoxCell& cell : kBoxCells) SetCellText(cell.address, mainWindow.boxText(cell.box), false);

    roster::PlayerTable& table = mainWindow.playerTable();
    // An empty table has no current row to come back to: only the position
    // is remembered then.
    std::optional<roster::PlayerTable::Bookmark> remembered;
    if (table.hasCurrentRow()) remembered = table.bookmark();
    const int rememberedPosition = table.position();
    table.moveFirst();

    spreadsheet::Application& app = excelApp();
    app.cellsSelect();
    app.setSelectionFormulaHidden(false);
    app.setSelectionLocked(false);

    int k = 0;
    while (!table.isEOF()) {
        ++k;
        const QString name = fieldText(table.value(0));
        if (!name.isEmpty()) {
            const std::string row = std::to_string(kPlayerRowOffset + k);
            SetCellText("B" + row, QString::number(k), true);
            for (int field = 0; field < 5; ++field)
                SetCellText(kPlayerColumns[field] + row, fieldText(table.value(field)), true);
        }
        table.moveNext();
    }

    if (remembered) table.setBookmark(*remembered);
    else table.setPosition(std::min(std::max(rememberedPosition, -1), table.recordCount()));
}

}  // namespace kelvaron::workbook
