// kelvaron generate: the generation without a window. The roster comes from
// a file, the example team or the roster the main window saved; the
// workbook, the picture and the PDF go to the files the user names, each
// written whole or not at all.

#include <sys/stat.h>

#include <QFile>
#include <cstdio>
#include <new>
#include <optional>
#include <utility>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/headless_outputs.h"
#include "app/headless_run.h"
#include "roster/example_roster.h"
#include "roster/roster_files.h"
#include "roster/roster_persistence.h"
#include "shell/error_trap.h"
#include "shell/settings_store.h"
#include "workbook/paper.h"

namespace kelvaron::app {

namespace {

// Printed after every usage error and for --help; the roster formats themselves are described in
// kelvaron --help.
const char* const kGenerateUsage =
    "usage: kelvaron generate [--roster FILE | --sample | --saved]\n"
    "                         [--output FILE.xls|FILE.xlsx] [--picture FILE.png|FILE.bmp]\n"
    "                         [--pdf FILE.pdf] [--paper letter|a4]\n"
    "                         (at least one of --output, --picture and --pdf)\n"
    "       FILE: a roster as .json, .csv (.tsv, .txt), .xls or .xlsx; see kelvaron --help\n";

// Every usage error goes through here: the message, then this command's usage, both on stderr, and
// kExitUsage as the exit code.
int usageError(const QString& message) {
    printLine(QStringLiteral("kelvaron generate: ") + message);
    std::fputs(kGenerateUsage, stderr);
    return kExitUsage;
}

// Names what failed, a file or the settings store, and gives kExitFailure rather than a usage
// error.
int failure(const QString& file, const QString& reason) {
    printLine(QStringLiteral("kelvaron generate: %1: %2").arg(file, reason));
    return kExitFailure;
}

void printReport(const shell::TrapReport& report) {
    printLine(QStringLiteral("kelvaron generate: ") + trapReportText(report));
}

struct GenerateOptions {
    // Saved is the default, so without --roster or --sample the roster the main window saved is
    // used.
    enum class Source { Saved, Sample, File } source = Source::Saved;
    QString rosterFile;
    HeadlessOutputs outputs;
    std::optional<workbook::PaperSize> paper;
};

// Parses the arguments; returns an exit code when they are not usable.
std::optional<int> parseArguments(const std::vector<std::string>& args, GenerateOptions& options) {
    // A UsageError raised while reading the arguments ends up as the same usage error as the
    // checks below.
    try {
        const Arguments arguments(args, {{"--roster", true},
                                         {"--sample"},
                                         {"--saved"},
                                         {"--output", true, "-o"},
                                         {"--picture", true},
                                         {"--pdf", true},
                                         {"--paper", true, "", "letter or a4"}});
        // Help wins over every other check and prints to stdout with kExitOk.
        if (arguments.helpRequested()) {
            std::fputs(kGenerateUsage, stdout);
            return kExitOk;
        }
        // Each has() adds as 0 or 1, so this counts the sources given. --saved sets nothing, since
        // Saved is already the default.
        const int sources =
            arguments.has("--roster") + arguments.has("--sample") + arguments.has("--saved");
        if (sources > 1) return usageError(QStringLiteral("name one roster source only"));
        if (arguments.has("--sample")) options.source = GenerateOptions::Source::Sample;
        if (const auto roster = arguments.value("--roster")) {
            // The extension is checked before any reading, so a wrong kind of file fails with the
            // usage rather than a read error.
            if (!isRosterFileName(*roster))
                return usageError(
                    QStringLiteral(
                        "--roster takes a .json, .csv, .tsv, .txt, .xls or .xlsx file, not %1")
                        .arg(QString::fromLocal8Bit(*roster)));
            options.source = GenerateOptions::Source::File;
            options.rosterFile = QString::fromLocal8Bit(*roster);
        }
        if (const auto output = arguments.value("--output")) {
            // Each output's extension is checked now, so a wrong one fails before any roster is
            // read.
            if (!hasExtension(*output, "xls") && !hasExtension(*output, "xlsx"))
                return usageError(QStringLiteral("--output takes a .xls file (an Excel 97-2003 "
                                                 "workbook) or a .xlsx file (an Excel workbook), "
                                                 "not %1")
                                      .arg(QString::fromLocal8Bit(*output)));
            options.outputs.workbook = QString::fromLocal8Bit(*output);
        }
        if (const auto picture = arguments.value("--picture")) {
            if (!hasExtension(*picture, "png") && !hasExtension(*picture, "bmp"))
                return usageError(QStringLiteral("--picture takes a .png or .bmp file, not %1")
                                      .arg(QString::fromLocal8Bit(*picture)));
            options.outputs.picture = QString::fromLocal8Bit(*picture);
        }
        if (const auto pdf = arguments.value("--pdf")) {
            if (!hasExtension(*pdf, "pdf"))
                return usageError(QStringLiteral("--pdf takes a .pdf file, not %1")
                                      .arg(QString::fromLocal8Bit(*pdf)));
            options.outputs.pdf = QString::fromLocal8Bit(*pdf);
        }
        if (const auto paper = arguments.value("--paper")) {
            // An unknown paper name gives no size and becomes a usage error; without --paper the
            // option stays unset.
            options.paper = workbook::paperSizeNamed(*paper);
            if (!options.paper)
                return usageError(QStringLiteral("--paper takes letter or a4, not %1")
                                      .arg(QString::fromLocal8Bit(*paper)));
        }
        // This check comes after the values, so a malformed value is reported before a missing
        // output.
        if (!options.outputs.any())
            return usageError(QStringLiteral("name an output: --output, --picture or --pdf"));
    } catch (const UsageError& e) {
        return usageError(QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

// A player counts only with a non-empty name, so rows holding only a phone or email still leave
// the roster empty.
bool isEmptyRoster(const roster::Roster& roster) {
    for (const roster::RosterBoxInfo& box : roster::kRosterBoxes)
        if (!(roster.*box.member).isEmpty()) return false;
    for (const roster::Player& player : roster.players)
        if (!player.name.value_or(QString()).isEmpty()) return false;
    return true;
}

// The roster the main window saved; the reason when the store cannot be read.
std::optional<QString> loadSavedRoster(roster::Roster& roster) {
    std::vector<shell::TrapReport> reports;
    // The reports carry the main window's load label and are gathered into the vector rather than
    // shown.
    shell::Trap trap(shell::locationLabel("Form1", "Form_Load"), shell::collectInto(reports));
    roster = roster::loadRoster(shell::settingsStore(), trap);
    // Any report means the store was not read cleanly; each one is printed, then one reason is
    // returned.
    if (reports.empty()) return std::nullopt;
    for (const shell::TrapReport& report : reports) printReport(report);
    return QStringLiteral("the saved roster could not be read");
}

// Reads the roster from its source into `roster`, saying on stderr what was
// read; an exit code when it cannot be used.
std::optional<int> loadRoster(const GenerateOptions& options, roster::Roster& roster) {
    // Sample fills the example team into the default-constructed roster.
    switch (options.source) {
        case GenerateOptions::Source::File:
            try {
                const roster::RosterImport import = roster::readRosterFile(options.rosterFile);
                roster = import.roster;
                // The import's summary of what was read goes to stderr before generation starts.
                printLine(QStringLiteral("kelvaron generate: %1: %2")
                              .arg(options.rosterFile, importSummaryText(import.summary)));
            } catch (const roster::RosterFileError& e) {
                // A file the reader refuses ends the run with its reason, before any output is
                // touched.
                return failure(options.rosterFile, QString::fromUtf8(e.what()));
            }
            break;
        case GenerateOptions::Source::Sample:
            roster::applyExampleRoster(roster);
            break;
        case GenerateOptions::Source::Saved:
            if (auto error = loadSavedRoster(roster))
                return failure(QStringLiteral("settings store"), *error);
            // An empty saved roster is not an error: the run goes on with only a warning.
            if (isEmptyRoster(roster))
                std::fprintf(
                    stderr,
                    "kelvaron generate: the saved roster is empty (no team, coach or named "
                    "player has been typed in the window yet); the workbook shows only the "
                    "template\n");
            break;
    }
    return std::nullopt;
}

// An output that is the roster file itself (the same file on the same
// device, whatever links lead there) would replace the roster it is made
// from: refused before anything is read or written.
std::optional<int> refuseRosterAsOutput(const GenerateOptions& options) {
    // Only a roster file can be replaced by an output; the sample and saved rosters have no file.
    if (options.source != GenerateOptions::Source::File) return std::nullopt;
    struct stat roster {};
    if (::stat(QFile::encodeName(options.rosterFile).constData(), &roster) != 0)
        return std::nullopt;  // the reading says what is wrong with it
    const std::pair<const char*, const QString*> outputs[] = {
        {"--output", &options.outputs.workbook},
        {"--picture", &options.outputs.picture},
        {"--pdf", &options.outputs.pdf}};
    for (const auto& [option, path] : outputs) {
        struct stat output {};
        // An output that does not exist yet cannot be the roster, so a failed stat skips it.
        if (path->isEmpty() || ::stat(QFile::encodeName(*path).constData(), &output) != 0) continue;
        // Device and inode together identify the file, so a link or another spelling of the same
        // path is still caught.
        if (output.st_dev == roster.st_dev && output.st_ino == roster.st_ino)
            return usageError(QStringLiteral("%1 %2 is the roster file %3 itself; it would be "
                                             "replaced by what is made from it. Nothing was "
                                             "written: name another output file")
                                  .arg(QLatin1String(option), *path, options.rosterFile));
    }
    return std::nullopt;
}

int generate(const GenerateOptions& options) {
    // The application object first, on this thread: the saved roster's
    // store and the drawing need it.
    const HeadlessSession session(needsDrawing(options.outputs));
    // The session made above stays up until generate returns, through reading, generating and
    // writing.
    roster::Roster roster;
    if (auto code = loadRoster(options, roster)) return *code;
    workbook::GenerationOptions generation;
    generation.paper = options.paper;
    // A failure carries the reports of its steps, the file concerned and the reason; the steps are
    // printed before the final line naming the file.
    if (auto failed = generateAndWrite(roster, options.outputs, generation)) {
        for (const shell::TrapReport& report : failed->steps) printReport(report);
        // A failed write makes the exit code kExitFailure, with the file it concerns named last.
        return failure(failed->file, failed->reason);
    }
    return kExitOk;
}

}  // namespace

// Parsing and the roster-as-output check come before any session is made; only the run itself is
// guarded against running out of memory.
int runGenerateCommand(const std::vector<std::string>& args) {
    GenerateOptions options;
    if (auto code = parseArguments(args, options)) return *code;
    if (auto code = refuseRosterAsOutput(options)) return *code;
    try {
        return generate(options);
    } catch (const std::bad_alloc& e) {
        // Everything the run made is gone with the stack, and no output
        // was put in place.
        printLine(QStringLiteral("kelvaron generate: ") + failureText(e));
        return kExitFailure;
    }
}

}  // namespace kelvaron::app
