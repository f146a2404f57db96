#pragma once
// A print dialog for tests: "chooses" a PDF printer writing to a file the
// test names, or cancels; records how often it was opened.

#include <QPrinter>
#include <QString>
#include <optional>

#include "shell/print_dialog.h"

namespace kelvaron::test {

class FakePrintDialog : public shell::PrintDialog {
  public:
    bool choosePrinter(QPrinter& printer, QWidget*) override {
        ++opened;
        documentName = printer.docName();
        if (!accept) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
        if (paper) printer.setPageSize(*paper);
        return true;
    }

    bool accept = true;              // false: the person cancels
    QString outputFile;              // where the PDF printer prints
    std::optional<QPageSize> paper;  // the paper the person picks; nullopt: the printer's
    int opened = 0;
    QString documentName;  // the document name the printer was given
};

}  // namespace kelvaron::test
