/*
 * Finds and deletes files and derives the program's title and folder. matchingFiles turns a path,
 * perhaps with wildcards in its last part, into existing files. RemoveFile deletes them quietly,
 * and ForceDeleteFile deletes them even when read-only, throwing on the first it cannot.
 */
#include "shell/file_helpers.h"

#include <QCoreApplication>
#include <cstring>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/user_interaction.h"

namespace kelvaron::shell {

namespace fs = std::filesystem;

namespace {

fs::path toPath(const QString& path) { return fs::path(path.toStdString()); }

bool hasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// The existing files a path names: the path itself, or with wildcards in its
// file name every matching file of its folder.
std::vector<fs::path> matchingFiles(const QString& path) {
    std::vector<fs::path> files;
    const fs::path p = toPath(path);
    const std::string name = p.filename().string();
    // A path ending in a separator has an empty file name and matches nothing.
    if (name.empty()) return files;
    std::error_code ec;
    if (!hasWildcards(name)) {
        // symlink_status does not follow links, so a dangling link counts as a match.
        if (fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec) files.push_back(p);
        return files;
    }
    std::string pattern;
    // "*" becomes ".*", "?" becomes "." and regex specials are escaped, so "r?.x*" gives
    // "r.\.x.*", matched against whole file names, case-sensitively, dot files included.
    for (char ch : name) {
        if (ch == '*')
            pattern += ".*";
        else if (ch == '?')
            pattern += '.';
        else if (std::strchr("\\^$.|+()[]{}", ch))
            pattern += std::string("\\") + ch;
        else
            pattern += ch;
    }
    const std::regex re(pattern);
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    // Listing stops at the first directory error, and subfolders are skipped.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec)) continue;
        if (std::regex_match(it->path().filename().string(), re)) files.push_back(it->path());
    }
    return files;
}

bool isReadOnly(const fs::path& p) {
    std::error_code ec;
    auto perms = fs::symlink_status(p, ec).permissions();
    // Only the owner's write bit is looked at; a status that cannot be read counts as writable.
    return !ec && (perms & fs::perms::owner_write) == fs::perms::none;
}

}  // namespace

bool FileExists(const QString& path) {
    if (path.isEmpty() || path.endsWith(QLatin1Char('/'))) return false;
    std::error_code ec;
    (void)fs::last_write_time(toPath(path), ec);
    return !ec;
}

void RemoveFile(const QString& path, UserInteraction& ui) {
    ui.processEvents();
    try {
        bool failed = false;
        const auto files = matchingFiles(path);
        for (const fs::path& file : files) {
            // The plain delete refuses read-only files, like the platform's.
            std::error_code ec;
            if (isReadOnly(file) || !fs::remove(file, ec) || ec) failed = true;
        }
        // ForceDeleteFile lists the path again, so only what is left is retried; its exception is
        // caught below.
        if (failed) ForceDeleteFile(path);
    } catch (...) {
        // Removal is quiet: the caller is never told whether anything was deleted.
    }
}

void ForceDeleteFile(const QString& path) {
    for (const fs::path& file : matchingFiles(path)) {
        std::error_code ec;
        if (isReadOnly(file))
            fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
        if (!fs::remove(file, ec) || ec)
            throw std::runtime_error("Cannot delete " + file.string() + ": " +
                                     (ec ? ec.message() : std::string("file is in use")));
    }
}

QString applicationTitleFor(const QString& productName) {
    QString title = productName;
    // The name is cut at least once: "Alpha Beta Gamma" becomes "Alpha Beta", already within 40.
    do {
        const int cut = title.lastIndexOf(QLatin1Char(' '));
        if (cut < 0) break;  // one word left: keep it whole
        title = title.left(cut);
    } while (title.size() > 40);
    return title;
}

QString applicationFolder() {
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
    return dir;
}

}  // namespace kelvaron::shell
