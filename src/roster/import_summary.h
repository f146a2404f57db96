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

// A file's columns as the window's column matching shows them: the
// headings and the first rows under them.
struct ColumnPreview {
    QStringList headings;
    std::vector<QStringList> rows;  // at most kPreviewRows, each as long as `headings`
    static constexpr int kPreviewRows = 3;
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
    // How the birth dates were read, when their order mattered: "Birth dates
    // read day-first: "14/03/2013" on line 5."
    QString dates;
    // What the reading changed or doubts, one sentence each, naming its line
    // or row where it has one: a row with more fields than headings, a birth
    // date that is no date or lies in the future, a quote inside an unquoted
    // field, characters dropped.
    QStringList warnings;

    // The summary in a few lines for a person, every heading quoted on one
    // line and shortened, at most a few dozen of them:
    //   12 players from a CSV file (semicolon-separated, Windows-1252).
    //   Columns used: "First Name" + "Last Name" as Player Name, ...
    //   Columns ignored: "Jersey", "Position".
    //   Birth dates read day-first: "14/03/2013" on line 5.
    //   Warning: line 7: birth date "32/13/2012" is not a date; kept as written.
    QString text() const;
};

// Puts warnings in the order of the line or row they name ("line 4: ...",
// "row 7: ..."); those naming none come first, each group as it was.
void sortWarningsByPlace(QStringList& warnings);

}  // namespace kelvaron::roster
