#pragma once
// The seam of the system print dialog: lets the person choose a printer and
// its settings. The desktop passes the Qt dialog; tests pass a double that
// makes the printer a PDF printer (QPrinter::PdfFormat).

class QPrinter;
class QWidget;

namespace kelvaron::shell {

class PrintDialog {
  public:
    virtual ~PrintDialog() = default;
    // Lets the person set up `printer`; false when cancelled.
    virtual bool choosePrinter(QPrinter& printer, QWidget* parent) = 0;
};

// What a run without windows answers: no printer is chosen.
class NoPrintDialog : public PrintDialog {
  public:
    bool choosePrinter(QPrinter&, QWidget*) override { return false; }
};

}  // namespace kelvaron::shell
