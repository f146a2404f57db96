// The roster JSON reader on arbitrary bytes. A RosterFileError is the
// documented refusal; anything else is a finding. What is accepted has passed
// the limit check, so the grid's model must take its players and give them
// back unchanged.

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "mainwindow/player_grid_model.h"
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
    mainwindow::PlayerGridModel model;
    model.setPlayers(input.players);  // throws (a finding) on a field it cannot hold
    if (model.rowCount() != static_cast<int>(input.players.size())) std::abort();
    if (model.players() != input.players) std::abort();
    return 0;
}
