#pragma once
// Printing a sheet: its pages laid out by the sheet's own page setup (paper,
// orientation, margins, centring, scale or fit to pages, print area, rows
// repeated at the top) and drawn as vector shapes and text onto a paged
// device: a PDF file or a printer.

#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QString>
#include <optional>
#include <vector>

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet {

struct PrintedPage {
    // Rows repeated at the top of the page, in the page's columns; none on
    // the page that holds them itself.
    std::optional<Range> titles;
    // The block of the print area the page shows.
    Range body;
};

struct PrintLayout {
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsInches;
    // Printed size of the sheet's 100 % (1 = 100 %): the fit-to scale when
    // the sheet fits to pages, its own scale otherwise.
    double scale = 1;
    bool centerHorizontally = false;
    bool centerVertically = false;
    std::vector<PrintedPage> pages;

    QPageLayout pageLayout() const {
        return QPageLayout(pageSize, orientation, marginsInches, QPageLayout::Inch);
    }
};

// The print area of `sheet` (its Print_Area name, else A1 to the end of the
// used range) and the rows of its Print_Titles name, if any.
std::optional<Range> printArea(const Workbook& workbook, const Sheet& sheet);
std::optional<Range> printTitleRows(const Workbook& workbook, const Sheet& sheet);

// Splits the print area into pages. Rows are never cut: a page ends before
// the first row that does not fit whole, and not inside a merged block that
// fits on one page. Pages run down, then across. Fit to pages picks the
// largest whole percent (10 to 100) at which the area is no wider and no
// taller than the pages asked for (0 pages: no limit that way). No pages
// when the sheet has nothing to print.
//
// `paper`, when given, replaces the sheet's own paper and orientation (a
// printer's page as chosen in its dialog); margins, centring and scaling
// stay the sheet's.
struct Paper {
    QPageSize size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};
PrintLayout layOutPages(const Workbook& workbook, const Sheet& sheet,
                        const std::optional<Paper>& paper = std::nullopt);

// Draws the pages of `layout` onto `device` (a PDF writer or a printer),
// which takes the layout's paper, orientation and margins. Text stays text
// in the device's own fonts. Throws Error when there is nothing to print or
// the device cannot be painted on.
void printPages(const Workbook& workbook, const Sheet& sheet, const PrintLayout& layout,
                QPagedPaintDevice& device);

// The sheet printed to a PDF document (fonts embedded), titled `title`, on
// the sheet's own paper or on `paper` (in the sheet's orientation). Text
// is set without ligatures, so that it copies out of the PDF as typed.
// Throws Error as printPages does.
QByteArray sheetToPdf(const Workbook& workbook, const Sheet& sheet, const QString& title,
                      const std::optional<QPageSize>& paper = std::nullopt);

// The paper of a page setup's paper size code (1 Letter, 5 Legal, 8 A3,
// 9 A4, 11 A5; others as Letter).
QPageSize paperOf(const PageSetup& setup);

}  // namespace kelvaron::spreadsheet
