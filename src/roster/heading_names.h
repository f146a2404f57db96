#pragma once
// Which player field a column heading names. Headings are compared ignoring
// case, blanks and punctuation, so "E-mail", "EMAIL" and "e mail" are one.

#include <QString>
#include <optional>

namespace kelvaron::roster {

// What a column holds. A first name and a last name together make the
// player's name ("First Last").
enum class ColumnRole { Name, FirstName, LastName, Birthdate, Phone, Email, Parent };

// The role a heading names, or nullopt for a column the roster has no use for.
std::optional<ColumnRole> roleOfHeading(const QString& heading);

// The heading compared: letters and digits only, in lower case.
QString normalisedHeading(const QString& heading);

// The player field (0 to 4) a role fills.
int fieldOfRole(ColumnRole role);

}  // namespace kelvaron::roster
