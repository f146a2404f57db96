/*
 * Reads a skin file into memory as UTF-8 text and later sets it as a window's style sheet.
 * loadSkin has to succeed before applyTo, and setEnabled(true) is what lets applyTo change
 * anything.
 */
#include "shell/skin_engine.h"

#include <QFile>
#include <QStringDecoder>
#include <QWidget>
#include <stdexcept>

namespace kelvaron::shell {

namespace {
// Larger files are not style sheets a window needs.
constexpr qint64 kMaxSkinFileSize = 4 * 1024 * 1024;

[[noreturn]] void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }
}  // namespace

void QtSkinEngine::loadSkin(const QString& path, const QString&) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("The skin file \"%1\" cannot be read: %2")
                 .arg(path, file.errorString()));
    // The size is checked before readAll so that a huge file is never read in. A file of exactly 4
    // MiB is still accepted.
    if (file.size() > kMaxSkinFileSize)
        fail(QStringLiteral("The skin file \"%1\" is too large to be a style sheet").arg(path));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("The skin file \"%1\" cannot be read: %2")
                 .arg(path, file.errorString()));
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    // A NUL character means binary data even when the bytes happen to decode.
    if (decoder.hasError() || text.contains(QChar(u'\0')))
        fail(
            QStringLiteral("The skin file \"%1\" is not a style sheet (not UTF-8 text)").arg(path));
    // State changes only after every check has passed, so a failed load keeps any sheet loaded
    // earlier.
    styleSheet_ = std::move(text);
    loaded_ = true;
}

void QtSkinEngine::applyTo(QWidget& window) {
    if (!loaded_) fail(QStringLiteral("No skin is loaded"));
    // A disabled engine still needs a loaded skin but leaves the window unchanged.
    if (enabled_) window.setStyleSheet(styleSheet_);
}

}  // namespace kelvaron::shell
