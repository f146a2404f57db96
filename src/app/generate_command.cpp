// kelvaron generate: the generation without a window. The roster comes from
// a file, the example team or the roster the main window saved; the
// workbook, the picture and the PDF go to the files the user names, each
// written whole or not at all.

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/headless_outputs.h"
#include "roster/example_roster.h"
#include "roster/roster_files.h"
#include "roster/roster_persistence.h"
#include "shell/error_trap.h"
#include "shell/settings_store.h"
#include "shell/user_interaction.h"
#include "workbook/generation.h"

namespace kelvaron::app {

namespace {

const char* const kGenerateUsage =
    "usage: kelvaron generate [--roster FILE | --sample | --saved]\n"
    "                         [--output FILE.xls] [--picture FILE.png|FILE.bmp] [--pdf FILE.pdf]\n"
    "                         (at least one of --output, --picture and --pdf)\n"
    "       FILE: a roster as .json, .csv (.tsv, .txt) or .xls; see kelvaron --help\n";

int usageError(const QString& message) {
    std::fprintf(stderr, "kelvaron generate: %s\n%s", message.toLocal8Bit().constData(),
                 kGenerateUsage);
    return kExitUsage;
}

int failure(const QString& file, const QString& reason) {
    std::fprintf(stderr, "kelvaron generate: %s: %s\n", file.toLocal8Bit().constData(),
                 reason.toLocal8Bit().constData());
    return kExitFailure;
}

void printReport(const shell::TrapReport& report) {
    std::fprintf(stderr, "kelvaron generate: %s (%sat line %d)\n",
                 report.description.toLocal8Bit().constData(),
                 report.label.toLocal8Bit().constData(), report.line);
}

// What was read from the roster file: its first line after the file's name,
// the columns indented below it.
void printSummary(const QString& file, const roster::ImportSummary& summary) {
    QString text = summary.text();
    text.replace(QLatin1Char('\n'), QLatin1String("\n  "));
    std::fprintf(stderr, "kelvaron generate: %s: %s\n", file.toLocal8Bit().constData(),
                 text.toLocal8Bit().constData());
}

struct GenerateOptions {
    enum class Source { Saved, Sample, File } source = Source::Saved;
    QString rosterFile;
    HeadlessOutputs outputs;
};

// Parses the arguments; returns an exit code when they are not usable.
std::optional<int> parseArguments(const std::vector<std::string>& args, GenerateOptions& options) {
    try {
        const Arguments arguments(args, {{"--roster", true},
                                         {"--sample"},
                                         {"--saved"},
                                         {"--output", true, "-o"},
                                         {"--picture", true},
                                         {"--pdf", true}});
        if (arguments.helpRequested()) {
            std::fputs(kGenerateUsage, stdout);
            return kExitOk;
        }
        const int sources =
            arguments.has("--roster") + arguments.has("--sample") + arguments.has("--saved");
        if (sources > 1) return usageError(QStringLiteral("name one roster source only"));
        if (arguments.has("--sample")) options.source = GenerateOptions::Source::Sample;
        if (const auto roster = arguments.value("--roster")) {
            if (!isRosterFileName(*roster))
                return usageError(
                    QStringLiteral("--roster takes a .json, .csv, .tsv, .txt or .xls file, not %1")
                        .arg(QString::fromLocal8Bit(*roster)));
            options.source = GenerateOptions::Source::File;
            options.rosterFile = QString::fromLocal8Bit(*roster);
        }
        if (const auto output = arguments.value("--output")) {
            if (!hasExtension(*output, "xls"))
                return usageError(
                    QStringLiteral("--output takes a .xls file (an Excel 97-2003 workbook), not %1")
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
        if (!options.outputs.any())
            return usageError(QStringLiteral("name an output: --output, --picture or --pdf"));
    } catch (const UsageError& e) {
        return usageError(QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

// Qt's note that XDG_RUNTIME_DIR is unset says nothing about the run; every
// other message passes through.
void quietMessageHandler(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Nothing of a headless run asks or shows anything; should a notice still
// come, it goes to stderr and a question takes its default answer.
class StderrInteraction : public shell::UserInteraction {
  public:
    int messageBox(const QString& text, int style, const QString&) override {
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::fprintf(stderr, "kelvaron: %s\n", shown.toLocal8Bit().constData());
        if ((style & 0x0F) == shell::kYesNo)
            return (style & shell::kDefaultButton2) ? shell::kResultNo : shell::kResultYes;
        return shell::kResultOk;
    }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    void processEvents() override {}
};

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
    shell::Trap trap(shell::locationLabel("Form1", "Form_Load"), shell::collectInto(reports));
    roster = roster::loadRoster(shell::settingsStore(), trap);
    if (reports.empty()) return std::nullopt;
    for (const shell::TrapReport& report : reports) printReport(report);
    return QStringLiteral("the saved roster could not be read");
}

}  // namespace

int runGenerateCommand(const std::vector<std::string>& args) {
    GenerateOptions options;
    if (auto code = parseArguments(args, options)) return *code;

    // The picture and the PDF are drawn with Qt Gui and its fonts, on no
    // display; the workbook alone needs neither, and starts several times
    // faster without them.
    const bool drawing = !options.outputs.picture.isEmpty() || !options.outputs.pdf.isEmpty();
    if (drawing && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessageHandler);
    StderrInteraction interaction;
    shell::setUserInteraction(&interaction);
    struct Restore {
        ~Restore() {
            shell::setUserInteraction(nullptr);
            qInstallMessageHandler(nullptr);
        }
    } restore;
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "kelvaron";
        static char* argv[] = {name, nullptr};
        if (drawing)
            app = std::make_unique<QGuiApplication>(argc, argv);
        else
            app = std::make_unique<QCoreApplication>(argc, argv);
    }

    roster::Roster roster;
    switch (options.source) {
        case GenerateOptions::Source::File:
            try {
                const roster::RosterImport import = roster::readRosterFile(options.rosterFile);
                roster = import.roster;
                printSummary(options.rosterFile, import.summary);
            } catch (const roster::RosterFileError& e) {
                return failure(options.rosterFile, QString::fromUtf8(e.what()));
            }
            break;
        case GenerateOptions::Source::Sample:
            roster::applyExampleRoster(roster);
            break;
        case GenerateOptions::Source::Saved:
            if (auto error = loadSavedRoster(roster))
                return failure(QStringLiteral("settings store"), *error);
            if (isEmptyRoster(roster))
                std::fprintf(
                    stderr,
                    "kelvaron generate: the saved roster is empty (no team, coach or named "
                    "player has been typed in the window yet); the workbook shows only the "
                    "template\n");
            break;
    }

    // The scratch files (template, workbook) live in a private folder inside
    // the temporary folder, removed with everything in it at the end, so
    // runs side by side never read each other's files.
    QTemporaryDir runFolder(workbook::temporaryFolder() + QStringLiteral("/kelvaron-XXXXXX"));
    if (!runFolder.isValid()) return failure(workbook::temporaryFolder(), runFolder.errorString());
    const workbook::Generation generation =
        workbook::generateRoster(roster, runFolder.path(), generationOptionsFor(options.outputs));
    if (!generation.succeeded()) {
        for (const shell::TrapReport& report : generation.failures) printReport(report);
        const QString& named = !options.outputs.workbook.isEmpty() ? options.outputs.workbook
                               : !options.outputs.pdf.isEmpty()    ? options.outputs.pdf
                                                                   : options.outputs.picture;
        return failure(named, QStringLiteral("the generation failed: ") +
                                  generation.failures.front().description);
    }
    if (auto error = writeHeadlessOutputs(generation, roster, options.outputs))
        return failure(error->file, error->reason);
    return kExitOk;
}

}  // namespace kelvaron::app
