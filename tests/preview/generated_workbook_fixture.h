#pragma once
// A preview window over a workbook generated into a folder of the test's
// own, with the doubles of test_context.h: for the commands that save or
// print what the preview shows.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "preview/form2.h"
#include "test_context.h"
#include "workbook/generation.h"

namespace kelvaron::test {

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class GeneratedWorkbookTest : public testing::Test {
  protected:
    // The workbook of `roster`, as the preview's file.
    void generate(const roster::Roster& roster) {
        ASSERT_TRUE(dir.isValid());
        workbook::GenerationOptions options;
        options.locale = {};
        const workbook::Generation generation =
            workbook::generateWorkbook(roster, dir.path(), options);
        ASSERT_TRUE(generation.succeeded());
        form.mExcelFile = generation.workbookFile;
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    QString lastError() const {
        const auto reports = ui.errorReports();
        return reports.empty() ? QString() : reports.back().text;
    }
    // A file `name` holding `bytes` in place of what was there.
    void putFile(const QString& name, const QByteArray& bytes) {
        QFile::remove(path(name));
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    TestContext doubles;
    FakeUserInteraction& ui = doubles.ui;
    FakePrintDialog& printer = doubles.printer;
    QTemporaryDir dir;
    preview::Form2 form{doubles};
};

}  // namespace kelvaron::test
