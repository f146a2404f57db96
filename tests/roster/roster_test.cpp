/*
 * Checks the roster's two static tables. One is the six text boxes, each tied to a Roster member
 * through a pointer-to-member, a caption and a settings key. The other is the five player columns,
 * each tied to a Player field by index. Entries are compared by position, so reordering
 * kRosterBoxes fails even when every entry is still present.
 */
#include "roster/roster.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvaron;
using roster::Player;
using roster::Roster;

namespace {

TEST(RosterBoxes, KeepTheirCaptionsAndStoreKeys) {
    struct Expected {
        roster::RosterBox box;
        // A pointer to a QString member of Roster, so the test can match it against the table's
        // member field by identity, not by value.
        QString Roster::*member;
        const char* caption;
        const char* key;
    };
    const Expected expected[] = {
        {roster::RosterBox::Team, &Roster::team, "Team Name:", "0 Team Name"},
        {roster::RosterBox::Season, &Roster::season, "Year / Season:", "1 Year / Season"},
        {roster::RosterBox::Organization, &Roster::organization, "Organization:", "2 Organization"},
        {roster::RosterBox::CoachName, &Roster::coachName, "Coach's Name:", "13 Coach's Name"},
        {roster::RosterBox::CoachPhone, &Roster::coachPhone, "Phone Number:", "14 Phone Number"},
        {roster::RosterBox::CoachEmail, &Roster::coachEmail, "Email Address:", "15 Email Address"},
    };
    // The count is checked first with ASSERT so the indexed loop below never reads past either
    // array.
    ASSERT_EQ(roster::kRosterBoxes.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const roster::RosterBoxInfo& info = roster::kRosterBoxes[i];
        EXPECT_EQ(info.box, expected[i].box) << i;
        EXPECT_EQ(info.member, expected[i].member) << i;
        EXPECT_STREQ(info.caption, expected[i].caption);
        EXPECT_STREQ(info.settingsKey, expected[i].key);
        // boxInfo must return a reference into kRosterBoxes itself, not a copy, so addresses are
        // compared.
        EXPECT_EQ(&roster::boxInfo(expected[i].box), &info);
    }
    Roster roster;
    // boxText yields a writable reference: writing "555" through it must change coachPhone in
    // place.
    roster::boxText(roster, roster::RosterBox::CoachPhone) = "555";
    EXPECT_EQ(roster.coachPhone, "555");
}

TEST(Player, FieldsInTheColumnOrderOfTheTable) {
    Player player{QString("Ann"), QString("1/2/2010"), std::nullopt, QString("a@b.c"),
                  QString("Mom")};
    const QStringList& columns = roster::playerFieldNames();
    EXPECT_EQ(columns, (QStringList{"Player Name", "Birthdate", "Phone Number", "Email Address",
                                    "Parent Name"}));
    // field(i) returns a reference to the member, so comparing addresses proves which member each
    // column index maps to.
    EXPECT_EQ(&player.field(0), &player.name);
    EXPECT_EQ(&player.field(1), &player.birthdate);
    EXPECT_EQ(&player.field(2), &player.phone);
    EXPECT_EQ(&player.field(3), &player.email);
    EXPECT_EQ(&player.field(4), &player.parent);
    // Indexes just outside 0..4 on either side must throw instead of wrapping or clamping.
    EXPECT_THROW(player.field(5), std::out_of_range);
    EXPECT_THROW(player.field(-1), std::out_of_range);
}

}  // namespace
