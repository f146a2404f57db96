/*
 * Holds the table of the six roster boxes, the player field headings and index access to a
 * player's five fields. kRosterBoxes is indexed directly by a RosterBox value, so boxInfo depends
 * on its entries standing in enum order. Player::field maps 0 to 4 onto the members in the same
 * column order as the headings, and the const overload reuses the non-const one.
 */
#include "roster/roster.h"

#include <stdexcept>

namespace kelvaron::roster {

// Entries must stay in RosterBox order, because boxInfo picks an entry by the enum's numeric
// value.
const std::array<RosterBoxInfo, 6> kRosterBoxes{{
    {RosterBox::Team, &Roster::team, "Team Name:", "0 Team Name"},
    {RosterBox::Season, &Roster::season, "Year / Season:", "1 Year / Season"},
    {RosterBox::Organization, &Roster::organization, "Organization:", "2 Organization"},
    {RosterBox::CoachName, &Roster::coachName, "Coach's Name:", "13 Coach's Name"},
    {RosterBox::CoachPhone, &Roster::coachPhone, "Phone Number:", "14 Phone Number"},
    {RosterBox::CoachEmail, &Roster::coachEmail, "Email Address:", "15 Email Address"},
}};

const QStringList& playerFieldNames() {
    // Built once on the first call and shared afterwards; position f here names the field that
    // Player::field(f) returns.
    static const QStringList names{QStringLiteral("Player Name"), QStringLiteral("Birthdate"),
                                   QStringLiteral("Phone Number"), QStringLiteral("Email Address"),
                                   QStringLiteral("Parent Name")};
    return names;
}

// The enum value is the array index: Team gives entry 0, CoachEmail entry 5.
const RosterBoxInfo& boxInfo(RosterBox box) { return kRosterBoxes[static_cast<std::size_t>(box)]; }

FieldValue& Player::field(int index) {
    switch (index) {
        case 0:
            return name;
        case 1:
            return birthdate;
        case 2:
            return phone;
        case 3:
            return email;
        case 4:
            return parent;
        default:
            // Any index outside 0 to 4, negative ones included, throws.
            throw std::out_of_range("a player has five fields");
    }
}

// Casting away const is sound here because the non-const overload changes nothing and its result
// is handed back as const.
const FieldValue& Player::field(int index) const { return const_cast<Player&>(*this).field(index); }

}  // namespace kelvaron::roster
