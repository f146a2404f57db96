// A roster of 10,000 players through the generation: every row is written in
// order below the template's rows, and the picture and workbook are handed over.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "fake_clipboard.h"
#include "recording_preview.h"
#include "fake_roster_window.h"
#include "fake_user_interaction.h"
#include "spreadsheet/biff8.h"
#include "workbook/generate_report.h"
#include "workbook/session_helpers.h"

using namespace kelvaron;
namespace ss = kelvaron::spreadsheet;

namespace {

constexpr int kPlayers = 10000;

std::string cellText(const ss::Sheet& sheet, int row, int col) {
    const ss::Cell* cell = sheet.find(row, col);
    if (!cell) return "<none>";
    if (cell->value.kind == ss::Value::Kind::Number)
        return std::to_string(static_cast<long long>(cell->value.number));
    return cell->value.kind == ss::Value::Kind::Text ? cell->value.text : "<other>";
}

TEST(LargeRoster, GenerationWritesTenThousandPlayersInOrder) {
    QTemporaryDir temp;
    const QByteArray oldTemp = qgetenv("TEMP");
    qputenv("TEMP", temp.path().toUtf8());
    workbook::setProcessLister([] { return std::vector<workbook::ProcessInfo>{}; });
    test::FakeUserInteraction ui;
    test::FakeClipboard clipboard;

    std::vector<test::PlayerRow> rows;
    for (int i = 1; i <= kPlayers; ++i)
        rows.push_back(test::textRow(i == 5000 ? QString() : QStringLiteral("Player %1").arg(i), "",
                                     QStringLiteral("555 %1").arg(i), "",
                                     QStringLiteral("Parent %1").arg(i)));
    test::FakeRosterWindow window(test::makePlayerTable(rows));
    window.playerTable().setPosition(kPlayers - 1);
    test::RecordingPreview preview;
    workbook::GenerateReport0(window, preview);
    workbook::setProcessLister({});
    if (oldTemp.isNull())
        qunsetenv("TEMP");
    else
        qputenv("TEMP", oldTemp);

    EXPECT_TRUE(ui.errorReports().empty()) << ui.errorReports()[0].text.toStdString();
    EXPECT_TRUE(preview.shown);
    EXPECT_FALSE(preview.picture.isNull());
    EXPECT_EQ(window.playerTable().position(), kPlayers - 1);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files),
              QStringList{QFileInfo(preview.excelFile).fileName()});

    const ss::Workbook book = ss::biff8::loadWorkbookFile(preview.excelFile.toStdString());
    const ss::Sheet& sheet = book.sheets().at(0);
    // Player k is on sheet row 11 + k (zero-based row 10 + k): number in B, name in C, parent in G.
    for (int k : {1, 27, 28, 4999, 5001, kPlayers}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(cellText(sheet, 10 + k, 1), std::to_string(k));
        EXPECT_EQ(cellText(sheet, 10 + k, 2), QStringLiteral("Player %1").arg(k).toStdString());
        EXPECT_EQ(cellText(sheet, 10 + k, 6), QStringLiteral("Parent %1").arg(k).toStdString());
    }
    // The blank name leaves its row unwritten.
    const ss::Cell* skipped = sheet.find(10 + 5000, 2);
    EXPECT_TRUE(!skipped || skipped->value.kind == ss::Value::Kind::Empty);
}

}  // namespace
