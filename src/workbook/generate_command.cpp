// kelvaron generate: the generation without a window, on the same pipeline as
// Start Creating Template. Only the hand-over differs: the workbook and the
// picture go to the requested files instead of the preview window.

#include <cstdio>
#include <filesystem>
#include <optional>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "roster/roster_data.h"
#include "roster/sample_data.h"
#include "shell/command_line.h"
#include "shell/file_helpers.h"
#include "shell/user_interaction.h"
#include "workbook/commands.h"
#include "workbook/generate_report.h"
#include "workbook/headless.h"
#include "workbook/roster_input.h"
#include "workbook/temp_files.h"

namespace kelvaron::workbook {

namespace {

// Holds the parsed options. With no source option the saved roster is used; rosterFile is only
// read for the File source; an empty output is refused after parsing; an empty picture means no
// picture is written.
struct GenerateOptions {
    enum class Source { Saved, Sample, File } source = Source::Saved;
    QString rosterFile;
    QString output;
    QString picture;
};

// Printed to stdout for --help, and to stderr after every usage error.
const char* const kGenerateUsage =
    "usage: kelvaron generate [--roster FILE.json | --roster FILE.csv | --sample | --saved]\n"
    "                         --output FILE.xls [--picture FILE.png|FILE.bmp]\n";

// Returns the usage exit code so that parseArguments can hand it straight back as the program's
// exit code.
int usageError(const QString& message) {
    std::fprintf(stderr, "kelvaron generate: %s\n%s", message.toLocal8Bit().constData(), kGenerateUsage);
    return shell::kExitUsage;
}

// Prints as "kelvaron generate: FILE: reason" and gives the failure exit code that every error
// after parsing returns.
int failure(const QString& file, const QString& reason) {
    std::fprintf(stderr, "kelvaron generate: %s: %s\n", file.toLocal8Bit().constData(),
                 reason.toLocal8Bit().constData());
    return shell::kExitFailure;
}

// Parses the arguments; returns an exit code when they are not usable.
std::optional<int> parseArguments(const std::vector<std::string>& args, GenerateOptions& options) {
    // Counts every source option, repeats included, so "--sample --sample" is refused as well as
    // "--sample --saved".
    int sources = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value and advances i past it, so the loop does
        // not read it again; a missing or empty next argument gives nullopt.
        auto value = [&](const char* option) -> std::optional<QString> {
            if (i + 1 >= args.size() || args[i + 1].empty()) return std::nullopt;
            (void)option;
            return QString::fromLocal8Bit(args[++i]);
        };
        // Returns at once with success, so arguments after --help are never checked.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kGenerateUsage, stdout);
            return shell::kExitOk;
        } else if (arg == "--saved") {
            options.source = GenerateOptions::Source::Saved;
            ++sources;
        } else if (arg == "--sample") {
            options.source = GenerateOptions::Source::Sample;
            ++sources;
        } else if (arg == "--roster") {
            auto v = value("--roster");
            if (!v) return usageError(QStringLiteral("--roster needs a file name"));
            // The suffix is lower-cased first, so "Team.JSON" is accepted; readRosterFile looks at
            // the suffix again to choose the parser.
            const QString suffix = QFileInfo(*v).suffix().toLower();
            if (suffix != QLatin1String("json") && suffix != QLatin1String("csv"))
                return usageError(QStringLiteral("--roster takes a .json or .csv file, not %1").arg(*v));
            options.source = GenerateOptions::Source::File;
            options.rosterFile = *v;
            ++sources;
        } else if (arg == "--output") {
            auto v = value("--output");
            if (!v) return usageError(QStringLiteral("--output needs a file name"));
            options.output = *v;
        } else if (arg == "--picture") {
            auto v = value("--picture");
            if (!v) return usageError(QStringLiteral("--picture needs a file name"));
            const QString suffix = QFileInfo(*v).suffix().toLower();
            if (suffix != QLatin1String("png") && suffix != QLatin1String("bmp"))
                return usageError(QStringLiteral("--picture takes a .png or .bmp file, not %1").arg(*v));
            options.picture = *v;
        } else {
            return usageError(QStringLiteral("unknown argument %1").arg(QString::fromLocal8Bit(arg)));
        }
    }
    // These checks run after the loop, so an unknown or incomplete argument anywhere is reported
    // before a missing --output.
    if (sources > 1) return usageError(QStringLiteral("name one roster source only"));
    if (options.output.isEmpty()) return usageError(QStringLiteral("--output is required"));
    return std::nullopt;
}

// Reads the roster file into `data`; returns an error message naming the reason.
std::optional<QString> readRosterFile(const QString& path, roster::RosterData& data) {
    QFile file(path);
    // Qt's own reason (missing file, no permission) becomes the message that failure prints after
    // the file name.
    if (!file.open(QIODevice::ReadOnly)) return file.errorString();
    const QByteArray bytes = file.readAll();
    try {
        // Any suffix other than json goes to the CSV parser; parseArguments lets only .csv through
        // to this branch.
        const RosterInput input = QFileInfo(path).suffix().toLower() == QLatin1String("json")
                                      ? parseRosterJson(bytes)
                                      : parseRosterCsv(bytes);
        applyRoster(input, data);
    } catch (const RosterInputError& e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

// Writes bytes to `path` whole or not at all, synced to the disk.
std::optional<QString> writeWhole(const QString& path, const QByteArray& bytes) {
    try {
        shell::WriteBytesToFile(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                              static_cast<std::size_t>(bytes.size())),
                                path, /*syncToDisk=*/true);
    } catch (const std::exception& e) {
        // The caller names the file already: keep the reason only.
        QString reason = QString::fromUtf8(e.what());
        // Strips the prefix when the message has it, e.g. "Cannot write out.xls: disk full"
        // becomes "disk full", and failure prints "kelvaron generate: out.xls: disk full".
        const QString prefix = QStringLiteral("Cannot write %1: ").arg(path);
        if (reason.startsWith(prefix)) reason.remove(0, prefix.size());
        return reason;
    }
    return std::nullopt;
}

}  // namespace

int runGenerateCommand(const std::vector<std::string>& args) {
    GenerateOptions options;
    // Parsing comes first, so --help and usage errors return before the environment or Qt is
    // touched.
    if (auto code = parseArguments(args, options)) return *code;

    // The engine draws with Qt Gui; no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Reports, questions and Qt's own messages of this run go to stderr.
    HeadlessSession session;
    // A Qt application is made only when none exists; the optional destroys it when the command
    // returns. The static argc and argv outlive it, since QGuiApplication keeps references to
    // them.
    std::optional<QGuiApplication> app;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "kelvaron";
        static char* argv[] = {name, nullptr};
        app.emplace(argc, argv);
    }

    roster::RosterData data;
    switch (options.source) {
        case GenerateOptions::Source::File:
            if (auto error = readRosterFile(options.rosterFile, data)) return failure(options.rosterFile, *error);
            break;
        case GenerateOptions::Source::Sample:
            data.replacePlayerTable(roster::PlayerTable::standard());
            // The sample source puts the standard player table in place before the
            // PushButton7_Click call.
            roster::PushButton7_Click(data);
            break;
        case GenerateOptions::Source::Saved:
            if (auto error = loadSavedRoster(data)) return failure(QStringLiteral("settings store"), *error);
            break;
    }
    // Loading can report a problem to the session without returning an error; such a report also
    // stops the run here.
    if (session.failed()) return failure(QStringLiteral("roster"), session.firstReport());

    // Each run keeps its scratch files (template, picture, workbook) in a
    // private folder inside the temporary folder, so that runs side by side
    // never read each other's template or picture.
    QTemporaryDir runFolder(temporaryFolder() + QStringLiteral("/kelvaron-XXXXXX"));
    // The folder is removed with its contents when runFolder goes out of scope, on every return
    // path below.
    if (!runFolder.isValid()) return failure(temporaryFolder(), runFolder.errorString());
    // TEMP points to the run folder only while GenerateReport0 runs. A null result means TEMP was
    // unset, so it is unset again instead of being left set to an empty value.
    const QByteArray sharedTemp = qgetenv("TEMP");
    qputenv("TEMP", QFile::encodeName(runFolder.path()));
    HeadlessPreview preview;
    GenerateReport0(data, preview);
    if (sharedTemp.isNull()) qunsetenv("TEMP");
    else qputenv("TEMP", sharedTemp);
    // Empty when the generation made no workbook; cleanUp then has nothing to remove.
    const QString temporaryWorkbook = preview.excelFile();
    auto cleanUp = [&] {
        if (!temporaryWorkbook.isEmpty()) shell::RemoveFile(temporaryWorkbook);
    };
    // Checked only after TEMP is restored, so every return from here on leaves the environment as
    // it was found.
    if (session.failed()) {
        cleanUp();
        return failure(options.output, QStringLiteral("the generation failed: ") + session.firstReport());
    }

    QFile workbook(temporaryWorkbook);
    if (!workbook.open(QIODevice::ReadOnly)) {
        cleanUp();
        return failure(temporaryWorkbook, workbook.errorString());
    }
    // The whole workbook is read into memory before any output file is written, so the scratch
    // copy can be removed on every path.
    const QByteArray workbookBytes = workbook.readAll();
    workbook.close();

    QByteArray pictureBytes;
    if (!options.picture.isEmpty()) {
        // A missing picture is an error only when --picture was given; without it the workbook
        // alone is written.
        if (preview.picture().isNull()) {
            cleanUp();
            return failure(options.picture, QStringLiteral("the sheet has no picture (the roster is empty)"));
        }
        QBuffer buffer(&pictureBytes);
        buffer.open(QIODevice::WriteOnly);
        // The upper-cased suffix, "PNG" or "BMP", names the image format Qt writes; -1 keeps the
        // default quality for BMP.
        const QByteArray format = QFileInfo(options.picture).suffix().toUpper().toLatin1();
        // PNG at a light compression: several times faster to write than the
        // default level, for a file only slightly larger.
        if (!preview.picture().save(&buffer, format.constData(), format == "PNG" ? 80 : -1)) {
            cleanUp();
            return failure(options.picture, QStringLiteral("the picture could not be encoded"));
        }
    }

    // The workbook is written before the picture: if the picture write then fails, the workbook
    // file stays written, yet the exit code is a failure.
    if (auto error = writeWhole(options.output, workbookBytes)) {
        cleanUp();
        return failure(options.output, *error);
    }
    if (!options.picture.isEmpty()) {
        if (auto error = writeWhole(options.picture, pictureBytes)) {
            cleanUp();
            return failure(options.picture, *error);
        }
    }
    // The scratch workbook is removed on success too.
    cleanUp();
    return shell::kExitOk;
}

}  // namespace kelvaron::workbook
