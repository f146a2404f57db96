/*
 * Shows a modal table for a roster file's columns: one row per heading, with its sample values and
 * a combo box for what the column fills. Each combo starts at the target that roleOfHeading gives
 * for the heading under the current choices. After the dialog is accepted, choices() reads the
 * combos back in column order and keys each pick by its heading in normalised form. matchColumns
 * ties the two together and returns nothing when the dialog is cancelled.
 */
#include "mainwindow/column_matching_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "roster/column_choice_store.h"

namespace kelvaron::mainwindow {

ColumnMatchingDialog::ColumnMatchingDialog(const roster::ColumnPreview& preview,
                                           const roster::ColumnChoices& current, QWidget* parent)
    : QDialog(parent), preview_(preview) {
    setObjectName(QStringLiteral("columnMatchingDialog"));
    setWindowTitle(QStringLiteral("Match Columns"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Choose what each column of the file holds. The choice is remembered "
                       "for files with the same headings."),
        this));

    // The table has sampleColumns + 2 columns: the heading, one per sample row, and the combo box
    // last; if kPreviewRows were 3, the captions would be Column, Row 1 to Row 3, Fills, and the
    // combo would sit in column 4.
    const int sampleColumns = roster::ColumnPreview::kPreviewRows;
    table_ = new QTableWidget(static_cast<int>(preview.headings.size()), sampleColumns + 2, this);
    table_->setObjectName(QStringLiteral("columnTable"));
    QStringList captions{QStringLiteral("Column")};
    for (int r = 1; r <= sampleColumns; ++r) captions << QStringLiteral("Row %1").arg(r);
    captions << QStringLiteral("Fills");
    table_->setHorizontalHeaderLabels(captions);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < static_cast<int>(preview.headings.size()); ++c) {
        const QString& heading = preview.headings[c];
        table_->setItem(c, 0, new QTableWidgetItem(heading));
        // A preview with fewer rows than sampleColumns leaves the remaining cells empty, and
        // value(c) gives an empty string for a row shorter than the headings.
        for (int r = 0; r < static_cast<int>(preview.rows.size()) && r < sampleColumns; ++r)
            table_->setItem(c, r + 1, new QTableWidgetItem(preview.rows[r].value(c)));
        auto* combo = new QComboBox(table_);
        combo->setObjectName(QStringLiteral("target%1").arg(c));
        for (const auto& target : roster::kColumnTargets)
            combo->addItem(roster::targetName(target));
        // When no target matches the role, the combo keeps index 0, which the first addItem
        // selected.
        const auto role = roster::targetOfRole(roster::roleOfHeading(heading, current));
        for (int i = 0; i < static_cast<int>(roster::kColumnTargets.size()); ++i)
            if (roster::kColumnTargets[i] == role) combo->setCurrentIndex(i);
        table_->setCellWidget(c, sampleColumns + 1, combo);
        // `targets_` holds the combos in column order, so index c in choices() lines up with
        // heading c.
        targets_.push_back(combo);
    }
    table_->resizeColumnsToContents();
    layout->addWidget(table_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("columnMatchingButtons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 360);
}

roster::ColumnChoices ColumnMatchingDialog::choices() const {
    roster::ColumnChoices out;
    for (std::size_t c = 0; c < targets_.size(); ++c) {
        // Empty normalised headings are skipped, and a later column whose heading normalises to
        // the same key replaces an earlier column's pick.
        const QString key = roster::normalisedHeading(preview_.headings[static_cast<int>(c)]);
        if (key.isEmpty()) continue;
        out[key] = roster::kColumnTargets[static_cast<std::size_t>(targets_[c]->currentIndex())];
    }
    return out;
}

std::optional<roster::ColumnChoices> matchColumns(const roster::ColumnPreview& preview,
                                                  const roster::ColumnChoices& current) {
    // The dialog's parent is the active window, and exec() blocks until it is closed.
    ColumnMatchingDialog dialog(preview, current, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choices();
}

}  // namespace kelvaron::mainwindow
