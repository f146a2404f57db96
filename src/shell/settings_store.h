#pragma once
// The per-user settings store: text values addressed by application name,
// section and key, read with a default and written by replacing.
//
// The desktop uses FileSettingsStore: one file per application and section,
// $XDG_CONFIG_HOME/<application>/<section>.conf (~/.config when
// XDG_CONFIG_HOME is unset or not absolute). Keys are kept whole: a "/" in a
// key is an ordinary character, never a group separator.
//
// File format (UTF-8 text, one value a line):
//
//     # Kelvaron settings 1
//     <escaped key>=<escaped value>
//
// In keys and values a backslash starts an escape: \\ backslash, \n line
// feed, \r carriage return, \0 NUL; in keys also \= for "=" and \# for "#".
// Nothing is trimmed, so leading and trailing blanks survive. A file without
// the first line, with a line that has no "=", with an unknown escape or with
// bytes that are not UTF-8 is damaged: it reads as empty (every read gives
// its default), and the first commit keeps it aside as "<file>.damaged"
// before writing a fresh store.
//
// Writes collect in memory until commit(), which writes the whole file at
// once: a scratch file beside it, flushed to disk, then renamed over it, so a
// crash never leaves a half-written store.

#include <QString>
#include <map>
#include <memory>
#include <optional>

namespace kelvaron::shell {

// The application name and section of every value this program keeps.
inline constexpr const char* kSettingsApplication = "Marrowfen";
inline constexpr const char* kSettingsSection = "Kelvaron";

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    // The stored text, or `defaultValue` when the key was never written.
    virtual QString getSetting(const QString& application, const QString& section,
                               const QString& key, const QString& defaultValue) = 0;
    // Creates or replaces a value. Never deletes other keys.
    virtual void saveSetting(const QString& application, const QString& section, const QString& key,
                             const QString& value) = 0;
    // Makes every value saved so far permanent. Throws std::runtime_error
    // with a description naming the file when that fails; the values stay
    // pending, so a later commit may still succeed.
    virtual void commit() = 0;
    // A problem met while reading the store (damaged or unreadable file), once:
    // the store then reads as empty. Empty when there was none or it was
    // already taken.
    virtual QString takeReadProblem() { return {}; }
};

// Values in memory only; commit() does nothing.
class MemorySettingsStore : public SettingsStore {
  public:
    QString getSetting(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue) override;
    void saveSetting(const QString& application, const QString& section, const QString& key,
                     const QString& value) override;
    void commit() override {}

    // All values of one section.
    std::map<QString, QString> values(const QString& application, const QString& section) const;

  private:
    std::map<std::pair<QString, QString>, std::map<QString, QString>> sections_;
};

class FileSettingsStore : public SettingsStore {
  public:
    // `rootFolder` holds one folder per application; empty picks the user's
    // configuration folder.
    explicit FileSettingsStore(QString rootFolder = {});

    QString getSetting(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue) override;
    void saveSetting(const QString& application, const QString& section, const QString& key,
                     const QString& value) override;
    void commit() override;
    QString takeReadProblem() override;

    // The file of one application and section.
    QString filePath(const QString& application, const QString& section) const;
    // $XDG_CONFIG_HOME when absolute, else ~/.config.
    static QString defaultRootFolder();

    // The text of a store file holding `values`, and the values of a store
    // file's text (std::nullopt when the text is damaged).
    static QByteArray format(const std::map<QString, QString>& values);
    static std::optional<std::map<QString, QString>> parse(const QByteArray& text,
                                                           QString* problem = nullptr);

  private:
    struct Section {
        std::map<QString, QString> values;
        bool dirty = false;
        bool damaged = false;  // the file on disk could not be read; keep it aside
    };
    Section& section(const QString& application, const QString& section);

    QString root_;
    std::map<QString, Section> sections_;  // by file path
    QString readProblem_;
};

}  // namespace kelvaron::shell
