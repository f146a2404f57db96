#include "shell/file_writing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace kelvaron::shell {

namespace fs = std::filesystem;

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
    explicit DescriptorDevice(int fd) : fd_(fd) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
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

// Gives the unnamed file `fd` the name `path`; false with errno when that fails.
bool linkUnnamed(int fd, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Calls `make(name)` with fresh scratch names in `folder` until one is not
// taken; false with errno when it fails otherwise.
template <class Make>
bool withFreshName(const fs::path& folder, std::string& name, Make&& make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = randomScratchName(folder);
        if (make(candidate)) {
            name = std::move(candidate);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

}  // namespace

std::string describeFileError(int error) {
    if (error == ENOSPC || error == EDQUOT) return "the disk is full";
    return std::strerror(error);
}

// A file written whole, waiting for its name.
struct FileSet::Pending {
    QString name;  // as the caller gave it
    fs::path target;
    int fd = -1;
    std::string scratch;  // its scratch name; empty while it has none
    bool replacing = false;
    std::string backup;  // a second name of the file it replaced, while the set may take it back
    bool placed = false;

    ~Pending() {
        if (fd >= 0) ::close(fd);
        if (!scratch.empty()) ::unlink(scratch.c_str());
        if (!backup.empty()) ::unlink(backup.c_str());
    }
    FileWriteError failure(const std::string& reason) const { return FileWriteError(name, reason); }
    fs::path folder() const {
        return target.has_parent_path() ? target.parent_path() : fs::path(".");
    }

    // Gives the file its name. With `keepOld`, a file it replaces keeps a
    // second name until the set is done, so it can be restored.
    void place(bool keepOld) {
        if (replacing && keepOld) {
            const std::string old = target.string();
            if (!withFreshName(folder(), backup, [&](const std::string& name) {
                    return ::link(old.c_str(), name.c_str()) == 0;
                }))
                backup.clear();  // no second name here: this file cannot be taken back
        }
        if (scratch.empty()) {
            // A new file is linked in whole under its name at once; one that
            // replaces another gets a scratch name for the moment of the rename.
            if (!replacing && linkUnnamed(fd, target.string())) {
                placed = true;
                return;
            }
            if (!replacing && errno != EEXIST) throw failure(describeFileError(errno));
            if (!withFreshName(folder(), scratch,
                               [&](const std::string& name) { return linkUnnamed(fd, name); }))
                throw failure(describeFileError(errno));
        }
        if (::rename(scratch.c_str(), target.c_str()) != 0) throw failure(describeFileError(errno));
        scratch.clear();
        placed = true;
    }

    // Undoes place(): the old file back under its name, or a new one removed.
    void takeBack() {
        if (!placed) return;
        if (!backup.empty()) {
            if (::rename(backup.c_str(), target.c_str()) == 0) backup.clear();
        } else if (!replacing) {
            ::unlink(target.c_str());
        }
        placed = false;
    }
};

FileSet::FileSet() = default;

FileSet::~FileSet() = default;

void FileSet::add(const QString& path, const std::function<bool(QIODevice&)>& write,
                  bool syncToDisk) {
    auto file = std::make_unique<Pending>();
    file->name = path;
    file->target = fs::path(QFile::encodeName(path).toStdString());
    const fs::path folder = file->folder();
    // A file replaced keeps its permission bits; a new one gets what the
    // user's umask leaves of read and write for everyone, as every program's.
    // The system applies the umask to an unnamed file as it creates it; the
    // bits are set by hand only where it does not: a file replaced, or a
    // named scratch file (created private).
    struct stat existing {};
    file->replacing = ::lstat(file->target.c_str(), &existing) == 0;
    if (file->replacing && S_ISDIR(existing.st_mode)) throw file->failure("it is a folder");
    const bool keepBits = file->replacing && S_ISREG(existing.st_mode);
    bool setBits = keepBits;
#ifdef O_TMPFILE
    if (procFdAvailable())
        file->fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#endif
    if (file->fd < 0) {
        setBits = true;
        // File systems without unnamed files say so in several ways; a folder
        // that cannot be written fails here with its own reason.
        std::string scratch = (folder / ".kelvaron-XXXXXX").string();
        file->fd = ::mkostemp(scratch.data(), O_CLOEXEC);
        if (file->fd < 0) throw file->failure(describeFileError(errno));
        file->scratch = std::move(scratch);
    }
    DescriptorDevice device(file->fd);
    bool written = false;
    try {
        written = write(device);
    } catch (...) {
        if (device.failure() != 0) throw file->failure(describeFileError(device.failure()));
        throw;
    }
    if (!written || !device.flushBlock())
        throw file->failure(device.failure() != 0 ? describeFileError(device.failure())
                                                  : "the content could not be written");
    if (setBits &&
        ::fchmod(file->fd, keepBits ? (existing.st_mode & 0777) : (0666 & ~currentUmask())) != 0)
        throw file->failure(describeFileError(errno));
    if (syncToDisk && ::fsync(file->fd) != 0) throw file->failure(describeFileError(errno));
    files_.push_back(std::move(file));
}

void FileSet::add(const QString& path, std::span<const std::uint8_t> bytes, bool syncToDisk) {
    add(
        path,
        [&](QIODevice& file) {
            const auto size = static_cast<qint64>(bytes.size());
            return file.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
        },
        syncToDisk);
}

void FileSet::commit() {
    const bool several = files_.size() > 1;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        try {
            files_[i]->place(several);
        } catch (...) {
            for (std::size_t j = 0; j < i; ++j) files_[j]->takeBack();
            files_.clear();
            throw;
        }
    }
    files_.clear();
}

void WriteBytesToFile(std::span<const std::uint8_t> bytes, const QString& path, bool syncToDisk) {
    FileSet file;
    file.add(path, bytes, syncToDisk);
    file.commit();
}

void WriteFileReplacing(const QString& path, const std::function<bool(QIODevice&)>& write,
                        bool syncToDisk) {
    FileSet file;
    file.add(path, write, syncToDisk);
    file.commit();
}

}  // namespace kelvaron::shell
