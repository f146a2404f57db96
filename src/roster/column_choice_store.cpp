/*
 * Keeps hand-made column choices as JSON keyed by a file's heading set, and maps roles to the
 * target names written there. remember reads the whole store, replaces one heading set's entry and
 * rewrites the file through QSaveFile. choicesFor reads the store back and turns each stored name
 * into a target by matching it against targetName over kColumnTargets. Both read the file afresh
 * on every call, so nothing is held between calls but the path.
 */
#include "roster/column_choice_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include "roster/roster_files.h"

namespace kelvaron::roster {

namespace {

// Stored files stay small: a few dozen heading sets.
constexpr qint64 kMaxStoreBytes = 4 * 1024 * 1024;

QJsonObject readStore(const QString& path) {
    QFile file(path);
    // A file that cannot be opened, is larger than the limit, or holds text that is not a JSON
    // object reads as an empty store.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxStoreBytes) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace

QString targetName(const std::optional<ColumnRole>& target) {
    if (!target) return QStringLiteral("none");
    switch (*target) {
        case ColumnRole::Name:
            return QStringLiteral("name");
        case ColumnRole::FirstName:
            return QStringLiteral("first name");
        case ColumnRole::LastName:
            return QStringLiteral("last name");
        case ColumnRole::Birthdate:
            return QStringLiteral("birth date");
        case ColumnRole::Phone:
            return QStringLiteral("phone");
        case ColumnRole::Email:
            return QStringLiteral("e-mail");
        case ColumnRole::Parent:
            return QStringLiteral("parent's name");
        // Contact roles take the name of the field they fill, through targetOfRole: ContactPhone
        // is written as "phone", so a stored choice never names a contact role.
        default:
            return targetName(targetOfRole(target));
    }
}

std::optional<ColumnRole> targetOfRole(const std::optional<ColumnRole>& role) {
    if (!role) return std::nullopt;
    switch (*role) {
        case ColumnRole::ContactPhone:
            return ColumnRole::Phone;
        case ColumnRole::ContactEmail:
            return ColumnRole::Email;
        // Both parts of a contact's name fill the one parent's-name field.
        case ColumnRole::ContactFirstName:
        case ColumnRole::ContactLastName:
            return ColumnRole::Parent;
        default:
            return role;
    }
}

QString headingSetKey(const QStringList& headings) {
    QStringList keys;
    // Headings keep their order, so the same headings in another order give a different key.
    for (const QString& heading : headings) keys << normalisedHeading(heading);
    return keys.join(QLatin1Char('|'));
}

ColumnChoiceStore::ColumnChoiceStore(QString path) : path_(std::move(path)) {}

QString ColumnChoiceStore::defaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("column-choices.json"));
}

ColumnChoices ColumnChoiceStore::choicesFor(const QStringList& headings) const {
    ColumnChoices choices;
    const QJsonObject set = readStore(path_).value(headingSetKey(headings)).toObject();
    for (auto it = set.begin(); it != set.end(); ++it) {
        const QString name = it.value().toString();
        // A stored name that matches no target leaves that heading out; "none" matches the empty
        // target and is kept as an explicit choice.
        for (const auto& target : kColumnTargets)
            if (targetName(target) == name) choices[it.key()] = target;
    }
    return choices;
}

void ColumnChoiceStore::remember(const QStringList& headings, const ColumnChoices& choices) const {
    QJsonObject store = readStore(path_);
    QJsonObject set;
    // The new entry replaces any earlier one for the same headings whole, so a heading left out of
    // `choices` is forgotten.
    for (const auto& [heading, target] : choices) set.insert(heading, targetName(target));
    store.insert(headingSetKey(headings), set);
    // The configuration folder may not exist yet; mkpath creates it.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old store in place.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(store).toJson(QJsonDocument::Indented)) < 0 || !file.commit())
        throw RosterFileError(QStringLiteral("%1: %2")
                                  .arg(QDir::toNativeSeparators(path_), file.errorString())
                                  .toStdString());
}

}  // namespace kelvaron::roster
