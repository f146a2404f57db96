// The strict JSON roster.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "roster/roster_files.h"

namespace kelvaron::roster {

namespace {

// Every fault becomes a RosterFileError; [[noreturn]] lets the checking helpers end without a
// return value on the failing path.
[[noreturn]] void fail(const QString& message) { throw RosterFileError(message.toStdString()); }

// The order matches Player::field, so the position of a key here is the field index it fills.
const char* const kPlayerKeys[5] = {"name", "birthdate", "phone", "email", "parent"};

// Used only to name the wrong type in error messages; the default case covers an undefined value.
QString typeName(const QJsonValue& v) {
    switch (v.type()) {
        case QJsonValue::Null:
            return QStringLiteral("null");
        case QJsonValue::Bool:
            return QStringLiteral("a boolean");
        case QJsonValue::Double:
            return QStringLiteral("a number");
        case QJsonValue::String:
            return QStringLiteral("a string");
        case QJsonValue::Array:
            return QStringLiteral("an array");
        case QJsonValue::Object:
            return QStringLiteral("an object");
        default:
            return QStringLiteral("undefined");
    }
}

// Returns the string, or throws naming the key and the type found, for example "\"team\" must be a
// string, not a number".
QString requireString(const QJsonValue& v, const QString& key) {
    if (!v.isString())
        fail(QStringLiteral("\"%1\" must be a string, not %2").arg(key, typeName(v)));
    return v.toString();
}

QJsonObject requireObject(const QJsonValue& v, const QString& key) {
    if (!v.isObject())
        fail(QStringLiteral("\"%1\" must be an object, not %2").arg(key, typeName(v)));
    return v.toObject();
}

// `where` is put before the key in the message: empty at the root and "coach." in the coach
// object, giving "unknown key \"coach.fax\"".
void rejectUnknownKeys(const QJsonObject& object, const QStringList& known, const QString& where) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!known.contains(it.key()))
            fail(QStringLiteral("unknown key \"%1%2\"").arg(where, it.key()));
}

}  // namespace

// Every fault throws at once, so no partly read roster is ever returned.
Roster parseRosterJson(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // The offset reported is the one QJsonParseError gives for where parsing stopped.
    if (error.error != QJsonParseError::NoError)
        fail(QStringLiteral("not valid JSON at offset %1: %2")
                 .arg(error.offset)
                 .arg(error.errorString()));
    // A top-level array, string or number is refused here.
    if (!doc.isObject()) fail(QStringLiteral("the roster must be a JSON object"));
    const QJsonObject root = doc.object();
    // Unknown keys are refused before any value is looked at, so an unknown key is reported even
    // when a known key also holds the wrong type.
    rejectUnknownKeys(root, {"team", "season", "organization", "coach", "players"}, QString());

    Roster input;
    const std::pair<const char*, QString Roster::*> topBoxes[] = {
        {"team", &Roster::team},
        {"season", &Roster::season},
        {"organization", &Roster::organization}};
    // A key that is absent leaves its member as the default Roster's empty QString.
    for (const auto& [key, member] : topBoxes)
        if (root.contains(QLatin1String(key)))
            input.*member = requireString(root.value(QLatin1String(key)), QLatin1String(key));

    if (root.contains(QLatin1String("coach"))) {
        const QJsonObject coach =
            requireObject(root.value(QLatin1String("coach")), QStringLiteral("coach"));
        // Only the three coach keys are allowed; each one present must be a string, and null is
        // refused for them, unlike player fields.
        rejectUnknownKeys(coach, {"name", "phone", "email"}, QStringLiteral("coach."));
        const std::pair<const char*, QString Roster::*> coachBoxes[] = {
            {"name", &Roster::coachName},
            {"phone", &Roster::coachPhone},
            {"email", &Roster::coachEmail}};
        for (const auto& [key, member] : coachBoxes)
            if (coach.contains(QLatin1String(key)))
                input.*member =
                    requireString(coach.value(QLatin1String(key)), QStringLiteral("coach.") + key);
    }

    if (root.contains(QLatin1String("players"))) {
        const QJsonValue players = root.value(QLatin1String("players"));
        // An absent "players" key gives a roster with no players, but a present one must be an
        // array, even an empty one.
        if (!players.isArray())
            fail(QStringLiteral("\"players\" must be an array, not %1").arg(typeName(players)));
        const QJsonArray array = players.toArray();
        input.players.reserve(array.size());
        int index = 0;
        for (const QJsonValue& entry : array) {
            // The index is taken before any check, so a message names the zero-based position of
            // the failing entry, for example "players[2]".
            const int i = index++;
            auto where = [i] { return QStringLiteral("players[%1]").arg(i); };
            if (!entry.isObject())
                fail(QStringLiteral("\"%1\" must be an object, not %2")
                         .arg(where(), typeName(entry)));
            const QJsonObject player = entry.toObject();
            // Missing fields are empty text; a null field stays null.
            Player row{QString(), QString(), QString(), QString(), QString()};
            for (auto it = player.begin(); it != player.end(); ++it) {
                const QString key = it.key();
                int field = -1;
                // A linear search over the five keys; no match leaves field at -1.
                for (int f = 0; f < 5; ++f)
                    if (key == QLatin1String(kPlayerKeys[f])) field = f;
                // Checked per key before its value, so the first unknown key in the object's
                // iteration order is the one reported.
                if (field < 0) fail(QStringLiteral("unknown key \"%1.%2\"").arg(where(), key));
                const QJsonValue v = it.value();
                // A value that is neither a string nor null, such as a number, makes requireString
                // throw with the full path, as in "players[0].phone".
                if (v.isString())
                    row.field(field) = v.toString();
                else if (v.isNull())
                    row.field(field) = std::nullopt;
                else
                    requireString(v, where() + QLatin1Char('.') + key);
            }
            // Each player keeps its place from the array.
            input.players.push_back(std::move(row));
        }
    }
    // Box and field lengths are checked before returning, so a call to this function alone also
    // enforces the limits.
    checkRosterLimits(input);
    return input;
}

}  // namespace kelvaron::roster
