#pragma once
// Pointer files for tests: a square black picture saved as an icon file,
// then marked as a cursor file (type 2) whose first entry carries a hot spot.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

namespace kelvaron::test {

// Writes a `size` x `size` cursor file with its hot spot at (hotX, hotY);
// with `cursor` false it stays an icon file, which has no hot spot. Returns
// false when the file could not be written.
inline bool writeCursorFile(const QString& path, int size, int hotX, int hotY, bool cursor = true) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    if (!image.save(path, "ICO")) return false;
    if (!cursor) return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = file.readAll();
    bytes[2] = 2;  // the file type: cursor
    bytes[10] = static_cast<char>(hotX & 0xFF);
    bytes[11] = static_cast<char>(hotX >> 8);
    bytes[12] = static_cast<char>(hotY & 0xFF);
    bytes[13] = static_cast<char>(hotY >> 8);
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

}  // namespace kelvaron::test
