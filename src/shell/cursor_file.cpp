/*
 * Turns a picture file into a button pointer: loadCursorFile decodes the file by its content with
 * Qt's image reader and, for a cursor file, takes the hot spot from header bytes read beforehand.
 */
#include "shell/cursor_file.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <stdexcept>

namespace kelvaron::shell {

QString handCursorPath(const QString& folder) {
    return folder + QLatin1Char('/') + QLatin1String(kHandCursorFileName);
}

QCursor loadCursorFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("The pointer file %1 cannot be opened: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    // These bytes span the header and the first directory entry; the file is closed before the
    // reader reopens it by path.
    const QByteArray head = file.read(22);
    file.close();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error(
            QStringLiteral("The pointer file %1 is not a picture this program can "
                           "read: %2")
                .arg(path, reader.errorString())
                .toStdString());
    // A cursor file (type 2) keeps the hot spot of its first picture in its
    // directory entry; an icon file has none, so its centre serves.
    auto word = [&](int at) {
        return static_cast<int>(static_cast<unsigned char>(head[at])) |
               (static_cast<int>(static_cast<unsigned char>(head[at + 1])) << 8);
    };
    int hotX = -1, hotY = -1;
    // Fourteen bytes are needed to read the little-endian words at 10 and 12; for example, bytes
    // 0x05 0x00 at offset 10 give hotX 5.
    if (head.size() >= 14 && word(0) == 0 && word(2) == 2) {
        hotX = word(10);
        hotY = word(12);
        // A hot spot outside the picture falls back to -1, which QCursor takes as the picture's
        // centre.
        if (hotX >= image.width() || hotY >= image.height()) hotX = hotY = -1;
    }
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

}  // namespace kelvaron::shell
