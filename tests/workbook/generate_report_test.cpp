/*
 * Tests report generation through fake window, interaction, clipboard and preview objects, and the
 * session helpers it relies on. The fixture points TEMP at a fresh temporary folder and installs a
 * process lister that finds nothing. TearDown restores both, so each test starts with an empty
 * folder and no running spreadsheet. Each generation test fills a fake roster window and calls
 * GenerateReport0 or PushButton22_Click. It then reloads the workbook file the preview recorded
 * and checks cells, styles, folder contents and the window calls made. The helper tests feed
 * chosen process lists, version strings and clipboard refusals and compare the answers.
 */
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "fake_clipboard.h"
#include "recording_preview.h"
#include "fake_roster_window.h"
#include "fake_user_interaction.h"
#include "spreadsheet/biff8.h"
#include "workbook/excel_session.h"
#include "workbook/generate_report.h"
#include "workbook/session_helpers.h"

using namespace kelvaron;
namespace ss = kelvaron::spreadsheet;
using test::textRow;

namespace {

class Generation : public ::testing::Test {
protected:
    // Runs after `temp` is constructed, so its folder already exists when TEMP is pointed at it.
    void SetUp() override {
        // A null result means TEMP was unset, which TearDown uses to choose between unsetting and
        // restoring it.
        oldTemp_ = qgetenv("TEMP");
        qputenv("TEMP", temp.path().toUtf8());
        // An empty process list keeps any process on the test machine from counting as a running
        // spreadsheet.
        workbook::setProcessLister([] { return std::vector<workbook::ProcessInfo>{}; });
    }
    void TearDown() override {
        // Clears the lister installed in SetUp so later suites do not inherit it.
        workbook::setProcessLister({});
        if (oldTemp_.isNull()) qunsetenv("TEMP");
        else qputenv("TEMP", oldTemp_);
    }
    // Hidden files are listed too, so a hidden leftover also fails the "only the workbook stays"
    // checks.
    QStringList tempFiles() const { return QDir(temp.path()).entryList(QDir::Files | QDir::Hidden); }
    // Reads the path the preview recorded at hand-over, so it is only meaningful after a run that
    // reached that step.
    ss::Workbook generated() const { return ss::biff8::loadWorkbookFile(preview.excelFile.toStdString()); }

    QTemporaryDir temp;
    test::FakeUserInteraction ui;
    test::FakeClipboard clipboard;
    test::RecordingPreview preview;
    QByteArray oldTemp_;
};

std::string text(const ss::Sheet& sheet, const char* address) {
    const ss::CellRef ref = ss::parseCellAddress(address);
    const ss::Cell* cell = sheet.find(ref.row, ref.col);
    if (!cell) return "<none>";
    switch (cell->value.kind) {
        case ss::Value::Kind::Empty: return "";
        case ss::Value::Kind::Text: return cell->value.text;
        case ss::Value::Kind::Number: {
            std::ostringstream out;
            out << cell->value.number;
            return out.str();
        }
        case ss::Value::Kind::Boolean: return cell->value.boolean() ? "TRUE" : "FALSE";
        case ss::Value::Kind::Error: return ss::errorText(cell->value.error);
    }
    // Reached only if the kind holds a value outside the listed enumerators.
    return "?";
}

}  // namespace

TEST_F(Generation, FillsTheCellMapAndHandsOver) {
    test::FakeRosterWindow window(test::makePlayerTable({
        textRow("Tavish Orlund", "6/15/2005", "", "", "Orrin & Maelle"),
        textRow(""),  // a blank name: the row is skipped but counted
        textRow("Dale Ruvenko", "", "989 115 116", "d@x.example", ""),
        textRow("   ", "", "", "", ""),  // blanks are not empty text: written
    }));
    // Each pair is a box index and its text; indexes 0, 1 and 2 land in D3, D4 and D5, and 13, 14
    // and 15 in B8, E8 and F8, as checked below.
    window.boxes = {{0, "Flying Bears"}, {1, "2026"}, {2, "Org"}, {13, "Coach"}, {14, "555 0101"}, {15, "c@x.example"}};
    // Moving off row 0 first lets the later check show that the run puts the current row back.
    window.playerTable().setPosition(2);

    workbook::GenerateReport0(window, preview);

    // The streamed message is only evaluated when the check fails, so errorReports()[0] exists
    // whenever it is read.
    EXPECT_TRUE(ui.errorReports().empty()) << ui.errorReports()[0].text.toStdString();
    EXPECT_TRUE(preview.shown);
    EXPECT_FALSE(preview.picture.isNull());
    // The name is eight digits from 1 to 9 followed by "dorvik.xls".
    EXPECT_TRUE(QRegularExpression("/[1-9]{8}dorvik\\.xls$").match(preview.excelFile).hasMatch());
    // Only the workbook stays in the temporary folder.
    EXPECT_EQ(tempFiles(), QStringList{QFileInfo(preview.excelFile).fileName()});
    // The pointer: hourglass during the export, then the arrow; the window hides at the end.
    EXPECT_EQ(window.calls.filter("setMousePointer"), (QStringList{"setMousePointer(11)", "setMousePointer(0)"}));
    EXPECT_EQ(window.calls.last(), "hideWindow");
    // The current row is where it was.
    EXPECT_EQ(window.playerTable().position(), 2);

    const ss::Workbook book = generated();
    const ss::Sheet& sheet = book.sheets().at(0);
    EXPECT_EQ(text(sheet, "D3"), "Flying Bears");
    EXPECT_EQ(text(sheet, "D4"), "2026");
    EXPECT_EQ(text(sheet, "D5"), "Org");
    EXPECT_EQ(text(sheet, "B8"), "Coach");
    EXPECT_EQ(text(sheet, "E8"), "555 0101");
    EXPECT_EQ(text(sheet, "F8"), "c@x.example");
    // A player's number is its table row index plus one, so the skipped blank second row leaves
    // row 13 unnumbered and the third row is numbered 3.
    EXPECT_EQ(text(sheet, "B12"), "1");
    EXPECT_EQ(text(sheet, "C12"), "Tavish Orlund");
    EXPECT_EQ(text(sheet, "G12"), "Orrin & Maelle");
    EXPECT_EQ(text(sheet, "C13"), "");
    EXPECT_EQ(text(sheet, "B14"), "3");
    EXPECT_EQ(text(sheet, "E14"), "989 115 116");
    EXPECT_EQ(text(sheet, "B15"), "4");
    // A name of three spaces is not empty, so it is written unchanged and counted.
    EXPECT_EQ(text(sheet, "C15"), "   ");
    // The player count counts the names written (the blank-only name too).
    EXPECT_EQ(text(sheet, "B47"), "3");
    // The saved workbook opens with D3 active; I11 turned white; every cell unlocked.
    EXPECT_EQ(sheet.activeCell, (ss::CellRef{2, 3}));
    // Zero-based row 10, column 8 is I11.
    const ss::Cell* i11 = sheet.find(10, 8);
    ASSERT_NE(i11, nullptr);
    // Checks fill pattern 1 with a pure white foreground colour.
    EXPECT_EQ(book.style(i11->style).fill.pattern, 1);
    EXPECT_EQ(book.color(book.style(i11->style).fill.foreground), (ss::Rgb{255, 255, 255}));
    // Visits every stored cell, so any cell left locked is reported by its address.
    sheet.forEachCell([&](int r, int c, const ss::Cell& cell) {
        EXPECT_FALSE(book.style(cell.style).locked) << ss::cellAddress({r, c});
    });
}

TEST_F(Generation, RowsPastTheTemplateAndOddValues) {
    std::vector<test::PlayerRow> rows;
    for (int i = 1; i <= 30; ++i) rows.push_back(textRow(QString("P%1").arg(i), "", "", "", ""));
    // "=1+2" is taken as a formula and saved with its result, so C12 reads "3".
    rows[0] = textRow("=1+2", "", "", "", "");
    // "=SUM(" cannot be parsed and stays text, as do "007" and "+1"; D13 would read "7" if it had
    // become a number.
    rows[1] = textRow("=SUM(", "007", "+1", "", "");
    test::FakeRosterWindow window(test::makePlayerTable(rows));

    workbook::GenerateReport0(window, preview);
    ASSERT_TRUE(ui.errorReports().empty()) << ui.errorReports()[0].text.toStdString();

    const ss::Workbook book = generated();
    const ss::Sheet& sheet = book.sheets().at(0);
    EXPECT_EQ(text(sheet, "C12"), "3");  // a formula
    EXPECT_EQ(text(sheet, "C13"), "=SUM(");  // does not parse: kept as text
    EXPECT_EQ(text(sheet, "D13"), "007");
    EXPECT_EQ(text(sheet, "E13"), "+1");
    // Player k goes to sheet row 11 + k, so players 28 to 30 land in rows 39 to 41. The count in
    // B47 stays 27 because it covers C12:C38 only.
    EXPECT_EQ(text(sheet, "C39"), "P28");  // the 28th row goes over the spacer
    EXPECT_EQ(text(sheet, "C40"), "P29");  // and into the staff section
    EXPECT_EQ(text(sheet, "B41"), "30");
    EXPECT_EQ(text(sheet, "C41"), "P30");
    EXPECT_EQ(text(sheet, "B47"), "27");  // the count covers C12:C38 only
}

TEST_F(Generation, EmptyTableGivesAWorkbookWithoutPlayers) {
    // A default window has no player rows, so no player cells are written and the count comes out
    // 0.
    test::FakeRosterWindow window;  // no rows at all
    window.boxes = {{0, "Solo"}};
    workbook::GenerateReport0(window, preview);
    EXPECT_TRUE(ui.errorReports().empty()) << ui.errorReports()[0].text.toStdString();
    const ss::Workbook book = generated();
    EXPECT_EQ(text(book.sheets().at(0), "D3"), "Solo");
    EXPECT_EQ(text(book.sheets().at(0), "B12"), "");
    EXPECT_EQ(text(book.sheets().at(0), "B47"), "0");
}

TEST_F(Generation, FailuresAreReportedWithTheirStepAndThePipelineGoesOn) {
    // A temporary folder that does not exist: the template cannot be written.
    qputenv("TEMP", (temp.path() + "/missing").toUtf8());
    test::FakeRosterWindow window(test::makePlayerTable({textRow("A")}));
    workbook::GenerateReport0(window, preview);

    QStringList lines;
    for (const auto& report : ui.errorReports()) {
        EXPECT_TRUE(report.text.contains("in Kelvaron2021/08/31.Invoice.GenerateReport0 at line "));
        lines << report.text.section("at line ", 1).section('\r', 0, 0);
    }
    ASSERT_FALSE(lines.isEmpty());
    // The first failure is the template write. Because the pipeline continues, later steps that
    // need the template report as well.
    EXPECT_EQ(lines.first(), "120");
    EXPECT_TRUE(lines.contains("122"));
    EXPECT_TRUE(lines.contains("184"));
    // It still ends by showing the preview and hiding the main window.
    EXPECT_TRUE(preview.shown);
    EXPECT_EQ(window.calls.last(), "hideWindow");
}

TEST_F(Generation, AFillingFailureIsReportedOnceAtLine124) {
    test::FakeRosterWindow window(test::makePlayerTable({textRow("A"), textRow("B")}));
    // The second row's name is too long for a cell: the filling stops there.
    window.playerTable().setAt(1, 0, QString(1024, QLatin1Char('x')));
    window.boxes = {{0, QString(40000, QLatin1Char('y'))}};
    workbook::GenerateReport0(window, preview);
    ASSERT_EQ(ui.errorReports().size(), 1u);
    EXPECT_TRUE(ui.errorReports()[0].text.contains("GenerateReport0 at line 124"));
    EXPECT_TRUE(preview.shown);
}

TEST_F(Generation, StartCreatingTemplateRespectsTheWarning) {
    // One process of the current user, started with --calc; the helper test below shows such a
    // process counts as running.
    workbook::setProcessLister([] {
        return std::vector<workbook::ProcessInfo>{{4242, ::getuid(), "soffice.bin", "soffice --calc"}};
    });
    test::FakeRosterWindow window(test::makePlayerTable({textRow("A")}));

    // Answering No stops the run before any generation, so only redraw is frozen and resumed.
    ui.answers = {shell::kResultNo};
    workbook::PushButton22_Click(window, preview);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].style, shell::kYesNo);
    EXPECT_EQ(ui.messages[0].title, "");
    EXPECT_EQ(ui.messages[0].text, workbook::spreadsheetRunningQuestion());
    EXPECT_FALSE(preview.shown);
    EXPECT_EQ(window.calls, (QStringList{"freezeRedraw", "resumeRedraw"}));

    ui.answers = {shell::kResultYes};
    window.calls.clear();
    workbook::PushButton22_Click(window, preview);
    EXPECT_TRUE(preview.shown);
    EXPECT_EQ(window.calls.first(), "freezeRedraw");
    EXPECT_EQ(window.calls.last(), "resumeRedraw");
    // After the Yes path, the redraw freeze count is back to zero and the pointer back to the
    // default.
    EXPECT_EQ(window.frozen, 0);
    EXPECT_EQ(window.pointer, roster::kPointerDefault);
}

TEST(SessionHelpers, RunningSpreadsheetProcesses) {
    using workbook::ProcessInfo;
    const unsigned me = ::getuid();
    struct Case {
        ProcessInfo process;
        bool running;
    } cases[] = {
        {{10, me, "gnumeric", "gnumeric roster.xls"}, true},
        {{11, me, "soffice.bin", "/usr/lib/libreoffice/program/soffice.bin --calc"}, true},
        {{12, me, "soffice.bin", "soffice.bin --headless --convert-to pdf x.xls"}, false},
        {{13, me + 1, "gnumeric", "gnumeric"}, false},  // another user's
        {{14, me, "bash", "bash"}, false},
    };
    // Each case installs a lister returning just that process. The lambda captures `c` by
    // reference, which stays valid for the call made on the next line.
    for (const auto& c : cases) {
        workbook::setProcessLister([&] { return std::vector<ProcessInfo>{c.process}; });
        EXPECT_EQ(workbook::IsExcelRunning(), c.running) << c.process.command;
    }
    // A lister that throws makes IsExcelRunning answer false instead of propagating the exception.
    workbook::setProcessLister([]() -> std::vector<ProcessInfo> { throw std::runtime_error("no /proc"); });
    EXPECT_FALSE(workbook::IsExcelRunning());
    workbook::setProcessLister({});
}

TEST(SessionHelpers, FileFormatFromVersion) {
    // Versions below 12 give -4143, 12 and above give 56, and a comma separator parses like a dot.
    EXPECT_EQ(workbook::fileFormatForVersion("11.0"), -4143);
    EXPECT_EQ(workbook::fileFormatForVersion("12.0"), 56);
    EXPECT_EQ(workbook::fileFormatForVersion("16,0"), 56);
    EXPECT_EQ(workbook::fileFormatForVersion("16.0"), 56);
    // Text that is not a version number throws instead of choosing a format.
    EXPECT_THROW(workbook::fileFormatForVersion("sixteen"), std::runtime_error);
    EXPECT_EQ(workbook::GetExcelFileFormat(nullptr), 56);
}

TEST(SessionHelpers, ClipboardPictureIsAskedForAgain) {
    test::FakeClipboard clipboard;
    clipboard.picture = QImage(4, 4, QImage::Format_RGB32);
    // The fake refuses the first four reads, so the fifth returns the picture.
    clipboard.refusals = 4;
    EXPECT_FALSE(workbook::GetClipboardPicture(0).isNull());
    EXPECT_EQ(clipboard.reads, 5);
    clipboard.refusals = 1000;
    clipboard.reads = 0;
    // With 1000 refusals, reading stops after 1000 tries and a null image is returned.
    EXPECT_TRUE(workbook::GetClipboardPicture(0).isNull());
    EXPECT_EQ(clipboard.reads, 1000);
}
