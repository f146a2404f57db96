#pragma once
// A roster as plain data: the team, the coach and the players. The main
// window shows one, the settings store keeps one, roster files bring one in,
// and the generation turns one into a workbook.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace kelvaron::roster {

// A field value; std::nullopt is null.
using FieldValue = std::optional<QString>;

// The most characters a player field holds.
inline constexpr int kFieldMaxLength = 1024;

// The five field names, in column order; also the grid's column headings.
const QStringList& playerFieldNames();

// One player; a field without a value is null (std::nullopt).
struct Player {
    FieldValue name;
    FieldValue birthdate;
    FieldValue phone;
    FieldValue email;
    FieldValue parent;

    static constexpr int kFieldCount = 5;
    // The fields in column order (name, birthdate, phone,
    // e-mail, parent), 0 to 4.
    FieldValue& field(int index);
    const FieldValue& field(int index) const;

    bool operator==(const Player&) const = default;
};

struct Roster {
    QString team;
    QString season;
    QString organization;
    QString coachName;
    QString coachPhone;
    QString coachEmail;
    std::vector<Player> players;

    bool operator==(const Roster&) const = default;
};

// The six text fields of a roster, in the order the window shows them.
enum class RosterBox { Team, Season, Organization, CoachName, CoachPhone, CoachEmail };

// What is known of each box: its member, its caption in the window and its
// key in the settings store.
struct RosterBoxInfo {
    RosterBox box;
    QString Roster::*member;
    const char* caption;      // "Team Name:"
    const char* settingsKey;  // "0 Team Name"
};
extern const std::array<RosterBoxInfo, 6> kRosterBoxes;

const RosterBoxInfo& boxInfo(RosterBox box);
inline QString& boxText(Roster& roster, RosterBox box) { return roster.*boxInfo(box).member; }
inline const QString& boxText(const Roster& roster, RosterBox box) {
    return roster.*boxInfo(box).member;
}

}  // namespace kelvaron::roster
