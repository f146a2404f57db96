// The roster JSON reader of the headless command on arbitrary bytes. A
// RosterInputError is the documented refusal; anything else is a finding.
// What is accepted must pass the limit check or be refused by it, and must go
// into a roster window without failing.

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "roster/roster_data.h"
#include "workbook/roster_input.h"

using namespace kelvaron;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    workbook::RosterInput input;
    try {
        input = workbook::parseRosterJson(bytes);
        workbook::checkRosterLimits(input);
    } catch (const workbook::RosterInputError&) {
        return 0;
    }
    roster::RosterData window;
    workbook::applyRoster(input, window);
    if (window.playerTable().recordCount() != static_cast<int>(input.players.size())) std::abort();
    for (const auto& [box, text] : input.boxes)
        if (window.boxText(box) != text) std::abort();
    return 0;
}
