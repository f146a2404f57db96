#pragma once
// Columns matched by hand, remembered for the next file with the same
// headings, in a file of their own in the user's configuration folder
// (column-choices.json; the settings store keeps only its own keys):
//   {"<heading set>": {"<heading>": "phone", "<heading>": "none", ...}}
// where a heading set is the file's normalised headings in order, joined
// by "|", and each target is one of targetName's names.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "roster/heading_names.h"

namespace kelvaron::roster {

// The targets a column may be given, in the order a list shows them: none,
// name, first name, last name, birth date, phone, e-mail, parent's name.
inline constexpr std::array<std::optional<ColumnRole>, 8> kColumnTargets{
    std::nullopt,          ColumnRole::Name,  ColumnRole::FirstName, ColumnRole::LastName,
    ColumnRole::Birthdate, ColumnRole::Phone, ColumnRole::Email,     ColumnRole::Parent};

// "none", "name", "first name", "last name", "birth date", "phone",
// "e-mail", "parent's name": for people and for the file.
QString targetName(const std::optional<ColumnRole>& target);

// The target a column shows first: a contact's phone, e-mail or name as the
// field it fills.
std::optional<ColumnRole> targetOfRole(const std::optional<ColumnRole>& role);

// The key of a file's headings.
QString headingSetKey(const QStringList& headings);

class ColumnChoiceStore {
  public:
    // The store in `path`; defaultPath() in the user's configuration folder.
    explicit ColumnChoiceStore(QString path = defaultPath());
    static QString defaultPath();

    // The choices remembered for these headings, or none. A file that
    // cannot be read gives none.
    ColumnChoices choicesFor(const QStringList& headings) const;
    // Remembers `choices` for these headings, the file written whole or not
    // at all. Throws RosterFileError naming the file when it cannot be.
    void remember(const QStringList& headings, const ColumnChoices& choices) const;

  private:
    QString path_;
};

}  // namespace kelvaron::roster
