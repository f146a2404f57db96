// The generated workbook on paper: its PDF written whole or not at all, and
// failures that say why.

#include "workbook/roster_pdf.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "spreadsheet/model.h"
#include "workbook/picture_generation.h"
#include "workbook_test_support.h"

namespace kelvaron {
namespace {

// Each test gets a workbook generated from a 30-player roster with an empty locale in a fresh
// temporary folder, which is removed along with the fixture.
class RosterPdf : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.isValid());
        workbook::GenerationOptions options;
        options.locale = {};
        generation = workbook::generateWorkbook(test::rosterOf(30), scratch.path(), options);
        ASSERT_TRUE(generation.succeeded());
    }
    QString path(const QString& name) const { return scratch.filePath(name); }

    QTemporaryDir scratch;
    workbook::Generation generation;
};

// The team name is read back from the saved workbook, and the output only has to begin with the
// PDF header.
TEST_F(RosterPdf, SavesThePdfAndReadsTheTeamName) {
    EXPECT_EQ(workbook::workbookTeamName(generation.workbookFile), "Flying Bears");
    workbook::saveWorkbookPdf(generation.workbookFile, "Flying Bears", path("bears.pdf"));
    QFile pdf(path("bears.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
}

// The folder listing taken first lets the end of the test show that failed saves leave no file
// behind.
TEST_F(RosterPdf, FailuresSayWhyAndLeaveNothing) {
    const QStringList before = test::filesIn(scratch.path());
    try {
        // The target folder does not exist, so the error must start with "Cannot save" followed by
        // the full target path.
        workbook::saveWorkbookPdf(generation.workbookFile, "x", path("gone/bears.pdf"));
        FAIL() << "no error";
    } catch (const spreadsheet::Error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Cannot save " + path("gone/bears.pdf")))
            << e.what();
    }
    try {
        // A missing source workbook is reported as "File not found", and no PDF is written.
        workbook::saveWorkbookPdf(path("missing.xls"), "x", path("bears.pdf"));
        FAIL() << "no error";
    } catch (const spreadsheet::Error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("File not found")) << e.what();
    }
    // An existing PDF stays as it was when the new one cannot be made.
    QFile old(path("old.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // A failed save over an existing PDF leaves its three bytes as they were.
    EXPECT_THROW(workbook::saveWorkbookPdf(path("missing.xls"), "x", path("old.pdf")),
                 spreadsheet::Error);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    // Only old.pdf is new in the folder, so no partial PDF or scratch file was left beside it.
    EXPECT_EQ(test::filesIn(scratch.path()), before + QStringList{"old.pdf"});
    // A workbook that cannot be read gives an empty team name rather than an error.
    EXPECT_EQ(workbook::workbookTeamName(path("missing.xls")), "");
}

}  // namespace
}  // namespace kelvaron
