// The roster-file reader on arbitrary bytes (text of any separator and
// encoding, or a workbook; and the same bytes as a JSON roster). A
// RosterFileError is the documented refusal; anything else is a finding.
// What is accepted holds no more players than the sheet takes and no
// character that is no text; written out as our CSV and read again, it
// keeps its players; a second round changes nothing at all.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "roster/example_roster.h"
#include "roster/players_csv.h"
#include "roster/roster_files.h"
#include "roster/text_cleaning.h"

using namespace kelvaron;

namespace {

std::vector<roster::Player> reread(const std::vector<roster::Player>& players) {
    try {
        return roster::readRosterBytes(roster::playersCsv(players), "again.csv").roster.players;
    } catch (const roster::RosterFileError&) {
        std::abort();
    }
}

// True when every text of `roster` is clean: no character the readers drop,
// no half of a surrogate pair.
bool isClean(const roster::Roster& roster) {
    auto clean = [](QString text) { return roster::dropUnsafeCharacters(text) == 0; };
    for (const roster::RosterBoxInfo& box : roster::kRosterBoxes)
        if (!clean(roster.*box.member)) return false;
    for (const roster::Player& player : roster.players)
        for (int f = 0; f < roster::Player::kFieldCount; ++f)
            if (player.field(f) && !clean(*player.field(f))) return false;
    return roster.players.size() <= static_cast<std::size_t>(roster::kMaxPlayers);
}

void checkJson(const QByteArray& bytes) {
    try {
        if (!isClean(roster::readRosterBytes(bytes, "roster.json").roster)) std::abort();
    } catch (const roster::RosterFileError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkJson(bytes);
    roster::RosterImport import;
    try {
        import = roster::readRosterBytes(bytes, "roster.csv");
    } catch (const roster::RosterFileError&) {
        return 0;
    }
    if (import.summary.text().isEmpty() || !isClean(import.roster)) std::abort();

    std::vector<roster::Player> first = import.roster.players;
    std::erase_if(first, roster::isBlankPlayer);
    if (first.empty()) return 0;
    const std::vector<roster::Player> second = reread(first);
    if (second.size() != first.size()) std::abort();
    // Dates may be completed once (a two-digit year, a column's order); every
    // other field comes back as read.
    for (std::size_t p = 0; p < first.size(); ++p)
        for (int f = 0; f < roster::Player::kFieldCount; ++f)
            if (f != 1 && first[p].field(f).value_or(QString()) != second[p].field(f)) std::abort();
    if (reread(second) != second) std::abort();
    return 0;
}
