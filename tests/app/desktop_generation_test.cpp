// Start Creating Template's generation on the desktop: what the user sees of
// a generation that works and of one that fails at a step.

#include "app/desktop_generation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "fake_user_interaction.h"
#include "recording_preview.h"
#include "roster/example_roster.h"
#include "shell/error_trap.h"

using namespace kelvaron;

namespace {

QString reportText(const QString& procedure, int line) {
    return procedure + QStringLiteral("at line ") + QString::number(line);
}

TEST(DesktopGeneration, HandsTheWorkbookAndItsPictureToThePreviewAndHidesTheMainWindow) {
    test::FakeUserInteraction ui;
    QTemporaryDir scratch;
    roster::Roster roster;
    roster::applyExampleRoster(roster, 2026);
    test::RecordingPreview preview;
    bool mainHidden = false;

    app::generateAndPreview(roster, scratch.path(), preview,
                            [&] {
                                // The preview is up before the main window goes.
                                EXPECT_TRUE(preview.shown);
                                mainHidden = true;
                            },
                            ui, {});

    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(preview.picture.isNull());
    EXPECT_TRUE(QFileInfo(preview.excelFile).isFile());
    EXPECT_EQ(QFileInfo(preview.excelFile).absolutePath(),
              QFileInfo(scratch.path()).absoluteFilePath());
    EXPECT_TRUE(preview.shown);
    EXPECT_TRUE(mainHidden);
    // Only the workbook stays behind; the template file is gone.
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files),
              QStringList{QFileInfo(preview.excelFile).fileName()});
}

TEST(DesktopGeneration, ThePreviewIsToldWhenTheTableGrewPastTheTemplatesRows) {
    test::FakeUserInteraction ui;
    QTemporaryDir scratch;
    for (int players : {27, 28}) {
        roster::Roster roster;
        for (int k = 1; k <= players; ++k)
            roster.players.push_back({QStringLiteral("Player %1").arg(k), {}, {}, {}, {}});
        test::RecordingPreview preview;
        app::generateAndPreview(roster, scratch.path(), preview, {}, ui, {});
        EXPECT_EQ(preview.grownTable, players > 27) << players;
        EXPECT_FALSE(preview.picture.isNull());
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST(DesktopGeneration, AFailedStepIsReportedWithItsNumberAndThePreviewStillOpensEmpty) {
    test::FakeUserInteraction ui;
    QTemporaryDir scratch;
    const QString missing = scratch.path() + QStringLiteral("/no-such-folder");
    test::RecordingPreview preview;
    preview.picture = QImage(4, 4, QImage::Format_RGB32);  // an earlier roster's picture
    bool mainHidden = false;

    app::generateAndPreview(roster::Roster{}, missing, preview, [&] { mainHidden = true; }, ui, {});

    const auto reports = ui.errorReports();
    ASSERT_GE(reports.size(), 2u);
    // The first failure is writing the template into the missing folder.
    EXPECT_TRUE(
        reports.front().text.contains(reportText(QStringLiteral("Invoice.GenerateReport0 "), 120)))
        << reports.front().text.toStdString();
    EXPECT_TRUE(reports.front().text.contains(missing)) << reports.front().text.toStdString();
    // The last is the missing picture at the hand-over; the preview is left empty.
    EXPECT_TRUE(
        reports.back().text.contains(reportText(QStringLiteral("Invoice.GenerateReport0 "), 184)))
        << reports.back().text.toStdString();
    EXPECT_TRUE(preview.picture.isNull());
    EXPECT_TRUE(preview.shown);
    EXPECT_TRUE(mainHidden);
}

}  // namespace
