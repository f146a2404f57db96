#include "roster/players_csv.h"

#include "roster/example_roster.h"

namespace kelvaron::roster {

namespace {

// A field is quoted when it holds a separator, a quote or a line break, or
// starts or ends with a blank a reader might drop.
QString csvField(const QString& text) {
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char(';')) ||
                       text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote) return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QByteArray playersCsv(const std::vector<Player>& players) {
    QString text = playerFieldNames().join(QLatin1Char(',')) + QLatin1String("\r\n");
    for (const Player& player : players) {
        if (isBlankPlayer(player)) continue;
        for (int f = 0; f < Player::kFieldCount; ++f) {
            if (f > 0) text += QLatin1Char(',');
            text += csvField(player.field(f).value_or(QString()));
        }
        text += QLatin1String("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace kelvaron::roster
