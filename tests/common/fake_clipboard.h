#pragma once
// A Clipboard for tests: keeps the picture in memory, and can refuse to hand
// it out a given number of times before it serves it.

#include <QImage>

#include "spreadsheet/clipboard.h"
#include "spreadsheet/model.h"

namespace kelvaron::test {

class FakeClipboard : public spreadsheet::Clipboard {
  public:
    // Installs itself as the clipboard in use; the destructor restores the default.
    FakeClipboard() { spreadsheet::setClipboard(this); }
    ~FakeClipboard() override { spreadsheet::setClipboard(nullptr); }

    void setImage(const QImage& image) override {
        picture = image;
        ++writes;
    }
    QImage image() override {
        ++reads;
        if (refusals > 0) {
            --refusals;
            throw spreadsheet::Error("The clipboard is busy");
        }
        return picture;
    }

    QImage picture;
    int refusals = 0;  // reads that fail before one succeeds
    int reads = 0;
    int writes = 0;
};

}  // namespace kelvaron::test
