#pragma once
// What the headless command puts where the desktop has windows and people.

#include <optional>

#include <QImage>
#include <QString>

#include "roster/roster_data.h"
#include "shell/user_interaction.h"
#include "workbook/generate_report.h"

namespace kelvaron::workbook {

// For the length of a headless run: message boxes go to stderr, questions
// take their default answer, and every error report marks the run failed.
class HeadlessSession : public shell::UserInteraction {
public:
    HeadlessSession();
    ~HeadlessSession() override;

    int messageBox(const QString& text, int style, const QString& title = {}) override;
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    void processEvents() override {}

    bool failed() const { return reports_ > 0; }
    // The first error report's first line (the failure's description).
    QString firstReport() const { return firstReport_; }

private:
    int reports_ = 0;
    QString firstReport_;
};

// Keeps what the generation hands over.
class HeadlessPreview : public PreviewTarget {
public:
    void setPicture(const QImage& picture) override { picture_ = picture; }
    void setExcelFile(const QString& fileName) override { excelFile_ = fileName; }
    void showPreview() override {}

    const QImage& picture() const { return picture_; }
    const QString& excelFile() const { return excelFile_; }

private:
    QImage picture_;
    QString excelFile_;
};

// Restores the roster saved by the main window into `data`; returns the
// reason when the settings store cannot be read.
std::optional<QString> loadSavedRoster(roster::RosterData& data);

}  // namespace kelvaron::workbook
