// kelvaron batch: one roster workbook (and picture, and PDF) per roster
// file, for a league's worth of teams in one run. The rosters are generated
// on worker threads; one that fails is named with its reason and the others
// go on.
//
// What the workers share is read-only or guarded: the generation options
// (and with them the system locale) are made on the main thread before any
// worker starts; the template is a constant byte block; the font
// substitutions are made once; the renderer's fonts are per thread and its
// parsed number formats thread-local; each generation draws its workbook
// name from a generator of its own, in a scratch folder of its own.

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "app/arguments.h"
#include "app/batch_progress.h"
#include "app/commands.h"
#include "app/headless_outputs.h"
#include "app/headless_run.h"
#include "roster/roster_files.h"
#include "workbook/paper.h"

namespace kelvaron::app {

namespace {

const char* const kBatchUsage =
    "usage: kelvaron batch --output-dir DIR [--format xls|xlsx] [--picture png|bmp] [--pdf]\n"
    "                      [--paper letter|a4] [--jobs N] ROSTER...\n"
    "       writes DIR/NAME.xls (or .xlsx with --format xlsx) for each roster file\n"
    "       NAME.json, .csv, .tsv, .txt or .xls\n"
    "       (and DIR/NAME.png or .bmp with --picture, DIR/NAME.pdf with --pdf);\n"
    "       DIR is created when missing; --jobs: rosters at once (default: the cores)\n";

constexpr int kMaxJobs = 1024;

int usageError(const QString& message) {
    std::fprintf(stderr, "kelvaron batch: %s\n%s", message.toLocal8Bit().constData(), kBatchUsage);
    return kExitUsage;
}

struct BatchRoster {
    QString file;  // as the user named it
    HeadlessOutputs outputs;
};

struct BatchOptions {
    QString outputDir;
    QString workbookSuffix = QStringLiteral("xls");  // "xls" or "xlsx"
    QString pictureSuffix;                           // "png", "bmp" or empty
    std::optional<workbook::PaperSize> paper;
    bool pdf = false;
    int jobs = 0;
    std::vector<BatchRoster> rosters;
};

std::optional<int> parseJobs(const std::string& text) {
    int jobs = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > kMaxJobs)
        return std::nullopt;
    return jobs;
}

// Parses the arguments and names each roster's outputs; returns an exit
// code when they are not usable. Nothing is written here.
std::optional<int> parseArguments(const std::vector<std::string>& args, BatchOptions& options) {
    std::vector<std::string> files;
    try {
        const Arguments arguments(args,
                                  {{"--output-dir", true, "-d", "a folder"},
                                   {"--format", true, "", "xls or xlsx"},
                                   {"--picture", true, "", "png or bmp"},
                                   {"--paper", true, "", "letter or a4"},
                                   {"--pdf"},
                                   {"--jobs", true, "-j", "a number"}},
                                  /*takesOperands=*/true);
        if (arguments.helpRequested()) {
            std::fputs(kBatchUsage, stdout);
            return kExitOk;
        }
        const auto outputDir = arguments.value("--output-dir");
        if (!outputDir)
            return usageError(QStringLiteral("name the folder to write to: --output-dir DIR"));
        options.outputDir = QString::fromLocal8Bit(*outputDir);
        if (const auto picture = arguments.value("--picture")) {
            options.pictureSuffix = QString::fromLocal8Bit(*picture).toLower();
            if (options.pictureSuffix != QLatin1String("png") &&
                options.pictureSuffix != QLatin1String("bmp"))
                return usageError(QStringLiteral("--picture takes png or bmp, not %1")
                                      .arg(QString::fromLocal8Bit(*picture)));
        }
        if (const auto format = arguments.value("--format")) {
            options.workbookSuffix = QString::fromLocal8Bit(*format).toLower();
            if (options.workbookSuffix != QLatin1String("xls") &&
                options.workbookSuffix != QLatin1String("xlsx"))
                return usageError(QStringLiteral("--format takes xls or xlsx, not %1")
                                      .arg(QString::fromLocal8Bit(*format)));
        }
        if (const auto paper = arguments.value("--paper")) {
            options.paper = workbook::paperSizeNamed(*paper);
            if (!options.paper)
                return usageError(QStringLiteral("--paper takes letter or a4, not %1")
                                      .arg(QString::fromLocal8Bit(*paper)));
        }
        options.pdf = arguments.has("--pdf");
        if (const auto jobs = arguments.value("--jobs")) {
            const auto parsed = parseJobs(*jobs);
            if (!parsed)
                return usageError(QStringLiteral("--jobs takes a whole number from 1 to %1, not %2")
                                      .arg(kMaxJobs)
                                      .arg(QString::fromLocal8Bit(*jobs)));
            options.jobs = *parsed;
        } else {
            options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        }
        files = arguments.operands();
    } catch (const UsageError& e) {
        return usageError(QString::fromUtf8(e.what()));
    }
    if (files.empty()) return usageError(QStringLiteral("name at least one roster file"));

    const QDir folder(options.outputDir);
    // Output names taken so far, by workbook name: the roster that took each.
    std::map<QString, QString> taken;
    QStringList clashes;
    for (const std::string& name : files) {
        const QString file = QString::fromLocal8Bit(name);
        if (!isRosterFileName(name))
            return usageError(
                QStringLiteral("a roster is a .json, .csv, .tsv, .txt or .xls file, not %1")
                    .arg(file));
        // "bears.2026.csv" gives "bears.2026.xls" (or .xlsx).
        const QString stem = QFileInfo(file).completeBaseName();
        if (stem.isEmpty())
            return usageError(QStringLiteral("%1 has no name before its extension").arg(file));
        BatchRoster roster{file, {}};
        roster.outputs.workbook = folder.filePath(stem + QLatin1Char('.') + options.workbookSuffix);
        if (!options.pictureSuffix.isEmpty())
            roster.outputs.picture =
                folder.filePath(stem + QLatin1Char('.') + options.pictureSuffix);
        if (options.pdf) roster.outputs.pdf = folder.filePath(stem + QStringLiteral(".pdf"));
        const auto [at, fresh] = taken.emplace(stem, file);
        if (!fresh) {
            const QFileInfo first(at->second), again(file);
            if (first.absoluteFilePath() == again.absoluteFilePath() ||
                (first.exists() && first.canonicalFilePath() == again.canonicalFilePath()))
                clashes << QStringLiteral("%1 is named twice").arg(file);
            else
                clashes << QStringLiteral("%1 and %2 would both be written to %3")
                               .arg(at->second, file, roster.outputs.workbook);
        }
        // A roster workbook in the output folder would be replaced by its own output.
        const QFileInfo input(file), output(roster.outputs.workbook);
        if (output.exists() && input.canonicalFilePath() == output.canonicalFilePath())
            clashes << QStringLiteral("%1 would be replaced by its own workbook").arg(file);
        options.rosters.push_back(std::move(roster));
    }
    if (!clashes.isEmpty())
        return usageError(clashes.join(QStringLiteral("\nkelvaron batch: ")) +
                          QStringLiteral("\nkelvaron batch: nothing was written (rename the "
                                         "files or run a batch per folder)"));
    return std::nullopt;
}

// For the life of a run, SIGINT and SIGTERM stop it after the rosters in
// progress, so no scratch folder or half-made output is left behind; a
// second signal ends the process at once. An interrupt that was ignored
// when the process started (a background job of a script) stays ignored.
class StopOnSignal {
  public:
    StopOnSignal() {
        stopRequested = 0;
        struct sigaction action {};
        action.sa_handler = [](int) { stopRequested = 1; };
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            sigaction(kSignals[i], nullptr, &previous_[i]);
            if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
        }
    }
    ~StopOnSignal() {
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            sigaction(kSignals[i], &previous_[i], nullptr);
    }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

    bool requested() const { return stopRequested != 0; }

  private:
    static constexpr std::array<int, 2> kSignals{SIGINT, SIGTERM};
    static inline volatile std::sig_atomic_t stopRequested = 0;
    std::array<struct sigaction, 2> previous_{};
};

// Reads one roster and writes its outputs; the lines saying what went
// wrong, each naming the roster file, or none.
QStringList runOne(const BatchRoster& roster, const workbook::GenerationOptions& options) {
    const QString prefix = QStringLiteral("kelvaron batch: %1: ").arg(roster.file);
    try {
        roster::RosterImport import;
        try {
            import = roster::readRosterFile(roster.file);
        } catch (const std::exception& e) {
            return {prefix + QString::fromUtf8(e.what())};
        }
        const auto failed = generateAndWrite(import.roster, roster.outputs, options);
        if (!failed) return {};
        QStringList lines;
        for (const shell::TrapReport& step : failed->steps) lines << prefix + trapReportText(step);
        lines << prefix + failed->file + QStringLiteral(": ") + failed->reason;
        return lines;
    } catch (const std::exception& e) {
        return {prefix + QString::fromUtf8(e.what())};
    }
}

}  // namespace

int runBatchCommand(const std::vector<std::string>& args) {
    BatchOptions options;
    if (auto code = parseArguments(args, options)) return *code;

    // The folder is made when missing, as a user naming a new one expects;
    // a path that is a file, or a folder that cannot be made, ends the run.
    const QFileInfo dir(options.outputDir);
    if (dir.exists() && !dir.isDir()) {
        std::fprintf(stderr, "kelvaron batch: %s: not a folder\n",
                     options.outputDir.toLocal8Bit().constData());
        return kExitFailure;
    }
    if (!dir.exists() && !QDir().mkpath(options.outputDir)) {
        std::fprintf(stderr, "kelvaron batch: %s: the folder cannot be created\n",
                     options.outputDir.toLocal8Bit().constData());
        return kExitFailure;
    }

    const HeadlessSession session(needsDrawing(options.rosters.front().outputs));
    // Made once here, on the main thread: the options read the system
    // locale, which the workers then share read-only.
    const workbook::GenerationOptions generationOptions = [&] {
        workbook::GenerationOptions made;
        made.paper = options.paper;
        return made;
    }();

    const std::size_t total = options.rosters.size();
    BatchProgress progress(stderr, total, ::isatty(::fileno(stderr)) == 1);
    const StopOnSignal stop;
    std::atomic<std::size_t> next{0}, failed{0}, written{0};
    const std::size_t jobs = std::min<std::size_t>(static_cast<std::size_t>(options.jobs), total);
    std::atomic<std::size_t> running{jobs};
    auto work = [&] {
        for (std::size_t i = next++; i < total && !stop.requested(); i = next++) {
            const QStringList lines = runOne(options.rosters[i], generationOptions);
            if (lines.isEmpty()) {
                ++written;
            } else {
                ++failed;
                progress.message(lines.join(QLatin1Char('\n')));
            }
            progress.rosterDone();
        }
        if (--running == 0) progress.finish();
    };
    std::vector<std::thread> workers;
    try {
        while (workers.size() < jobs) workers.emplace_back(work);
    } catch (const std::system_error& e) {
        // The system gave fewer threads than asked for: the ones there are
        // do the work, or none is done.
        progress.message(QStringLiteral("kelvaron batch: %1 of %2 threads could be started: %3")
                             .arg(workers.size())
                             .arg(jobs)
                             .arg(QString::fromLocal8Bit(e.what())));
        if ((running -= jobs - workers.size()) == 0) progress.finish();
    }
    progress.waitUntilFinished();
    for (std::thread& worker : workers) worker.join();

    const std::size_t done = written + failed;
    if (done < total)
        std::fprintf(stderr,
                     "kelvaron batch: stopped: %zu of %zu rosters written, %zu failed, %zu not "
                     "started\n",
                     written.load(), total, failed.load(), total - done);
    else if (failed > 0)
        std::fprintf(stderr, "kelvaron batch: %zu of %zu rosters failed; the others were written\n",
                     failed.load(), total);
    return done == total && failed == 0 ? kExitOk : kExitFailure;
}

}  // namespace kelvaron::app
