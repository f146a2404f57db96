#include "preview/file_copy.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace kelvaron::preview {

namespace {

[[noreturn]] void fail(const QString& source, const QString& target, const QString& reason) {
    throw std::runtime_error(
        QStringLiteral("Cannot copy %1 to %2: %3").arg(source, target, reason).toStdString());
}

bool sameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

}  // namespace

void CopyWholeFile(const QString& source, const QString& target) {
    if (source.isEmpty()) fail(source, target, QStringLiteral("no file to copy"));
    if (target.isEmpty()) fail(source, target, QStringLiteral("no target name"));
    if (sameFile(source, target)) return;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) fail(source, target, in.errorString());

    // QSaveFile writes beside the target and renames on commit; without the
    // direct-write fallback a folder that refuses new files is a failure.
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) fail(source, target, out.errorString());

    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancelWriting();
            fail(source, target, in.errorString());
        }
        if (n == 0) break;
        if (out.write(buffer, n) != n) {
            const QString reason = out.errorString();
            out.cancelWriting();
            fail(source, target, reason);
        }
    }
    // Flush before commit: QSaveFile::commit() in Qt 6.4 misses a failed flush of buffered
    // data (a full disk) and would put an empty file in place of the target.
    if (!out.flush()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        fail(source, target, reason);
    }
    if (!out.commit()) fail(source, target, out.errorString());
}

}  // namespace kelvaron::preview
