#pragma once
// Which player field a column heading names. Headings are compared ignoring
// case, accents, blanks and punctuation, so "E-mail", "EMAIL" and "e mail"
// are one, as are "Prénom" and "prenom". English, German, French, Spanish,
// Italian, Dutch and Portuguese headings are known.

#include <QString>
#include <map>
#include <optional>

namespace kelvaron::roster {

// What a column holds. A first name and a last name together make the
// player's name ("First Last"). The contact roles are a parent's,
// guardian's or emergency contact's: they fill the player's phone, e-mail
// and parent's name when the file has no player column for them.
enum class ColumnRole {
    Name,
    FirstName,
    LastName,
    Birthdate,
    Phone,
    Email,
    Parent,
    ContactFirstName,
    ContactLastName,
    ContactPhone,
    ContactEmail,
};

// The role a heading names, or nullopt for a column the roster has no use for.
std::optional<ColumnRole> roleOfHeading(const QString& heading);

// Targets chosen by hand for a file's columns, by normalised heading; a
// nullopt target leaves the column out.
using ColumnChoices = std::map<QString, std::optional<ColumnRole>>;

// The role of `heading`: the one chosen for it when there is a choice, else
// the one it names.
std::optional<ColumnRole> roleOfHeading(const QString& heading, const ColumnChoices& choices);

// The heading compared: letters and digits only, without accents, in lower
// case.
QString normalisedHeading(const QString& heading);

// The player field (0 to 4) a role fills.
int fieldOfRole(ColumnRole role);

}  // namespace kelvaron::roster
