#pragma once
// What reading a roster file found: where the players came from, how many
// there are, which columns filled which field and which were left out. The
// headless commands print it; the window shows it before the players go in.

#include <QString>
#include <QStringList>
#include <vector>

namespace kelvaron::roster {

// One field of the player and the column headings that filled it, as the
// file wrote them ("First Name" and "Last Name" for "Player Name").
struct ColumnUse {
    QString field;
    QStringList headings;
    bool operator==(const ColumnUse&) const = default;
};

struct ImportSummary {
    // What the file is: "a JSON roster file", "a CSV file (semicolon-separated,
    // Windows-1252)", "a Kelvaron roster workbook", "sheet "Players" of a
    // workbook".
    QString source;
    int players = 0;
    // The file carries the team and coach boxes (a JSON roster with any of
    // them, a Kelvaron roster workbook), so they come in with the players.
    bool carriesBoxes = false;
    std::vector<ColumnUse> used;
    QStringList ignored;  // headings of the columns left out, as written
    // What the reading changed or doubts, one sentence each.
    QStringList warnings;

    // The summary in a few lines for a person, every heading quoted on one
    // line and shortened, at most a few dozen of them:
    //   12 players from a CSV file (semicolon-separated, Windows-1252).
    //   Columns used: "First Name" + "Last Name" as Player Name, ...
    //   Columns ignored: "Jersey", "Position".
    //   Warning: ...
    QString text() const;
};

}  // namespace kelvaron::roster
