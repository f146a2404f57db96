#include "roster/roster_files.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace kelvaron::roster {

namespace {

[[noreturn]] void fail(const QString& message) { throw RosterFileError(message.toStdString()); }

const char* const kPlayerKeys[5] = {"name", "birthdate", "phone", "email", "parent"};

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

void rejectUnknownKeys(const QJsonObject& object, const QStringList& known, const QString& where) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!known.contains(it.key()))
            fail(QStringLiteral("unknown key \"%1%2\"").arg(where, it.key()));
}

}  // namespace

Roster parseRosterJson(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        fail(QStringLiteral("not valid JSON at offset %1: %2")
                 .arg(error.offset)
                 .arg(error.errorString()));
    if (!doc.isObject()) fail(QStringLiteral("the roster must be a JSON object"));
    const QJsonObject root = doc.object();
    rejectUnknownKeys(root, {"team", "season", "organization", "coach", "players"}, QString());

    Roster input;
    const std::pair<const char*, QString Roster::*> topBoxes[] = {
        {"team", &Roster::team},
        {"season", &Roster::season},
        {"organization", &Roster::organization}};
    for (const auto& [key, member] : topBoxes)
        if (root.contains(QLatin1String(key)))
            input.*member = requireString(root.value(QLatin1String(key)), QLatin1String(key));

    if (root.contains(QLatin1String("coach"))) {
        const QJsonObject coach =
            requireObject(root.value(QLatin1String("coach")), QStringLiteral("coach"));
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
        if (!players.isArray())
            fail(QStringLiteral("\"players\" must be an array, not %1").arg(typeName(players)));
        const QJsonArray array = players.toArray();
        input.players.reserve(array.size());
        int index = 0;
        for (const QJsonValue& entry : array) {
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
                for (int f = 0; f < 5; ++f)
                    if (key == QLatin1String(kPlayerKeys[f])) field = f;
                if (field < 0) fail(QStringLiteral("unknown key \"%1.%2\"").arg(where(), key));
                const QJsonValue v = it.value();
                if (v.isString())
                    row.field(field) = v.toString();
                else if (v.isNull())
                    row.field(field) = std::nullopt;
                else
                    requireString(v, where() + QLatin1Char('.') + key);
            }
            input.players.push_back(std::move(row));
        }
    }
    checkRosterLimits(input);
    return input;
}

namespace {

// Splits RFC 4180 text into records of fields.
std::vector<std::vector<QString>> parseCsvRecords(const QString& text) {
    std::vector<std::vector<QString>> records;
    std::vector<QString> record;
    QString field;
    bool quoted = false;     // inside a quoted field
    int quoteLine = 0;       // the line where the open quoted field started
    bool wasQuoted = false;  // the current field was quoted
    bool recordHasData = false;
    int line = 1;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (ch == QLatin1Char('\n')) ++line;
                field += ch;
            }
            continue;
        }
        if (ch == QLatin1Char('"')) {
            if (!field.isEmpty() || wasQuoted)
                fail(QStringLiteral("line %1: a quote inside an unquoted field").arg(line));
            quoted = wasQuoted = recordHasData = true;
            quoteLine = line;
        } else if (ch == QLatin1Char(',')) {
            record.push_back(field);
            field.clear();
            wasQuoted = false;
            recordHasData = true;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            if (ch == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
            if (recordHasData || !field.isEmpty()) {
                record.push_back(field);
                records.push_back(std::move(record));
            }
            record.clear();
            field.clear();
            wasQuoted = recordHasData = false;
            ++line;
        } else {
            if (wasQuoted) fail(QStringLiteral("line %1: text after a closing quote").arg(line));
            field += ch;
            recordHasData = true;
        }
    }
    // Named by the line of its opening quote: the end of the file is no help
    // in finding it.
    if (quoted) fail(QStringLiteral("line %1: a quoted field is not closed").arg(quoteLine));
    if (recordHasData || !field.isEmpty()) {
        record.push_back(field);
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace

Roster parseRosterCsv(const QByteArray& bytes) {
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    const QString text = QString::fromUtf8(data);
    if (text.contains(QChar::ReplacementCharacter) && !data.contains("\xEF\xBF\xBD"))
        fail(QStringLiteral("the file is not UTF-8 text"));
    const auto records = parseCsvRecords(text);
    if (records.empty()) fail(QStringLiteral("the file has no header row"));

    const QStringList& headings = PlayerTable::standardFieldNames();
    std::array<int, 5> columnOf{-1, -1, -1, -1, -1};
    const auto& header = records.front();
    for (int c = 0; c < static_cast<int>(header.size()); ++c) {
        const QString heading = header[c].trimmed();
        int field = -1;
        for (int f = 0; f < 5; ++f)
            if (heading.compare(headings[f], Qt::CaseInsensitive) == 0) field = f;
        if (field < 0) fail(QStringLiteral("unknown column heading \"%1\"").arg(heading));
        if (columnOf[field] >= 0)
            fail(QStringLiteral("column heading \"%1\" appears twice").arg(heading));
        columnOf[field] = c;
    }
    for (int f = 0; f < 5; ++f)
        if (columnOf[f] < 0)
            fail(QStringLiteral("the header row has no \"%1\" column").arg(headings[f]));

    Roster input;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const auto& record = records[r];
        if (record.size() != header.size())
            fail(QStringLiteral("record %1 has %2 fields, the header has %3")
                     .arg(r + 1)
                     .arg(record.size())
                     .arg(header.size()));
        Player row;
        for (int f = 0; f < 5; ++f) row.field(f) = record[columnOf[f]];
        input.players.push_back(std::move(row));
    }
    checkRosterLimits(input);
    return input;
}

void checkRosterLimits(const Roster& input) {
    for (const RosterBoxInfo& box : kRosterBoxes)
        if ((input.*box.member).size() > kMaxBoxLength)
            fail(QStringLiteral("\"%1\" is longer than %2 characters")
                     .arg(QString::fromUtf8(box.caption).chopped(1))
                     .arg(kMaxBoxLength));
    const QStringList& headings = PlayerTable::standardFieldNames();
    for (std::size_t p = 0; p < input.players.size(); ++p)
        for (int f = 0; f < 5; ++f) {
            const auto& value = input.players[p].field(f);
            if (value && value->size() > kFieldMaxLength)
                fail(QStringLiteral("player %1: \"%2\" is longer than %3 characters")
                         .arg(p + 1)
                         .arg(headings[f])
                         .arg(kFieldMaxLength));
        }
}

Roster readRosterFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) fail(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) fail(file.errorString());
    return QFileInfo(path).suffix().toLower() == QLatin1String("json") ? parseRosterJson(bytes)
                                                                       : parseRosterCsv(bytes);
}

}  // namespace kelvaron::roster
