/*
 * Manages a generation's scratch files. PrivateFolder creates a folder named with the process id
 * and holds a shared flock on it while it lives. removeAbandonedScratchFolders deletes such a
 * folder only when its process is gone and an exclusive non-blocking flock succeeds, so a live
 * holder's lock keeps it. createWorkbookFile draws names from randomWorkbookStem and creates each
 * one exclusively until one is free.
 */
#include "workbook/scratch_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>

namespace kelvaron::workbook {

// An empty variable counts as unset: with TEMP="" and TMPDIR=/var/tmp the result is /var/tmp.
QString temporaryFolder() {
    for (const char* name : {"TEMP", "temp", "TMPDIR"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty()) return value;
    }
    return QDir::tempPath();
}

namespace {

// O_NOFOLLOW makes a symbolic link in the folder's place fail to open instead of locking its
// target. The result is the open descriptor holding the lock, or -1 with nothing left open;
// closing it releases the lock.
int lockFolder(const QString& path, int operation) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, operation) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

PrivateFolder::PrivateFolder()
    : folder_(temporaryFolder() + QStringLiteral("/kelvaron-%1-XXXXXX").arg(::getpid())) {
    // When creation or locking fails, lock_ stays or becomes -1, and the destructor then skips the
    // close.
    if (folder_.isValid()) lock_ = lockFolder(folder_.path(), LOCK_SH);
}

PrivateFolder::~PrivateFolder() {
    // The folder is removed before the lock is dropped, so it is never unlocked while its files
    // still exist.
    folder_.remove();
    if (lock_ >= 0) ::close(lock_);
}

void removeAbandonedScratchFolders() {
    // Matches the name PrivateFolder asks for, with its six random characters:
    // "kelvaron-4211-a9Bc3Z" matches, while "kelvaron-x-a9Bc3Z" does not.
    static const QRegularExpression pattern(
        QStringLiteral("^kelvaron-([0-9]{1,10})-[A-Za-z0-9]{6}$"));
    const QDir temporary(temporaryFolder());
    const QStringList names = temporary.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch()) continue;
        const QString path = temporary.filePath(name);
        struct stat info {};
        // lstat, not stat, so a link bearing the name is skipped. Folders owned by other users are
        // left alone too.
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::getuid())
            continue;
        const pid_t pid = static_cast<pid_t>(match.captured(1).toLongLong());
        // Signal 0 only probes the process. Only ESRCH (no such process) lets the folder go on;
        // EPERM means the process exists under another user. The current process's own folder is
        // always skipped.
        if (pid == ::getpid() || pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        // A run in another process namespace may hold it under another number:
        // its lock says it is alive.
        const int lock = lockFolder(path, LOCK_EX | LOCK_NB);
        // LOCK_NB makes a folder whose shared lock is held fail at once instead of waiting.
        if (lock < 0) continue;
        QDir(path).removeRecursively();
        ::close(lock);
    }
}

QString templateFileName(const QString& folder) { return folder + QStringLiteral("/template.xlt"); }

RandomFraction defaultRandomFraction() {
    auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
    // The shared_ptr lets every copy of the returned function advance one generator state; each
    // call builds a fresh distribution.
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

QString randomWorkbookStem(const RandomFraction& random) {
    QString name = QStringLiteral("dorvik");
    for (int i = 0; i < 8; ++i) {
        // A fraction in [0, 1) times 9, truncated, plus one gives 1 to 9: 0.5 gives 4 + 1 = 5. The
        // clamps hold 1 to 9 even when the source returns 1.0 (10 becomes 9).
        int digit = static_cast<int>(random() * 9) + 1;
        if (digit > 9) digit = 9;
        if (digit < 1) digit = 1;
        // Prepending puts the eight digits before "dorvik".
        name.prepend(QChar(u'0' + digit));
    }
    return name;
}

QString createWorkbookFile(const QString& folder, const RandomFraction& random) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString name =
            folder + QLatin1Char('/') + randomWorkbookStem(random) + QStringLiteral(".xls");
        const QByteArray path = QFile::encodeName(name);
        const int fd =
            ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // Any error other than a taken name stops the search at once.
        if (errno != EEXIST)
            throw std::runtime_error("Cannot create a workbook in " + folder.toStdString() + ": " +
                                     std::strerror(errno));
    }
    throw std::runtime_error("No free workbook name in " + folder.toStdString());
}

}  // namespace kelvaron::workbook
