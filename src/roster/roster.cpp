#include "roster/roster.h"

#include <stdexcept>

namespace kelvaron::roster {

const std::array<RosterBoxInfo, 6> kRosterBoxes{{
    {RosterBox::Team, &Roster::team, "Team Name:", "0 Team Name"},
    {RosterBox::Season, &Roster::season, "Year / Season:", "1 Year / Season"},
    {RosterBox::Organization, &Roster::organization, "Organization:", "2 Organization"},
    {RosterBox::CoachName, &Roster::coachName, "Coach's Name:", "13 Coach's Name"},
    {RosterBox::CoachPhone, &Roster::coachPhone, "Phone Number:", "14 Phone Number"},
    {RosterBox::CoachEmail, &Roster::coachEmail, "Email Address:", "15 Email Address"},
}};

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
            throw std::out_of_range("a player has five fields");
    }
}

const FieldValue& Player::field(int index) const { return const_cast<Player&>(*this).field(index); }

std::vector<Player> playersOf(const PlayerTable& table) {
    std::vector<Player> players(static_cast<std::size_t>(table.recordCount()));
    const int fields = std::min(table.fieldCount(), Player::kFieldCount);
    for (int row = 0; row < table.recordCount(); ++row)
        for (int f = 0; f < fields; ++f) players[row].field(f) = table.at(row, f);
    return players;
}

PlayerTable tableOf(const std::vector<Player>& players) {
    PlayerTable table = PlayerTable::standard();
    for (const Player& player : players) {
        table.addNew();
        for (int f = 0; f < Player::kFieldCount; ++f) table.setValue(f, player.field(f));
    }
    if (table.recordCount() > 0) table.moveFirst();
    return table;
}

}  // namespace kelvaron::roster
