#pragma once
// The spreadsheet application the roster generation drives: open a workbook,
// select cells, type into the active cell, merge, colour, unlock, save, read
// the used range and copy its picture. Its members mirror the automation
// object model the generation was designed against, so the generation reads
// like its description:
//
//   Workbooks.Open(f)                 app.workbooksOpen(f)
//   Workbooks.Count / Workbooks(i)    app.workbooksCount() / app.workbooks(i)
//   Sheets(1).Select                  app.selectSheet(1)
//   Range("D3").Select                app.rangeSelect("D3")
//   Cells.Select                      app.cellsSelect()
//   ActiveCell.FormulaR1C1 = t        app.setActiveCellFormulaR1C1(t)
//   Selection.Merge                   app.selectionMerge()
//   Selection.Interior.ColorIndex = n app.setSelectionInteriorColorIndex(n)
//   Selection.FormulaHidden = False   app.setSelectionFormulaHidden(false)
//   Selection.Locked = False          app.setSelectionLocked(false)
//   wb.SaveAs f, FileFormat:=56       wb->saveAs(f, 56)
//   wb.Close / wb.ActiveSheet         wb->close() / wb->activeSheet()
//   sh.UsedRange.Rows.Count           sh.usedRange().rowsCount()
//   UsedRange.Rows(n).Row             sh.usedRange().row(n)
//   UsedRange.CopyPicture             sh.usedRange().copyPicture()
//   Version / Quit                    app.version() / app.quit()
//
// Every failing operation throws Error with a human description. Rows,
// columns and indexes are 1-based where the object model counts from 1.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/model.h"
#include "spreadsheet/typed_input.h"

class QLocale;

namespace kelvaron::spreadsheet {

// SaveAs file-format codes; both write the 97-2003 workbook format.
inline constexpr int kFileFormatExcel8 = 56;
inline constexpr int kFileFormatWorkbookNormal = -4143;
// Interior.ColorIndex value that removes the fill.
inline constexpr int kColorIndexNone = -4142;
// Cursor values.
inline constexpr int kCursorWait = 2;
inline constexpr int kCursorDefault = -4143;

class Application;
class WorkbookDocument;

// The used range of a sheet: the block from the first to the last row and
// column holding a value or a style of its own; A1 on an empty sheet.
class UsedRange {
  public:
    UsedRange(std::shared_ptr<WorkbookDocument> document, int sheetIndex);

    const Range& range() const { return range_; }
    std::string address() const { return rangeAddress(range_); }
    int rowsCount() const { return range_.lastRow - range_.firstRow + 1; }
    int columnsCount() const { return range_.lastCol - range_.firstCol + 1; }
    // Rows(index).Row and Columns(index).Column: the sheet row or column
    // number of the index-th row or column of the range (1-based both).
    int row(int index) const;
    int column(int index) const;
    int lastRow() const { return row(rowsCount()); }
    int lastColumn() const { return column(columnsCount()); }

    // Puts a picture of the range as it looks on screen on the clipboard
    // (clipboard()), replacing what was there.
    void copyPicture() const;

  private:
    std::shared_ptr<WorkbookDocument> document_;
    int sheetIndex_ = 0;
    Range range_;
};

// One sheet of an open workbook.
class Worksheet {
  public:
    Worksheet(std::shared_ptr<WorkbookDocument> document, int sheetIndex);
    std::string name() const;
    int index() const { return sheetIndex_ + 1; }
    UsedRange usedRange() const;

  private:
    std::shared_ptr<WorkbookDocument> document_;
    int sheetIndex_ = 0;
};

// An open workbook. Operations on a closed workbook throw Error.
class WorkbookDocument : public std::enable_shared_from_this<WorkbookDocument> {
  public:
    WorkbookDocument(Application* application, Workbook workbook, std::string fullName);

    // The full path it was opened from or last saved to.
    const std::string& fullName() const { return fullName_; }
    bool isClosed() const { return closed_; }

    Worksheet activeSheet();
    // Writes the workbook whole in the 97-2003 format (fileFormat 56 or
    // -4143) to `path` (written beside it, then renamed over it) and makes
    // it the workbook's name. Throws Error "Cannot save <path>: <reason>".
    void saveAs(const std::string& path, int fileFormat = kFileFormatExcel8);
    // Closes without saving; the application forgets the workbook.
    void close();

    // The workbook with every formula's result up to date.
    const Workbook& workbook();
    // The model for the application's editing; marks results out of date.
    Workbook& editableWorkbook();

  private:
    friend class Application;
    void checkOpen() const;

    Application* application_;
    Workbook workbook_;
    std::string fullName_;
    bool closed_ = false;
    bool needsRecalculation_ = true;
};

class Application {
  public:
    // A new, invisible instance. Throws Error when the engine cannot start
    // (it cannot write and read back a workbook).
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Starts and releases an instance; throws Error when that fails. Fit for
    // the start-up check.
    static void verifyAvailable();

    // The version text, major number first.
    std::string version() const { return "16.0"; }

    // Session properties: remembered, with no further effect here.
    bool screenUpdating() const { return screenUpdating_; }
    void setScreenUpdating(bool on) { screenUpdating_ = on; }
    bool displayAlerts() const { return displayAlerts_; }
    void setDisplayAlerts(bool on) { displayAlerts_ = on; }
    bool enableEvents() const { return enableEvents_; }
    void setEnableEvents(bool on) { enableEvents_ = on; }
    int enableCancelKey() const { return enableCancelKey_; }
    void setEnableCancelKey(int mode) { enableCancelKey_ = mode; }
    int cursor() const { return cursor_; }
    void setCursor(int cursor) { cursor_ = cursor; }
    bool visible() const { return visible_; }
    void setVisible(bool on) { visible_ = on; }

    // How typed input reads numbers and dates. By default the system's
    // locale (en-US when the system names none, as under the C locale).
    const InputLocale& inputLocale() const { return inputLocale_; }
    void setInputLocale(const InputLocale& locale) { inputLocale_ = locale; }
    static InputLocale inputLocaleFor(const QLocale& locale);

    // Opens a 97-2003 workbook; it becomes the active workbook. Throws Error
    // "File not found: <path>" or "Not a workbook: <path> (<reason>)".
    std::shared_ptr<WorkbookDocument> workbooksOpen(const std::string& path);
    int workbooksCount() const;
    // The index-th open workbook, in opening order (1-based).
    std::shared_ptr<WorkbookDocument> workbooks(int index) const;
    // The workbook opened last that is still open.
    std::shared_ptr<WorkbookDocument> activeWorkbook() const;
    Worksheet activeSheet() const;

    // Sheets(index).Select: makes the index-th sheet (1-based) active.
    void selectSheet(int index);
    // Range(address).Select: selects "D3" or "B2:G2"; the active cell is the
    // range's top-left cell.
    void rangeSelect(const std::string& address);
    // Cells.Select: selects the whole active sheet; the active cell stays.
    void cellsSelect();
    std::string activeCellAddress() const;
    std::string selectionAddress() const;

    // ActiveCell.FormulaR1C1 = text: the text as typed into the active cell
    // (a leading "=" makes an A1-style formula; numbers and dates become
    // numbers and bring their number format when the cell has none of its
    // kind; a cell formatted as text "@" keeps the text). A cell covered by
    // a merged block (not its top-left cell) is unmerged first so that the
    // value shows. Formula results are brought up to date before they are
    // read, saved or drawn.
    void setActiveCellFormulaR1C1(const std::string& text);
    // Selection.Merge: merges the selection (with any merged blocks it
    // overlaps) into one block that keeps the top-left cell's value; the
    // other values of the block are dropped. One cell: no change.
    void selectionMerge();
    // Selection.Interior.ColorIndex = n: a solid fill of palette colour n
    // (1 to 56, file index n + 7) on every cell of the selection; -4142
    // removes the fill. For whole rows, whole columns and the whole sheet
    // the row and column defaults change too, so cells created later match.
    void setSelectionInteriorColorIndex(int colorIndex);
    void setSelectionFormulaHidden(bool hidden);
    void setSelectionLocked(bool locked);

    // Closes every workbook without saving; the instance ends and every
    // later call throws Error.
    void quit();
    bool hasQuit() const { return quit_; }

  private:
    friend class WorkbookDocument;
    void checkRunning() const;
    void forget(const WorkbookDocument* document);
    Sheet& activeSheetModel() const;
    WorkbookDocument& activeDocument() const;
    template <class Change>
    void restyleSelection(Change&& change);

    std::vector<std::shared_ptr<WorkbookDocument>> documents_;
    InputLocale inputLocale_;
    bool screenUpdating_ = true;
    bool displayAlerts_ = true;
    bool enableEvents_ = true;
    int enableCancelKey_ = 1;
    int cursor_ = kCursorDefault;
    bool visible_ = false;
    bool quit_ = false;
};

}  // namespace kelvaron::spreadsheet
