// The roster CSV reader on arbitrary bytes. A RosterFileError is the
// documented refusal; anything else is a finding. An accepted file gives
// players of five fields each, and quoting every field of what was read and
// reading it again gives the same players.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "roster/roster_files.h"

using namespace kelvaron;

namespace {

QByteArray quoted(const roster::FieldValue& value) {
    QString text = value ? *value : QString();
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return "\"" + text.toUtf8() + "\"";
}

QString textOf(const roster::FieldValue& value) { return value ? *value : QString(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    roster::Roster input;
    try {
        input = roster::parseRosterCsv(bytes);
    } catch (const roster::RosterFileError&) {
        return 0;
    }

    // Written back with every field quoted, in the standard column order.
    QByteArray text = "Player Name,Birthdate,Phone Number,Email Address,Parent Name\r\n";
    for (const roster::Player& player : input.players) {
        for (int f = 0; f < roster::Player::kFieldCount; ++f)
            text += (f ? "," : "") + quoted(player.field(f));
        text += "\r\n";
    }
    roster::Roster again;
    try {
        again = roster::parseRosterCsv(text);
    } catch (const roster::RosterFileError&) {
        std::abort();
    }
    if (again.players.size() != input.players.size()) std::abort();
    for (std::size_t p = 0; p < input.players.size(); ++p)
        for (int f = 0; f < roster::Player::kFieldCount; ++f)
            if (textOf(input.players[p].field(f)) != textOf(again.players[p].field(f)))
                std::abort();
    return 0;
}
