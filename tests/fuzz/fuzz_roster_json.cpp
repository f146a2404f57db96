// The roster JSON reader on arbitrary bytes. A RosterFileError is the
// documented refusal; anything else is a finding. What is accepted has passed
// the limit check, so it must go into a player table and come back out
// unchanged. What the quick way reads, Qt's document must read the same.

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "roster/roster_files.h"
#include "roster/roster_json_quick.h"

using namespace kelvaron;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<roster::Roster> quick = roster::quickRosterJson(bytes)) {
        try {
            if (roster::readRosterJsonDocument(bytes) != *quick) std::abort();
        } catch (const roster::RosterFileError&) {
            // Only the limits may refuse what the quick way read.
            try {
                roster::checkRosterLimits(*quick);
            } catch (const roster::RosterFileError&) {
                return 0;
            }
            std::abort();
        }
    }
    roster::Roster input;
    try {
        input = roster::parseRosterJson(bytes);
        roster::checkRosterLimits(input);
    } catch (const roster::RosterFileError&) {
        return 0;
    }
    for (const roster::RosterBoxInfo& box : roster::kRosterBoxes)
        if ((input.*box.member).size() > roster::kMaxBoxLength) std::abort();
    const roster::PlayerTable table = roster::tableOf(input.players);
    if (table.recordCount() != static_cast<int>(input.players.size())) std::abort();
    if (roster::playersOf(table) != input.players) std::abort();
    return 0;
}
