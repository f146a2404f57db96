// kelvaron batch: one roster workbook (and picture, and PDF) per roster
// file, for a league's worth of teams in one run. The rosters are generated
// on worker threads; one that fails is named with its reason and the others
// go on.
//
// What the workers share is read-only or guarded: the generation options
// (and with them the system locale) are made on the main thread before any
// worker starts; the template is a constant byte block; the font
// substitutions are made once; the renderer's fonts are per thread and its
// parsed number formats thread-local; each generation fills a workbook of
// its own in memory.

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
#include "app/batch_rosters.h"
#include "app/commands.h"
#include "app/headless_outputs.h"
#include "app/headless_run.h"
#include "roster/roster_files.h"
#include "workbook/paper.h"

namespace kelvaron::app {

namespace {

const char* const kBatchUsage =
    "usage: kelvaron batch --output-dir DIR [--format xls|xlsx] [--picture png|bmp] [--pdf]\n"
    "                      [--paper letter|a4] [--jobs N] [--quiet] [--team TEXT]\n"
    "                      [--season TEXT] [--organization TEXT] [--coach TEXT]\n"
    "                      [--coach-phone TEXT] [--coach-email TEXT] [--split-by COLUMN]\n"
    "                      ROSTER...\n"
    "       writes DIR/NAME.xls (or .xlsx with --format xlsx) for each roster file\n"
    "       NAME.json, .csv, .tsv, .txt, .xls or .xlsx\n"
    "       (and DIR/NAME.png or .bmp with --picture, DIR/NAME.pdf with --pdf);\n"
    "       DIR is created when missing; --jobs: rosters at once (default: the cores).\n"
    "       --team ... --coach-email fill what a roster file does not carry; without a\n"
    "       team name the file name (less its extension) is the team's.\n"
    "       --split-by COLUMN: each file is a league sheet with a team column; one\n"
    "       roster per team, written to DIR/TEAM.xls (or .xlsx).\n"
    "       A line per roster tells what its reading warns of (or where its team name\n"
    "       came from); --quiet prints failures only. Warnings leave the exit code 0.\n";

constexpr int kMaxJobs = 1024;

int usageError(const QString& message) {
    printLine(QStringLiteral("kelvaron batch: ") + message);
    std::fputs(kBatchUsage, stderr);
    return kExitUsage;
}

struct BatchRoster {
    QString file;   // as the user named it
    QString label;  // the file, and the team of a split league sheet, for messages
    HeadlessOutputs outputs;
    // A team of a league sheet, read before the run; others are read by
    // their worker.
    std::optional<roster::Roster> preloaded;
};

struct BatchOptions {
    QString outputDir;
    QString workbookSuffix = QStringLiteral("xls");  // "xls" or "xlsx"
    QString pictureSuffix;                           // "png", "bmp" or empty
    std::optional<workbook::PaperSize> paper;
    bool pdf = false;
    int jobs = 0;
    bool quiet = false;
    TeamDetails details;
    QString splitBy;  // the team column of league sheets, or empty
    QStringList files;
    std::vector<BatchRoster> rosters;
};

// Names the outputs of a roster written as DIR/`stem`.*; a clash with a
// roster named before (or with the roster's own file) goes to `clashes`.
void addRoster(BatchOptions& options, std::map<QString, QString>& taken, QStringList& clashes,
               BatchRoster roster, const QString& stem) {
    const QDir folder(options.outputDir);
    roster.outputs.workbook = folder.filePath(stem + QLatin1Char('.') + options.workbookSuffix);
    if (!options.pictureSuffix.isEmpty())
        roster.outputs.picture = folder.filePath(stem + QLatin1Char('.') + options.pictureSuffix);
    if (options.pdf) roster.outputs.pdf = folder.filePath(stem + QStringLiteral(".pdf"));
    const auto [at, fresh] = taken.emplace(stem, roster.label);
    if (!fresh) {
        const QFileInfo first(at->second), again(roster.label);
        if (first.absoluteFilePath() == again.absoluteFilePath() ||
            (first.exists() && first.canonicalFilePath() == again.canonicalFilePath()))
            clashes << QStringLiteral("%1 is named twice").arg(roster.label);
        else
            clashes << QStringLiteral("%1 and %2 would both be written to %3")
                           .arg(at->second, roster.label, roster.outputs.workbook);
    }
    // A roster workbook in the output folder would be replaced by its own output.
    const QFileInfo input(roster.file), output(roster.outputs.workbook);
    if (output.exists() && input.canonicalFilePath() == output.canonicalFilePath())
        clashes << QStringLiteral("%1 would be replaced by its own workbook").arg(roster.file);
    options.rosters.push_back(std::move(roster));
}

std::optional<int> clashError(const QStringList& clashes) {
    if (clashes.isEmpty()) return std::nullopt;
    return usageError(clashes.join(QStringLiteral("\nkelvaron batch: ")) +
                      QStringLiteral("\nkelvaron batch: nothing was written (rename the "
                                     "files or run a batch per folder)"));
}

std::optional<int> parseJobs(const std::string& text) {
    int jobs = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > kMaxJobs)
        return std::nullopt;
    return jobs;
}

// Sets `suffix` to the value of `option` in lower case when it is `first`
// or `second`; a usage error when it is another. Left as it was when the
// option is not given.
std::optional<int> readSuffix(const Arguments& arguments, const char* option, const char* first,
                              const char* second, QString& suffix) {
    const auto value = arguments.value(option);
    if (!value) return std::nullopt;
    const QString lower = QString::fromLocal8Bit(*value).toLower();
    if (lower != QLatin1String(first) && lower != QLatin1String(second))
        return usageError(QStringLiteral("%1 takes %2 or %3, not %4")
                              .arg(QLatin1String(option), QLatin1String(first),
                                   QLatin1String(second), QString::fromLocal8Bit(*value)));
    suffix = lower;
    return std::nullopt;
}

// Parses the arguments and names each roster's outputs; returns an exit
// code when they are not usable. Nothing is written here.
std::optional<int> parseArguments(const std::vector<std::string>& args, BatchOptions& options) {
    std::vector<std::string> files;
    try {
        std::vector<OptionSpec> specs{{"--output-dir", true, "-d", "a folder"},
                                      {"--format", true, "", "xls or xlsx"},
                                      {"--picture", true, "", "png or bmp"},
                                      {"--paper", true, "", "letter or a4"},
                                      {"--pdf"},
                                      {"--jobs", true, "-j", "a number"},
                                      {"--quiet", false, "-q"},
                                      {"--split-by", true, "", "a column heading"}};
        for (const TeamDetailOption& detail : kTeamDetailOptions)
            specs.push_back({detail.name, true, "", "a text"});
        const Arguments arguments(args, specs, /*takesOperands=*/true);
        if (arguments.helpRequested()) {
            std::fputs(kBatchUsage, stdout);
            return kExitOk;
        }
        const auto outputDir = arguments.value("--output-dir");
        if (!outputDir)
            return usageError(QStringLiteral("name the folder to write to: --output-dir DIR"));
        options.outputDir = QString::fromLocal8Bit(*outputDir);
        if (auto code = readSuffix(arguments, "--picture", "png", "bmp", options.pictureSuffix))
            return *code;
        if (auto code = readSuffix(arguments, "--format", "xls", "xlsx", options.workbookSuffix))
            return *code;
        if (const auto paper = arguments.value("--paper")) {
            options.paper = workbook::paperSizeNamed(*paper);
            if (!options.paper)
                return usageError(QStringLiteral("--paper takes letter or a4, not %1")
                                      .arg(QString::fromLocal8Bit(*paper)));
        }
        options.pdf = arguments.has("--pdf");
        options.quiet = arguments.has("--quiet");
        if (const auto column = arguments.value("--split-by"))
            options.splitBy = QString::fromLocal8Bit(*column);
        for (std::size_t i = 0; i < kTeamDetailOptions.size(); ++i)
            if (const auto text = arguments.value(kTeamDetailOptions[i].name))
                options.details.boxes[i] = QString::fromLocal8Bit(*text);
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

    for (const std::string& name : files) {
        const QString file = QString::fromLocal8Bit(name);
        if (!isRosterFileName(name))
            return usageError(
                QStringLiteral("a roster is a .json, .csv, .tsv, .txt, .xls or .xlsx file, not %1")
                    .arg(file));
        options.files << file;
    }
    if (!options.splitBy.isEmpty()) return std::nullopt;  // named once the sheets are read

    // Output names taken so far, by workbook name: the roster that took each.
    std::map<QString, QString> taken;
    QStringList clashes;
    for (const QString& file : options.files) {
        // "bears.2026.csv" gives "bears.2026.xls" (or .xlsx).
        const QString stem = QFileInfo(file).completeBaseName();
        if (stem.isEmpty())
            return usageError(QStringLiteral("%1 has no name before its extension").arg(file));
        addRoster(options, taken, clashes, BatchRoster{file, file, {}, {}}, stem);
    }
    return clashError(clashes);
}

// --split-by: reads each league sheet and makes a roster of each team,
// written to DIR/TEAM.*. A sheet that cannot be read is one failure line in
// `failures`; its reading's notices go to `notices`. An exit code when two
// teams would be written to one file (nothing is written then).
std::optional<int> readLeagueSheets(BatchOptions& options, const QDate& today,
                                    QStringList& failures, QStringList& notices) {
    std::map<QString, QString> taken;
    QStringList clashes;
    for (const QString& file : options.files) {
        roster::RosterImport import;
        try {
            import = roster::readRosterFile(file, {options.splitBy, {}, today});
        } catch (const std::exception& e) {
            failures << QStringLiteral("kelvaron batch: %1: %2").arg(file, failureText(e));
            continue;
        }
        QStringList warnings = import.summary.warnings;
        const auto teams = roster::splitByGroup(import, options.splitBy, warnings);
        const QString line =
            rosterNoticeLine(file, {QStringLiteral("%1 teams").arg(teams.size())}, warnings);
        if (!warnings.isEmpty()) notices << line;
        for (const roster::TeamRoster& team : teams) {
            roster::Roster roster = team.roster;
            TeamDetails details = options.details;
            details.boxes[0].reset();  // the team is the column's
            applyTeamDetails(roster, details, file);
            addRoster(options, taken, clashes,
                      BatchRoster{file, QStringLiteral("%1 (%2)").arg(file, team.team), {}, roster},
                      outputStemForTeam(team.team));
        }
    }
    return clashError(clashes);
}

// For the life of a run, SIGINT and SIGTERM stop it after the rosters in
// progress, so no half-made output is left behind; a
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

struct RosterOutcome {
    QStringList failure;  // the lines saying what went wrong, or none
    QString notice;       // what the reading warns of, or empty
};

// Reads one roster, fills in the team details and writes its outputs.
RosterOutcome runOne(const BatchRoster& batchRoster, const TeamDetails& details, const QDate& today,
                     const workbook::GenerationOptions& options) {
    const QString prefix = QStringLiteral("kelvaron batch: %1: ").arg(batchRoster.label);
    RosterOutcome outcome;
    try {
        roster::Roster roster;
        if (batchRoster.preloaded) {
            roster = *batchRoster.preloaded;
        } else {
            roster::RosterImport import;
            try {
                import = roster::readRosterFile(batchRoster.file, {QString(), {}, today});
            } catch (const std::exception& e) {
                outcome.failure << prefix + failureText(e);
                return outcome;
            }
            roster = std::move(import.roster);
            const QStringList notes = applyTeamDetails(roster, details, batchRoster.file);
            outcome.notice = rosterNoticeLine(batchRoster.label, notes, import.summary.warnings);
        }
        const auto failed = generateAndWrite(roster, batchRoster.outputs, options);
        if (!failed) return outcome;
        for (const shell::TrapReport& step : failed->steps)
            outcome.failure << prefix + trapReportText(step);
        outcome.failure << prefix + failed->file + QStringLiteral(": ") + failed->reason;
    } catch (const std::exception& e) {
        // Out of memory too: this roster fails, what it made gone with the
        // stack, and the others go on.
        outcome.failure << prefix + failureText(e);
    }
    return outcome;
}

}  // namespace

int runBatchCommand(const std::vector<std::string>& args) {
    BatchOptions options;
    if (auto code = parseArguments(args, options)) return *code;
    const HeadlessContext context;
    // One date for the whole run, read here: the workers share it.
    const QDate today = context.get().today();
    QStringList readFailures, readNotices;
    if (!options.splitBy.isEmpty()) {
        if (auto code = readLeagueSheets(options, today, readFailures, readNotices)) return *code;
        for (const QString& line : readFailures)
            std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        if (!options.quiet)
            for (const QString& line : readNotices)
                std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        if (options.rosters.empty()) {
            std::fprintf(stderr, "kelvaron batch: no team was read; nothing was written\n");
            return kExitFailure;
        }
    }

    // The folder is made when missing, as a user naming a new one expects;
    // a path that is a file, or a folder that cannot be made, ends the run.
    const QFileInfo dir(options.outputDir);
    if (dir.exists() && !dir.isDir()) {
        printLine(QStringLiteral("kelvaron batch: %1: not a folder").arg(options.outputDir));
        return kExitFailure;
    }
    if (!dir.exists() && !QDir().mkpath(options.outputDir)) {
        printLine(QStringLiteral("kelvaron batch: %1: the folder cannot be created")
                      .arg(options.outputDir));
        return kExitFailure;
    }

    const HeadlessSession session(needsDrawing(options.rosters.front().outputs));
    // Made once here, on the main thread: the options read the system
    // locale, which the workers then share read-only.
    const workbook::GenerationOptions generationOptions = [&] {
        workbook::GenerationOptions made;
        made.paper = options.paper;
        made.templateBytes = context.get().templateBytes;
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
            const RosterOutcome outcome =
                runOne(options.rosters[i], options.details, today, generationOptions);
            if (!options.quiet && !outcome.notice.isEmpty()) progress.message(outcome.notice);
            if (outcome.failure.isEmpty()) {
                ++written;
            } else {
                ++failed;
                progress.message(outcome.failure.join(QLatin1Char('\n')));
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
    // League sheets that could not be read count as failed rosters.
    const std::size_t unread = static_cast<std::size_t>(readFailures.size());
    if (done < total)
        std::fprintf(stderr,
                     "kelvaron batch: stopped: %zu of %zu rosters written, %zu failed, %zu not "
                     "started\n",
                     written.load(), total + unread, failed.load() + unread, total - done);
    else if (written == 0)
        std::fprintf(stderr, "kelvaron batch: %zu of %zu rosters failed; nothing was written\n",
                     failed.load() + unread, total + unread);
    else if (failed + unread > 0)
        std::fprintf(stderr, "kelvaron batch: %zu of %zu rosters failed; the others were written\n",
                     failed.load() + unread, total + unread);
    return done == total && failed + unread == 0 ? kExitOk : kExitFailure;
}

}  // namespace kelvaron::app
