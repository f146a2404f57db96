// Filling the roster template through the application facade the way the
// generation does (select, type, merge for six cells a row; unlock the whole
// sheet; save), for 27, 1,000 and 10,000 player rows.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "spreadsheet/application.h"
#include "workbook/template_resource.h"

namespace {

namespace ss = kelvaron::spreadsheet;

// Selects the address first so that the value lands in the active cell of that selection; with
// merge set, that selection is then merged, as it is for each of the six player cells below.
void setCellText(ss::Application& app, const std::string& address, const std::string& value,
                 bool merge) {
    app.rangeSelect(address);
    app.setActiveCellFormulaR1C1(value);
    if (merge) app.selectionMerge();
}

void BM_FillTemplateAndSave(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string templatePath = dir.filePath("template.xlt").toStdString();
    {
        // The built-in template's bytes go to a file once, before the timed loop, because
        // workbooksOpen takes a path; every iteration opens this same file.
        QFile file(QString::fromStdString(templatePath));
        file.open(QIODevice::WriteOnly);
        const auto bytes = kelvaron::workbook::templateBytes();
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    const std::string output = dir.filePath("filled.xls").toStdString();
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A new Application each iteration, ended with quit, so every pass also pays for opening
        // the template.
        ss::Application app;
        auto document = app.workbooksOpen(templatePath);
        app.setSelectionInteriorColorIndex(2);
        setCellText(app, "D3", "Riverside Hawks", false);
        // Selecting every cell makes the unhide and unlock below apply to the whole sheet.
        app.cellsSelect();
        app.setSelectionFormulaHidden(false);
        app.setSelectionLocked(false);
        // Row numbers start at 12: for k = 1 the cells are B12 to G12, and with 10,000 rows the
        // last is row 10011.
        for (int k = 1; k <= rows; ++k) {
            const std::string r = std::to_string(11 + k);
            setCellText(app, "B" + r, std::to_string(k), true);
            setCellText(app, "C" + r, "Player " + std::to_string(k), true);
            setCellText(app, "D" + r, "5/14/2012", true);
            setCellText(app, "E" + r, "555 0100", true);
            setCellText(app, "F" + r, "player@example.com", true);
            setCellText(app, "G" + r, "Parent " + std::to_string(k), true);
        }
        document->saveAs(output, ss::kFileFormatExcel8);
        document->close();
        app.quit();
    }
    state.SetComplexityN(rows);
}
BENCHMARK(BM_FillTemplateAndSave)
    ->Arg(27)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
