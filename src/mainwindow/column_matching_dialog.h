#pragma once
// Matching a file's columns by hand: each column of the file with its first
// rows, and the field it fills (none, name, first name, last name, birth
// date, phone, e-mail, parent's name), first as the reader would take it.

#include <QDialog>
#include <optional>

#include "roster/heading_names.h"
#include "roster/import_summary.h"

class QComboBox;
class QTableWidget;

namespace kelvaron::mainwindow {

class ColumnMatchingDialog : public QDialog {
    Q_OBJECT
  public:
    // `current`: choices already made for these headings (they win over
    // what the headings name).
    ColumnMatchingDialog(const roster::ColumnPreview& preview, const roster::ColumnChoices& current,
                         QWidget* parent = nullptr);

    // The target of every column, by normalised heading.
    roster::ColumnChoices choices() const;

  private:
    roster::ColumnPreview preview_;
    QTableWidget* table_ = nullptr;
    std::vector<QComboBox*> targets_;
};

// Shows the dialog; the choices when the user accepts it.
std::optional<roster::ColumnChoices> matchColumns(const roster::ColumnPreview& preview,
                                                  const roster::ColumnChoices& current);

}  // namespace kelvaron::mainwindow
