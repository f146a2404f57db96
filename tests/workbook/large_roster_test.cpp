// A roster of 10,000 players through the generation: the table grows, every
// row is written in order, and the workbook and its picture come out.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "spreadsheet/biff8.h"
#include "workbook/picture_generation.h"
#include "workbook_test_support.h"

namespace kelvaron {
namespace {

namespace ss = spreadsheet;

constexpr int kPlayers = 10000;

std::string cellText(const ss::Sheet& sheet, int row, int col) {
    return test::cellText(sheet, ss::cellAddress({row, col}));
}

TEST(LargeRoster, GenerationWritesTenThousandPlayersInOrder) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    roster::Roster roster;
    for (int i = 1; i <= kPlayers; ++i)
        roster.players.push_back(
            test::player(i == 5000 ? QString() : QStringLiteral("Player %1").arg(i), "",
                         QStringLiteral("555 %1").arg(i), "", QStringLiteral("Parent %1").arg(i)));

    workbook::GenerationOptions options;
    options.locale = {};
    const test::PicturedGeneration generation =
        test::generateWithPicture(roster, scratch.path(), options);

    ASSERT_TRUE(generation.succeeded())
        << generation.failures[0].line << ": " << generation.failures[0].description.toStdString();
    EXPECT_TRUE(generation.picture && !generation.picture->isNull());
    EXPECT_EQ(test::filesIn(scratch.path()),
              QStringList{QFileInfo(generation.workbookFile).fileName()});

    const ss::Workbook book = ss::biff8::loadWorkbookFile(generation.workbookFile.toStdString());
    const ss::Sheet& sheet = book.sheets().at(0);
    // Player k is on sheet row 11 + k (zero-based row 10 + k): number in B,
    // name in C, parent in G.
    for (int k : {1, 27, 28, 4999, 5001, kPlayers}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(cellText(sheet, 10 + k, 1), std::to_string(k));
        EXPECT_EQ(cellText(sheet, 10 + k, 2), QStringLiteral("Player %1").arg(k).toStdString());
        EXPECT_EQ(cellText(sheet, 10 + k, 6), QStringLiteral("Parent %1").arg(k).toStdString());
    }
    // The blank name leaves its row unwritten.
    const ss::Cell* skipped = sheet.find(10 + 5000, 2);
    EXPECT_TRUE(!skipped || skipped->value.isEmpty());
    EXPECT_EQ(cellText(sheet, 10 + 5000, 1), "");
    // The staff and count sections follow the last player, and the count
    // counts every named player.
    EXPECT_EQ(cellText(sheet, 10 + kPlayers + 2, 1), "ADDITIONAL STAFF NAMES");
    EXPECT_EQ(cellText(sheet, 10 + kPlayers + 9, 1), std::to_string(kPlayers - 1));
}

}  // namespace
}  // namespace kelvaron
