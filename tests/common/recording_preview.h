#pragma once
// A preview for tests: keeps what the generation hands over.

#include <QImage>
#include <QString>

#include "app/desktop_generation.h"

namespace kelvaron::test {

struct RecordingPreview : app::PreviewTarget {
    void setPicture(const QImage& p, bool grown) override {
        picture = p;
        grownTable = grown;
    }
    void setExcelFile(const QString& f) override { excelFile = f; }
    void showPreview() override { shown = true; }
    QImage picture;
    bool grownTable = false;
    QString excelFile;
    bool shown = false;
};

}  // namespace kelvaron::test
