#pragma once
// A preview for tests: keeps what the generation hands over.

#include <QImage>
#include <QString>

#include "app/desktop_generation.h"

namespace kelvaron::test {

struct RecordingPreview : app::PreviewTarget {
    void setPicture(const QImage& p) override { picture = p; }
    void setExcelFile(const QString& f) override { excelFile = f; }
    void showPreview() override { shown = true; }
    QImage picture;
    QString excelFile;
    bool shown = false;
};

}  // namespace kelvaron::test
