// The Match Columns dialog on real widgets: each column with its first rows
// and its target, first as the reader would take it (or as chosen before).

#include "mainwindow/column_matching_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableWidget>

using namespace kelvaron;
using roster::ColumnRole;

namespace {

TEST(ColumnMatchingDialog, ShowsTheColumnsAndGivesTheTargetsChosen) {
    roster::ColumnPreview preview;
    preview.headings = {"Kid", "Mother's Cell", "DOB", "Shirt"};
    preview.rows = {{"Ada", "555 1", "3/14/2012", "7"}, {"Bo", "", "", "9"}};
    mainwindow::ColumnMatchingDialog dialog(preview, {{"shirt", std::nullopt}});
    auto* table = dialog.findChild<QTableWidget*>("columnTable");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->item(1, 0)->text(), "Mother's Cell");
    EXPECT_EQ(table->item(1, 1)->text(), "555 1");
    EXPECT_EQ(table->item(0, 2)->text(), "Bo");
    auto target = [&](int c) {
        return dialog.findChild<QComboBox*>(QStringLiteral("target%1").arg(c));
    };
    // As read: nothing for "Kid", a mother's cell is the phone, "DOB" the birth date.
    EXPECT_EQ(target(0)->currentText(), "none");
    EXPECT_EQ(target(1)->currentText(), "phone");
    EXPECT_EQ(target(2)->currentText(), "birth date");
    EXPECT_EQ(target(3)->currentText(), "none");
    EXPECT_EQ(target(0)->count(), 8);

    target(0)->setCurrentIndex(target(0)->findText("name"));
    target(3)->setCurrentIndex(target(3)->findText("parent's name"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>("columnMatchingButtons");
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.choices(), (roster::ColumnChoices{{"kid", ColumnRole::Name},
                                                       {"motherscell", ColumnRole::Phone},
                                                       {"dob", ColumnRole::Birthdate},
                                                       {"shirt", ColumnRole::Parent}}));
}

}  // namespace
