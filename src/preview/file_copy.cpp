/*
 * Copies one file onto another through shell::WriteFileReplacing, reading the source in 64 KiB
 * chunks, and turns every failure into a std::runtime_error naming both paths.
 */
#include "preview/file_copy.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "shell/file_helpers.h"

namespace kelvaron::preview {

namespace {

[[noreturn]] void fail(const QString& source, const QString& target, const QString& reason) {
    throw std::runtime_error(
        QStringLiteral("Cannot copy %1 to %2: %3").arg(source, target, reason).toStdString());
}

bool sameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // Both must exist, because canonicalFilePath is empty for a missing file, so two missing paths
    // would otherwise compare equal.
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

}  // namespace

void CopyWholeFile(const QString& source, const QString& target) {
    if (source.isEmpty()) fail(source, target, QStringLiteral("no file to copy"));
    if (target.isEmpty()) fail(source, target, QStringLiteral("no target name"));
    // Checked before the source is opened, so a copy onto itself never rewrites the file being
    // read.
    if (sameFile(source, target)) return;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) fail(source, target, in.errorString());

    // Written whole beside the target, which it then replaces (keeping the
    // target's permission bits; a new file gets the user's umask).
    QString readFailure;
    try {
        shell::WriteFileReplacing(target, [&](QIODevice& out) {
            char buffer[64 * 1024];
            for (;;) {
                const qint64 n = in.read(buffer, sizeof buffer);
                if (n < 0) {
                    // A read error is kept here so the catch reports it in place of the writer's
                    // own reason.
                    readFailure = in.errorString();
                    return false;
                }
                if (n == 0) return true;
                // A short write returns false.
                if (out.write(buffer, n) != n) return false;
            }
        });
    } catch (const shell::FileWriteError& e) {
        fail(source, target,
             readFailure.isEmpty() ? QString::fromStdString(e.reason()) : readFailure);
    }
}

}  // namespace kelvaron::preview
