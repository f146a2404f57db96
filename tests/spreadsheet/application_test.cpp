// The application facade driven the way the roster generation drives it:
// open the template, type into cells, merge, colour, unlock, save, read the
// used range and copy its picture.

#include "spreadsheet/application.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <set>
#include <string>

#include "fake_clipboard.h"
#include "spreadsheet/biff8.h"
#include "spreadsheet/clipboard.h"
#include "spreadsheet/render.h"
#include "workbook/template_resource.h"

namespace kelvaron {
namespace {

namespace ss = spreadsheet;

// Before each test the fixture writes the template bytes from workbook::templateBytes() into
// template.xlt in a fresh temporary folder, so every test opens an unchanged copy.
class ApplicationTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        templatePath_ = path("template.xlt");
        QFile file(QString::fromStdString(templatePath_));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const auto bytes = workbook::templateBytes();
        // QFile::write takes a char pointer and a qint64 length, hence the casts.
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }

    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

    // The filler's SetCellText: select, type, merge when asked.
    static void setCellText(ss::Application& app, const std::string& address,
                            const std::string& value, bool merge) {
        // The value goes to the active cell, which rangeSelect moves; merge then joins the whole
        // selected range.
        app.rangeSelect(address);
        app.setActiveCellFormulaR1C1(value);
        if (merge) app.selectionMerge();
    }

    // Looks only on the first sheet and throws ss::Error for an absent cell, so a missing cell
    // fails with its address instead of dereferencing null.
    static const ss::Cell& cell(const ss::Workbook& book, const std::string& address) {
        const ss::CellRef ref = ss::parseCellAddress(address);
        const ss::Cell* found = book.sheets().at(0).find(ref.row, ref.col);
        if (found == nullptr) throw ss::Error("no cell " + address);
        return *found;
    }

    // A set of address strings, so merge lists compare regardless of order.
    static std::set<std::string> merges(const ss::Workbook& book) {
        std::set<std::string> out;
        for (const ss::Range& r : book.sheets().at(0).merges) out.insert(ss::rangeAddress(r));
        return out;
    }

    QTemporaryDir dir_;
    std::string templatePath_;
};

TEST_F(ApplicationTest, FillsSavesAndReportsTheUsedRangeAsTheGenerationDoes) {
    ss::Application app;
    app.setScreenUpdating(false);
    app.setDisplayAlerts(false);
    // workbooks() is indexed from 1, so workbooks(workbooksCount()) is the last opened, the same
    // document the open returned.
    auto opened = app.workbooksOpen(templatePath_);
    EXPECT_EQ(app.workbooksCount(), 1);
    auto document = app.workbooks(app.workbooksCount());
    EXPECT_EQ(document, opened);
    app.selectSheet(1);
    // The template opens with I11 selected on the first sheet.
    EXPECT_EQ(app.activeCellAddress(), "I11");

    // No range has been selected yet, so the colour lands on I11.
    app.setSelectionInteriorColorIndex(2);  // goes to I11, the selection on opening
    setCellText(app, "D3", "Riverside Hawks", false);
    setCellText(app, "D4", "2026", false);
    setCellText(app, "D5", "North League", false);
    setCellText(app, "B8", "Dana Coach", false);
    setCellText(app, "E8", "555-0100", false);
    setCellText(app, "F8", "dana@example.com", false);
    // Selecting every cell covers A1:IV65536, so the unlock and unhide below reach every cell and
    // every column and row default, checked further down.
    app.cellsSelect();
    EXPECT_EQ(app.selectionAddress(), "A1:IV65536");
    app.setSelectionFormulaHidden(false);
    app.setSelectionLocked(false);
    // Table rows 1 and 3 named; row 2 blank and skipped.
    for (const auto& [row, number, name] :
         {std::tuple{12, "1", "Ann Lee"}, std::tuple{14, "3", "Bo Park"}}) {
        const std::string r = std::to_string(row);
        setCellText(app, "B" + r, number, true);
        setCellText(app, "C" + r, name, true);
        setCellText(app, "D" + r, "5/14/2012", true);
        setCellText(app, "E" + r, "", true);
        // A value starting with '=' is stored as a formula without the '=' and computed, giving
        // the text x@y.
        setCellText(app, "F" + r, "=\"x\"&\"@y\"", true);
        setCellText(app, "G" + r, "Pat Lee", true);
    }

    const std::string saved = path("12345678dorvik.xls");
    // saveAs moves the document to the new name, as fullName then shows.
    document->saveAs(saved, ss::kFileFormatExcel8);
    EXPECT_EQ(document->fullName(), saved);

    // The saved file is read back from disk and compared with the template parsed straight from
    // its bytes.
    const ss::Workbook book = ss::biff8::loadWorkbookFile(saved);
    const ss::Workbook original = ss::biff8::readWorkbook(workbook::templateBytes());
    EXPECT_EQ(cell(book, "D3").value, ss::Value::fromText("Riverside Hawks"));
    // Text typed as "2026" or "1" is stored as a number.
    EXPECT_EQ(cell(book, "D4").value, ss::Value::fromNumber(2026));
    EXPECT_EQ(cell(book, "B12").value, ss::Value::fromNumber(1));
    EXPECT_EQ(cell(book, "B14").value, ss::Value::fromNumber(3));
    // B13 exists in the template, so cell() finds it, but the skipped row left it empty.
    EXPECT_TRUE(cell(book, "B13").value.isEmpty());
    EXPECT_EQ(cell(book, "C14").value, ss::Value::fromText("Bo Park"));
    EXPECT_EQ(cell(book, "F12").formula, "\"x\"&\"@y\"");
    EXPECT_EQ(cell(book, "F12").value, ss::Value::fromText("x@y"));
    // The count formula carries the number of names written.
    EXPECT_EQ(cell(book, "B47").formula, "COUNTA(C12:C38)");
    // COUNTA over C12:C38 counts the two names typed in C12 and C14.
    EXPECT_EQ(cell(book, "B47").value, ss::Value::fromNumber(2));
    // A typed date gets a date format in a General cell; G keeps its own.
    const ss::Cell& birth = cell(book, "D12");
    // A typed date becomes a number given a date format, because D12's format was General.
    EXPECT_EQ(birth.value.kind, ss::Value::Kind::Number);
    EXPECT_EQ(book.style(birth.style).numberFormat, "m/d/yyyy");
    EXPECT_EQ(book.style(cell(book, "G12").style).numberFormat, "[$-409]d\\-mmm\\-yy;@");
    // The player cells keep the template's look apart from the lock.
    ss::Style c14 = book.style(cell(book, "C14").style);
    ss::Style c14Before = original.style(cell(original, "C14").style);
    // The lock is cleared on both copies so every other style attribute must match exactly.
    c14.locked = c14Before.locked = false;
    EXPECT_TRUE(c14 == c14Before);

    // setCellText merged over blocks the template already had, so the merge list is unchanged.
    EXPECT_EQ(merges(book), merges(original));
    const ss::Style& i11 = book.style(cell(book, "I11").style);
    // The colour from I11's earlier step shows as a solid fill, while the font comes from the
    // column's existing style.
    EXPECT_EQ(i11.fill.pattern, 1);
    EXPECT_EQ(i11.fill.foreground, 9);
    EXPECT_EQ(i11.font.name, "Century Gothic");  // the column's look, now white

    // Every cell, and every column and row default, is unlocked and not hidden.
    const ss::Sheet& sheet = book.sheets()[0];
    sheet.forEachCell([&](int row, int col, const ss::Cell& c) {
        EXPECT_FALSE(book.style(c.style).locked) << ss::cellAddress({row, col});
        EXPECT_FALSE(book.style(c.style).hidden) << ss::cellAddress({row, col});
    });
    // After selecting all cells, every one of the kMaxColumns columns has a style, and it is
    // unlocked.
    for (int col = 0; col < ss::kMaxColumns; ++col) {
        ASSERT_TRUE(sheet.column(col).style.has_value());
        EXPECT_FALSE(book.style(*sheet.column(col).style).locked);
    }
    // Only rows that carry their own style are checked.
    for (const auto& [row, info] : sheet.rowInfos())
        if (info.style) {
            EXPECT_FALSE(book.style(*info.style).locked) << row;
        }

    // The used range, as the picture export reads it.
    const ss::UsedRange used = document->activeSheet().usedRange();
    // Row 47 holds the count formula and column 9 is I, the coloured cell; row() and column() are
    // indexed from 1 and throw past the count.
    EXPECT_EQ(used.lastRow(), 47);
    EXPECT_EQ(used.lastColumn(), 9);  // I, the coloured cell
    EXPECT_EQ(used.row(used.rowsCount()), used.lastRow());
    EXPECT_EQ(used.column(used.columnsCount()), 9);
    EXPECT_THROW(used.row(used.rowsCount() + 1), ss::Error);

    // After close the count is 0 and the closed document refuses to save; after quit, opening is
    // refused.
    document->close();
    EXPECT_EQ(app.workbooksCount(), 0);
    EXPECT_THROW(document->saveAs(saved), ss::Error);
    app.quit();
    EXPECT_THROW(app.workbooksOpen(saved), ss::Error);
}

// Row 40 lies past the table's last row, 38: writing there removes the B40:D40 merge but leaves
// row 41's, and the count is still 0 because no name reached C12:C38.
TEST_F(ApplicationTest, RowsPastTheTableUnmergeTheStaffBlocksSoNothingIsHidden) {
    ss::Application app;
    app.workbooksOpen(templatePath_);
    setCellText(app, "B40", "29", true);
    setCellText(app, "C40", "Late Signing", true);
    setCellText(app, "D40", "1/2/2013", true);
    const ss::Workbook& book = app.activeWorkbook()->workbook();
    EXPECT_EQ(cell(book, "B40").value, ss::Value::fromNumber(29));
    EXPECT_EQ(cell(book, "C40").value, ss::Value::fromText("Late Signing"));
    EXPECT_EQ(merges(book).count("B40:D40"), 0u);
    EXPECT_EQ(merges(book).count("B41:D41"), 1u);
    // The count still only looks at rows 12 to 38.
    EXPECT_EQ(cell(book, "B47").value, ss::Value::fromNumber(0));
}

// Merging keeps only the top-left value, so J20's text is cleared; a merge that cuts existing
// blocks is widened to their union, so C3:D3 crossing B3:C3 and D3:G3 yields B3:G3, with B3's
// template text kept.
TEST_F(ApplicationTest, MergeKeepsTheTopLeftValueAndSwallowsOverlappedBlocks) {
    ss::Application app;
    app.workbooksOpen(templatePath_);
    setCellText(app, "I20", "keep", false);
    setCellText(app, "J20", "dropped", false);
    app.rangeSelect("I20:J21");
    app.selectionMerge();
    app.rangeSelect("C3:D3");  // cuts B3:C3 and D3:G3
    app.selectionMerge();
    const ss::Workbook& book = app.activeWorkbook()->workbook();
    EXPECT_EQ(cell(book, "I20").value, ss::Value::fromText("keep"));
    EXPECT_TRUE(cell(book, "J20").value.isEmpty());
    const auto all = merges(book);
    EXPECT_EQ(all.count("I20:J21"), 1u);
    EXPECT_EQ(all.count("B3:G3"), 1u);
    EXPECT_EQ(all.count("B3:C3") + all.count("D3:G3"), 0u);
    EXPECT_EQ(cell(book, "B3").value, ss::Value::fromText("TEAM NAME"));
}

TEST_F(ApplicationTest, FailuresDescribeWhatWentWrong) {
    ss::Application app;
    const std::string missing = path("missing.xls");
    try {
        app.workbooksOpen(missing);
        FAIL() << "opened a missing file";
    } catch (const ss::Error& e) {
        // A missing file gives exactly this message; a file that is not a workbook only has to
        // start with its own.
        EXPECT_EQ(std::string(e.what()), "File not found: " + missing);
    }
    const std::string notes = path("notes.xls");
    {
        QFile file(QString::fromStdString(notes));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("just some text, not a workbook\n");
    }
    try {
        app.workbooksOpen(notes);
        FAIL() << "opened a text file";
    } catch (const ss::Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Not a workbook: " + notes, 0), 0u) << e.what();
    }
    // Failed opens add nothing, and any range action without an open workbook throws.
    EXPECT_EQ(app.workbooksCount(), 0);
    EXPECT_THROW(app.rangeSelect("D3"), ss::Error);  // no workbook open

    auto document = app.workbooksOpen(templatePath_);
    // With one workbook open, index 2 is out of range; so are sheet 2, the address "3D", colour
    // index 57 and file format 51.
    EXPECT_THROW(app.workbooks(2), ss::Error);
    EXPECT_THROW(app.selectSheet(2), ss::Error);
    EXPECT_THROW(app.rangeSelect("3D"), ss::Error);
    EXPECT_THROW(app.setSelectionInteriorColorIndex(57), ss::Error);
    EXPECT_THROW(document->saveAs(path("out.xlsx"), 51), ss::Error);
    const std::string unwritable = path("no such folder/out.xls");
    try {
        document->saveAs(unwritable, ss::kFileFormatWorkbookNormal);
        FAIL() << "saved into a missing folder";
    } catch (const ss::Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot save " + unwritable, 0), 0u) << e.what();
    }
    // A failed save leaves the document's name at the template.
    EXPECT_EQ(document->fullName(), templatePath_);
}

TEST_F(ApplicationTest, CopyPicturePutsTheUsedRangeOnTheClipboard) {
    test::FakeClipboard board;
    ss::Application app;
    auto document = app.workbooksOpen(templatePath_);
    const ss::UsedRange used = document->activeSheet().usedRange();
    // The picture starts at A1, so its size is the sum of pixel widths of columns before
    // lastColumn and heights of rows before lastRow, both 1-based counts used as 0-based limits.
    used.copyPicture();
    ASSERT_EQ(board.writes, 1);
    const ss::Workbook& book = document->workbook();
    const ss::Sheet& sheet = book.sheets()[0];
    const ss::SheetMetrics metrics = ss::sheetMetrics(book);
    // From A1, where the design starts, to the end of the used range.
    int width = 0, height = 0;
    for (int col = 0; col < used.lastColumn(); ++col)
        width += metrics.columnWidthPixels(sheet, col);
    for (int row = 0; row < used.lastRow(); ++row) height += metrics.rowHeightPixels(sheet, row);
    EXPECT_EQ(board.picture.width(), width);
    EXPECT_EQ(board.picture.height(), height);
}

TEST_F(ApplicationTest, CopyPictureOfASheetWithNothingToDrawFails) {
    test::FakeClipboard board;
    ss::Workbook empty;
    // at(0, 3) is the first row, so the used range ends at row 1; copying its picture throws and
    // nothing reaches the clipboard.
    empty.addSheet("Sheet1").at(0, 3).value = ss::Value::fromText("row 1 only");
    const std::string file = path("row1.xls");
    ss::biff8::saveWorkbookFile(empty, file);
    ss::Application app;
    auto document = app.workbooksOpen(file);
    EXPECT_EQ(document->activeSheet().usedRange().lastRow(), 1);
    EXPECT_THROW(document->activeSheet().usedRange().copyPicture(), ss::Error);
    EXPECT_EQ(board.writes, 0);
}

TEST(QtClipboard, HoldsThePictureForTheNextReader) {
    ss::QtClipboard board;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The picture set on the Qt clipboard reads back with its size and colours.
    board.setImage(picture);
    const QImage back = board.image();
    EXPECT_EQ(back.size(), picture.size());
    EXPECT_EQ(back.pixelColor(5, 5), QColor(Qt::blue));
}

// inputLocaleFor derives date order and separators from a QLocale: US gives MDY with '/', German
// gives DMY with '.', French uses ',' for decimals and a space for thousands, and the C locale
// gives MDY.
TEST(ApplicationLocale, TypedInputFollowsTheSystemsDateOrder) {
    const ss::InputLocale us =
        ss::Application::inputLocaleFor(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.dateOrder, "MDY");
    EXPECT_EQ(us.dateSeparator, '/');
    EXPECT_EQ(us.decimalSeparator, '.');
    const ss::InputLocale de =
        ss::Application::inputLocaleFor(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.dateOrder, "DMY");
    EXPECT_EQ(de.dateSeparator, '.');
    EXPECT_EQ(de.decimalSeparator, ',');
    // The dot in the German short date format is escaped with a backslash.
    EXPECT_EQ(de.shortDateFormat, "d\\.m\\.yyyy");
    const ss::InputLocale fr =
        ss::Application::inputLocaleFor(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(fr.decimalSeparator, ',');
    EXPECT_EQ(fr.thousandsSeparator, ' ');
    const ss::InputLocale c = ss::Application::inputLocaleFor(QLocale::c());
    EXPECT_EQ(c.dateOrder, "MDY");
}

}  // namespace
}  // namespace kelvaron
