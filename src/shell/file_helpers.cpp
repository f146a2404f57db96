#include "shell/file_helpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <random>
#include <regex>
#include <stdexcept>
#include <vector>

#include <QCoreApplication>
#include <QFile>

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
    if (name.empty()) return files;
    std::error_code ec;
    if (!hasWildcards(name)) {
        if (fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec) files.push_back(p);
        return files;
    }
    std::string pattern;
    for (char ch : name) {
        if (ch == '*') pattern += ".*";
        else if (ch == '?') pattern += '.';
        else if (std::strchr("\\^$.|+()[]{}", ch)) pattern += std::string("\\") + ch;
        else pattern += ch;
    }
    const std::regex re(pattern);
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec)) continue;
        if (std::regex_match(it->path().filename().string(), re)) files.push_back(it->path());
    }
    return files;
}

bool isReadOnly(const fs::path& p) {
    std::error_code ec;
    auto perms = fs::symlink_status(p, ec).permissions();
    return !ec && (perms & fs::perms::owner_write) == fs::perms::none;
}

}  // namespace

bool FileExists(const QString& path) {
    if (path.isEmpty() || path.endsWith(QLatin1Char('/'))) return false;
    std::error_code ec;
    (void)fs::last_write_time(toPath(path), ec);
    return !ec;
}

void RemoveFile(const QString& path) {
    userInteraction().processEvents();
    try {
        bool failed = false;
        const auto files = matchingFiles(path);
        for (const fs::path& file : files) {
            // The plain delete refuses read-only files, like the platform's.
            std::error_code ec;
            if (isReadOnly(file) || !fs::remove(file, ec) || ec) failed = true;
        }
        if (failed) ForceDeleteFile(path);
    } catch (...) {
        // Removal is quiet: the caller is never told whether anything was deleted.
    }
}

void ForceDeleteFile(const QString& path) {
    for (const fs::path& file : matchingFiles(path)) {
        std::error_code ec;
        if (isReadOnly(file)) fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
        if (!fs::remove(file, ec) || ec)
            throw std::runtime_error("Cannot delete " + file.string() + ": " +
                                     (ec ? ec.message() : std::string("file is in use")));
    }
}

void WriteBytesToFile(std::span<const std::uint8_t> bytes, const QString& path, bool syncToDisk) {
    WriteFileReplacing(
        path,
        [&](QIODevice& file) {
            const auto size = static_cast<qint64>(bytes.size());
            return file.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
        },
        syncToDisk);
}

namespace {

// The process's file-creation mask, read without changing it (umask() can
// only be read by setting it, which would race with other threads).
mode_t currentUmask() {
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// A write-only device on a file descriptor that keeps the system's error
// number of the first failed write, so the message can say what happened
// (a full disk). Writes are gathered into blocks.
class DescriptorDevice : public QIODevice {
  public:
    explicit DescriptorDevice(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    int failure() const { return errno_; }
    bool flushBlock() {
        if (errno_ != 0) return false;
        const bool ok = writeAll(block_.constData(), block_.size());
        block_.clear();
        return ok;
    }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (errno_ != 0) return -1;
        if (block_.size() + size > kBlock && !flushBlock()) return -1;
        if (size >= kBlock) return writeAll(data, size) ? size : -1;
        block_.append(data, size);
        return size;
    }

  private:
    static constexpr qint64 kBlock = 256 * 1024;
    bool writeAll(const char* data, qint64 size) {
        while (size > 0) {
            const ssize_t n = ::write(fd_, data, static_cast<std::size_t>(size));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                errno_ = n < 0 ? errno : EIO;
                setErrorString(QString::fromLocal8Bit(std::strerror(errno_)));
                return false;
            }
            data += n;
            size -= n;
        }
        return true;
    }
    int fd_;
    int errno_ = 0;
    QByteArray block_;
};

// A file being written before it has its name: unnamed in its folder where
// the file system allows it (O_TMPFILE, so a killed run leaves nothing
// behind), else under a hidden scratch name.
struct ScratchFile {
    int fd = -1;
    std::string name;  // empty while unnamed
};

std::string randomScratchName(const fs::path& folder) {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = ".kelvaron-";
    for (int i = 0; i < 6; ++i) name += letters[engine() % (sizeof letters - 1)];
    return (folder / name).string();
}

bool procFdAvailable() {
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available;
}

ScratchFile createScratch(const fs::path& folder, mode_t mode) {
    ScratchFile scratch;
#ifdef O_TMPFILE
    if (procFdAvailable()) {
        scratch.fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (scratch.fd >= 0) return scratch;
        // File systems without unnamed files say so in several ways; a
        // folder that cannot be written fails below with its own reason.
    }
#endif
    scratch.name = (folder / ".kelvaron-XXXXXX").string();
    scratch.fd = ::mkostemp(scratch.name.data(), O_CLOEXEC);
    return scratch;
}

// Gives the unnamed file `fd` the name `path`; false with errno when that fails.
bool linkUnnamed(int fd, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

std::string describeFileError(int error) {
    if (error == ENOSPC || error == EDQUOT) return "the disk is full";
    return std::strerror(error);
}

void WriteFileReplacing(const QString& path, const std::function<bool(QIODevice&)>& write,
                        bool syncToDisk) {
    const fs::path target = toPath(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    auto failure = [&](const std::string& reason) {
        return FileWriteError("Cannot write " + target.string() + ": " + reason, reason);
    };
    // A file replaced keeps its permission bits; a new one gets what the
    // user's umask leaves of read and write for everyone, as every program's.
    struct stat existing {};
    const bool replacing = ::lstat(target.c_str(), &existing) == 0;
    const mode_t mode = replacing && S_ISREG(existing.st_mode) ? (existing.st_mode & 0777)
                                                               : (0666 & ~currentUmask());
    ScratchFile scratch = createScratch(folder, mode);
    if (scratch.fd < 0) throw failure(describeFileError(errno));
    auto discard = [&] {
        ::close(scratch.fd);
        if (!scratch.name.empty()) ::unlink(scratch.name.c_str());
    };
    DescriptorDevice file(scratch.fd);
    bool written = false;
    try {
        written = write(file);
    } catch (...) {
        const int error = file.failure();
        discard();
        if (error != 0) throw failure(describeFileError(error));
        throw;
    }
    if (!written || !file.flushBlock()) {
        const int error = file.failure();
        discard();
        throw failure(error != 0 ? describeFileError(error) : "the content could not be written");
    }
    if (::fchmod(scratch.fd, mode) != 0 || (syncToDisk && ::fsync(scratch.fd) != 0)) {
        const int error = errno;
        discard();
        throw failure(describeFileError(error));
    }
    if (scratch.name.empty()) {
        // A new file is linked in whole under its name at once; an existing
        // one is replaced by a rename from a scratch name, which the file
        // has only for that moment.
        if (!replacing && linkUnnamed(scratch.fd, target.string())) {
            ::close(scratch.fd);
            return;
        }
        if (!replacing && errno != EEXIST) {
            const int error = errno;
            discard();
            throw failure(describeFileError(error));
        }
        for (int attempt = 0; scratch.name.empty(); ++attempt) {
            std::string name = randomScratchName(folder);
            if (linkUnnamed(scratch.fd, name))
                scratch.name = std::move(name);
            else if (errno != EEXIST || attempt == 100) {
                const int error = errno;
                discard();
                throw failure(describeFileError(error));
            }
        }
    }
    if (::rename(scratch.name.c_str(), target.c_str()) != 0) {
        const int error = errno;
        discard();
        throw failure(describeFileError(error));
    }
    ::close(scratch.fd);
}

QString applicationTitleFor(const QString& productName) {
    QString title = productName;
    do {
        const int cut = title.lastIndexOf(QLatin1Char(' '));
        if (cut < 0) break;  // one word left: keep it whole
        title = title.left(cut);
    } while (title.size() > 40);
    return title;
}

void SetApplicationTitle() { setApplicationTitle(applicationTitleFor(QString::fromLatin1(kProductName))); }

QString applicationFolder() {
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
    return dir;
}

}  // namespace kelvaron::shell
