/*
 * Keeps settings in memory or in files. The memory store is a map of sections keyed by application
 * and section. The file store reads each section's file on the first get or save, caches it by
 * file path and marks it dirty only when a save changes a value. commit() writes every dirty
 * section whole through QSaveFile. A read failure leaves the section empty, marks it damaged and
 * records the first problem for takeReadProblem(). The next commit that writes the section renames
 * the old file to ".damaged" first.
 */
#include "shell/settings_store.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kelvaron::shell {

namespace {

// parse() accepts a file only when its first line equals this text exactly.
const QByteArray kHeader = QByteArrayLiteral("# Kelvaron settings 1");
// A store larger than this is not one we wrote; reading it could exhaust memory.
constexpr qint64 kMaxStoreBytes = qint64(256) * 1024 * 1024;

// In values "=" and "#" stay literal, because a line splits at its first unescaped "=" and a value
// runs to the end of the line. Keys escape both, so key "a=b" with value "c=d" is written as
// "a\=b=c=d".
void escapeInto(QString& out, const QString& text, bool key) {
    for (QChar ch : text) {
        switch (ch.unicode()) {
            case '\\':
                out += QLatin1String("\\\\");
                break;
            case '\n':
                out += QLatin1String("\\n");
                break;
            case '\r':
                out += QLatin1String("\\r");
                break;
            case 0:
                out += QLatin1String("\\0");
                break;
            case '=':
                if (key)
                    out += QLatin1String("\\=");
                else
                    out += ch;
                break;
            case '#':
                if (key)
                    out += QLatin1String("\\#");
                else
                    out += ch;
                break;
            default:
                out += ch;
        }
    }
}

// Reads an escaped text from `line` starting at `pos` up to an unescaped "="
// (when `key`) or the end. Returns false on an unknown escape.
bool unescape(const QString& line, qsizetype& pos, bool key, QString& out) {
    while (pos < line.size()) {
        const QChar ch = line[pos];
        if (key && ch == QLatin1Char('=')) return true;
        // A line starting with a raw "#" therefore fails, so a comment line makes the whole file
        // damaged rather than being skipped.
        if (key && ch == QLatin1Char('#')) return false;  // a literal '#' is always escaped
        ++pos;
        if (ch != QLatin1Char('\\')) {
            out += ch;
            continue;
        }
        // A lone backslash at the end of a line is malformed.
        if (pos >= line.size()) return false;
        const QChar next = line[pos++];
        switch (next.unicode()) {
            case '\\':
                out += QLatin1Char('\\');
                break;
            case 'n':
                out += QLatin1Char('\n');
                break;
            case 'r':
                out += QLatin1Char('\r');
                break;
            case '0':
                out += QChar(0);
                break;
            case '=':
            case '#':
                // escapeInto never writes "\=" or "\#" in a value, so these escapes there count as
                // damage.
                if (!key) return false;
                out += next;
                break;
            default:
                return false;
        }
    }
    // A key that reaches the end of the line without "=" fails; a value that reaches the end
    // succeeds.
    return !key;  // a key must end at its "="
}

// One path component from an application or section name: characters that
// could leave the folder or trouble a file system are written as %XX.
QString fileNamePart(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString::fromLatin1(name.toUtf8().toPercentEncoding("", "."));
    // Letters, digits, "-._~" and the listed characters stay as they are. Every other byte of the
    // UTF-8 text becomes %XX, so "a/b" becomes "a%2Fb" and cannot open a subfolder.
    return QString::fromLatin1(name.toUtf8().toPercentEncoding(" _-.()'&,+!@"));
}

}  // namespace

// --- MemorySettingsStore ---

QString MemorySettingsStore::getSetting(const QString& application, const QString& section,
                                        const QString& key, const QString& defaultValue) {
    auto s = sections_.find({application, section});
    if (s == sections_.end()) return defaultValue;
    auto v = s->second.find(key);
    return v == s->second.end() ? defaultValue : v->second;
}

void MemorySettingsStore::saveSetting(const QString& application, const QString& section,
                                      const QString& key, const QString& value) {
    // operator[] creates the section and key when they are missing.
    sections_[{application, section}][key] = value;
}

std::map<QString, QString> MemorySettingsStore::values(const QString& application,
                                                       const QString& section) const {
    auto s = sections_.find({application, section});
    // The section's values are returned as a copy; a section never saved gives an empty map.
    return s == sections_.end() ? std::map<QString, QString>{} : s->second;
}

// --- FileSettingsStore ---

FileSettingsStore::FileSettingsStore(QString rootFolder)
    : root_(rootFolder.isEmpty() ? defaultRootFolder() : std::move(rootFolder)) {}

QString FileSettingsStore::defaultRootFolder() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // cleanPath drops a trailing slash and "." parts: "/x/cfg/" becomes "/x/cfg".
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.config");
}

QString FileSettingsStore::filePath(const QString& application, const QString& section) const {
    return root_ + QLatin1Char('/') + fileNamePart(application) + QLatin1Char('/') +
           fileNamePart(section) + QStringLiteral(".conf");
}

QByteArray FileSettingsStore::format(const std::map<QString, QString>& values) {
    QString text = QString::fromLatin1(kHeader) + QLatin1Char('\n');
    // std::map iterates keys in sorted order, so the same values always give the same bytes.
    for (const auto& [key, value] : values) {
        escapeInto(text, key, true);
        text += QLatin1Char('=');
        escapeInto(text, value, false);
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

std::optional<std::map<QString, QString>> FileSettingsStore::parse(const QByteArray& bytes,
                                                                   QString* problem) {
    auto damaged = [&](const QString& why) -> std::optional<std::map<QString, QString>> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // The stateless decoder reports invalid UTF-8 through hasError() once the whole text is
    // decoded.
    if (decoder.hasError()) return damaged(QStringLiteral("it is not UTF-8 text"));
    // A final "\n" leaves an empty last line; it is skipped along with every other empty line.
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.front() != QString::fromLatin1(kHeader))
        return damaged(
            QStringLiteral("its first line is not \"%1\"").arg(QString::fromLatin1(kHeader)));
    std::map<QString, QString> values;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.isEmpty()) continue;
        QString key, value;
        qsizetype pos = 0;
        if (!unescape(line, pos, true, key))
            return damaged(QStringLiteral("line %1 is malformed").arg(n + 1));
        // unescape stopped on the "=" and left it unread; the value starts after it.
        ++pos;  // the "="
        if (!unescape(line, pos, false, value))
            return damaged(QStringLiteral("line %1 is malformed").arg(n + 1));
        // When a key appears twice, the later line wins.
        values[key] = value;
    }
    return values;
}

FileSettingsStore::Section& FileSettingsStore::section(const QString& application,
                                                       const QString& sectionName) {
    const QString path = filePath(application, sectionName);
    auto found = sections_.find(path);
    // Each path is read from disk at most once per store. A section that failed to read stays
    // cached empty, and values saved later are added to it.
    if (found != sections_.end()) return found->second;
    Section& s = sections_[path];
    QFile file(path);
    auto problem = [&](const QString& why) {
        s.damaged = true;
        // Only the first problem is kept until takeReadProblem() empties it.
        if (readProblem_.isEmpty())
            readProblem_ = QStringLiteral(
                               "The settings file %1 could not be read (%2); the saved "
                               "roster is not restored. The file is kept as %1.damaged "
                               "when the roster is next saved.")
                               .arg(QDir::toNativeSeparators(path), why);
    };
    // Only a store that is not there reads as empty without a word: a
    // folder on the way that cannot be entered hides a store, it does not
    // prove there is none.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        // ENOENT and ENOTDIR mean there is no store, so the section starts empty without a
        // problem. Other errors, such as EACCES, are reported.
        if (errno != ENOENT && errno != ENOTDIR)
            problem(QString::fromLocal8Bit(std::strerror(errno)));
        return s;
    }
    if (!QFileInfo(path).isFile()) {
        problem(QStringLiteral("it is not a regular file"));
        return s;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        problem(file.errorString());
        return s;
    }
    // A device or a huge file is not a store; reading it could hang or exhaust memory.
    if (file.isSequential()) {
        problem(QStringLiteral("it is not a regular file"));
        return s;
    }
    if (file.size() > kMaxStoreBytes) {
        problem(QStringLiteral("it is larger than %1 bytes").arg(kMaxStoreBytes));
        return s;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        problem(file.errorString());
        return s;
    }
    QString why;
    // When parsing fails, the section keeps no values from the file.
    if (auto values = parse(bytes, &why))
        s.values = std::move(*values);
    else
        problem(why);
    return s;
}

QString FileSettingsStore::getSetting(const QString& application, const QString& sectionName,
                                      const QString& key, const QString& defaultValue) {
    const Section& s = section(application, sectionName);
    auto v = s.values.find(key);
    return v == s.values.end() ? defaultValue : v->second;
}

void FileSettingsStore::saveSetting(const QString& application, const QString& sectionName,
                                    const QString& key, const QString& value) {
    Section& s = section(application, sectionName);
    auto [it, inserted] = s.values.try_emplace(key, value);
    if (!inserted) {
        // Saving an unchanged value leaves the section clean, so commit does not rewrite its file.
        if (it->second == value) return;
        it->second = value;
    }
    s.dirty = true;
}

void FileSettingsStore::commit() {
    // A throw leaves this section and the ones after it dirty, so a later commit retries them.
    // Sections written before stay written and clean.
    for (auto& [path, s] : sections_) {
        if (!s.dirty) continue;
        const QString shown = QDir::toNativeSeparators(path);
        auto fail = [&](const QString& why) {
            throw std::runtime_error(QStringLiteral("Cannot save the settings file %1: %2")
                                         .arg(shown, why)
                                         .toStdString());
        };
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            fail(QStringLiteral("the folder %1 cannot be created").arg(folder));
        if (s.damaged && QFile::exists(path)) {
            // Keep what could not be read rather than overwrite it.
            const QString aside = path + QStringLiteral(".damaged");
            // QFile::rename does not replace an existing target, so an older ".damaged" copy is
            // removed first.
            QFile::remove(aside);
            if (!QFile::rename(path, aside))
                fail(QStringLiteral("the damaged file cannot be kept aside as %1").arg(aside));
        }
        // Cleared only after the old file was moved aside. If the write below fails, the next
        // commit writes again without moving anything.
        s.damaged = false;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
        const QByteArray bytes = format(s.values);
        if (file.write(bytes) != bytes.size()) fail(file.errorString());
        // Flush before commit: QSaveFile::commit() in Qt 6.4 misses a failed flush of buffered
        // data (a full disk) and would put an empty file in place of the target.
        if (!file.flush() || !file.commit()) fail(file.errorString());
        s.dirty = false;
    }
}

QString FileSettingsStore::takeReadProblem() {
    QString problem;
    // Swapping empties readProblem_, so the same problem is reported once; a later failed read of
    // another file may record a new one.
    problem.swap(readProblem_);
    return problem;
}

}  // namespace kelvaron::shell
