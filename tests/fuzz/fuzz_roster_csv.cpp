// The roster CSV reader of the headless command on arbitrary bytes. A
// RosterInputError is the documented refusal; anything else is a finding.
// An accepted file gives players of five fields each, and quoting every field
// of what was read and reading it again gives the same players.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "workbook/roster_input.h"

using namespace kelvaron;

namespace {

QByteArray quoted(const roster::FieldValue& value) {
    QString text = value ? *value : QString();
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return "\"" + text.toUtf8() + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    workbook::RosterInput input;
    try {
        input = workbook::parseRosterCsv(bytes);
    } catch (const workbook::RosterInputError&) {
        return 0;
    }
    try {
        workbook::checkRosterLimits(input);
    } catch (const workbook::RosterInputError&) {
    }

    // Written back with every field quoted, in the standard column order.
    QByteArray text = "Player Name,Birthdate,Phone Number,Email Address,Parent Name\r\n";
    for (const auto& player : input.players) {
        for (std::size_t f = 0; f < player.size(); ++f) text += (f ? "," : "") + quoted(player[f]);
        text += "\r\n";
    }
    workbook::RosterInput again;
    try {
        again = workbook::parseRosterCsv(text);
    } catch (const workbook::RosterInputError&) {
        std::abort();
    }
    if (again.players.size() != input.players.size()) std::abort();
    for (std::size_t p = 0; p < input.players.size(); ++p)
        for (std::size_t f = 0; f < 5; ++f) {
            const QString a = input.players[p][f] ? *input.players[p][f] : QString();
            const QString b = again.players[p][f] ? *again.players[p][f] : QString();
            if (a != b) std::abort();
        }
    return 0;
}
