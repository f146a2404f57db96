#include "workbook/scratch_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>

namespace kelvaron::workbook {

QString temporaryFolder() {
    for (const char* name : {"TEMP", "temp", "TMPDIR"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty()) return value;
    }
    return QDir::tempPath();
}

QString templateFileName(const QString& folder) { return folder + QStringLiteral("/template.xlt"); }

RandomFraction defaultRandomFraction() {
    auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

QString randomWorkbookStem(const RandomFraction& random) {
    QString name = QStringLiteral("dorvik");
    for (int i = 0; i < 8; ++i) {
        int digit = static_cast<int>(random() * 9) + 1;
        if (digit > 9) digit = 9;
        if (digit < 1) digit = 1;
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
        if (errno != EEXIST)
            throw std::runtime_error("Cannot create a workbook in " + folder.toStdString() + ": " +
                                     std::strerror(errno));
    }
    throw std::runtime_error("No free workbook name in " + folder.toStdString());
}

}  // namespace kelvaron::workbook
