// The roster JSON reader on arbitrary bytes. A RosterFileError is the
// documented refusal; anything else is a finding. What is accepted has passed
// the limit check, so it must go into a player table and come back out
// unchanged.

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "roster/roster_files.h"

using namespace kelvaron;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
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
