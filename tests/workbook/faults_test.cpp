// Faults met on a real system: the temporary folder missing or read-only, the
// disk full or a file size limit hit while the workbook is saved, the
// saved-to target on a read-only file system, the settings store unwritable
// at close, and a damaged template resource. Each is reported with the step
// the user sees, leaves no partial or clobbered file, and the program goes on.
//
// Read-only and full file systems are small tmpfs mounts, so these cases need
// root (skipped otherwise); folder modes are checked as an ordinary user only,
// since root ignores them. A file size limit works for every user.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

#include "app/commands.h"
#include "fake_user_interaction.h"
#include "preview/form2.h"
#include "shell/settings_store.h"
#include "workbook/picture_generation.h"
#include "workbook/template_resource.h"
#include "workbook_test_support.h"

using namespace kelvaron;
using test::filesIn;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A tmpfs of `size` mounted on a fresh folder for the life of the object.
// Needs root; ok() is false when the mount is not possible here.
class TmpfsMount {
  public:
    explicit TmpfsMount(const char* size) {
        if (geteuid() != 0 || !parent_.isValid()) return;
        path_ = parent_.filePath(QStringLiteral("mnt"));
        QDir().mkpath(path_);
        const std::string options = std::string("size=") + size + ",mode=0777";
        mounted_ =
            ::mount("tmpfs", path_.toLocal8Bit().constData(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~TmpfsMount() {
        if (mounted_) ::umount2(path_.toLocal8Bit().constData(), MNT_DETACH);
    }
    bool ok() const { return mounted_; }
    QString path() const { return path_; }
    QString file(const char* name) const { return path_ + "/" + QString::fromUtf8(name); }
    // Remounts read-only or writable again.
    bool setReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", path_.toLocal8Bit().constData(), "tmpfs", flags, nullptr) == 0;
    }

  private:
    QTemporaryDir parent_;
    QString path_;
    bool mounted_ = false;
};

// Fills what is left of a file system with one file named "filler".
void fill(const TmpfsMount& disk) {
    QFile filler(disk.file("filler"));
    if (!filler.open(QIODevice::WriteOnly)) return;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

#define REQUIRE_TMPFS(mount) \
    if (!(mount).ok()) GTEST_SKIP() << "needs root and tmpfs (mount is not possible here)"

// While it lives, no file of this process grows past `bytes`: a write beyond
// fails as on a full disk (the signal it would raise is ignored).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    bool ok() const { return set_; }

  private:
    rlimit old_{};
    sighandler_t oldHandler_ = SIG_DFL;
    bool set_ = false;
};

std::string describe(const workbook::Generation& generation) {
    std::string out;
    for (const shell::TrapReport& report : generation.failures)
        out += std::to_string(report.line) + ": " + report.description.toStdString() + "\n";
    return out;
}

class Faults : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.isValid());
        oldTemp_ = qgetenv("TEMP");
    }
    void TearDown() override {
        workbook::setTemplateBytesOverride({});
        if (oldTemp_.isNull())
            qunsetenv("TEMP");
        else
            qputenv("TEMP", oldTemp_);
    }
    void useTemp(const QString& folder) { qputenv("TEMP", folder.toLocal8Bit()); }

    // Generates `players` players with the picture in `folder`, then checks
    // what every fault must give: the first failure at `line` of the
    // generation, and no picture of a workbook that was not saved.
    test::PicturedGeneration generate(const QString& folder, int players, int line) {
        workbook::GenerationOptions options;
        options.locale = {};
        test::PicturedGeneration generation =
            test::generateWithPicture(test::rosterOf(players), folder, options);
        EXPECT_FALSE(generation.failures.empty()) << "the fault was not reported";
        if (!generation.failures.empty()) {
            EXPECT_EQ(generation.failures[0].line, line) << describe(generation);
            EXPECT_EQ(generation.failures[0].label, workbook::generationLabel());
        }
        EXPECT_FALSE(generation.picture);
        return generation;
    }

    // The headless command on the example roster; restores the fake
    // interaction that the command's own session replaces.
    int generateHeadless(const QString& output) {
        const int code = app::runGenerateCommand({"--sample", "--output", output.toStdString()});
        shell::setUserInteraction(&ui);
        return code;
    }

    QTemporaryDir scratch;
    test::FakeUserInteraction ui;
    QByteArray oldTemp_;
};

TEST_F(Faults, MissingTemporaryFolderIsReportedAndNothingIsCreated) {
    const QString missing = scratch.filePath(QStringLiteral("gone"));
    const test::PicturedGeneration generation = generate(missing, 3, 120);
    ASSERT_FALSE(generation.failures.empty());
    EXPECT_TRUE(generation.failures[0].description.contains(missing))
        << generation.failures[0].description.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));

    // The command without a window needs no temporary folder: it writes its
    // output and creates nothing there.
    useTemp(missing);
    const QString output = scratch.filePath(QStringLiteral("out.xls"));
    EXPECT_EQ(generateHeadless(output), 0);
    EXPECT_TRUE(QFileInfo::exists(output));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(Faults, ReadOnlyTemporaryFolderIsReportedAndStaysEmpty) {
    // Root writes through folder modes, so the read-only folder is a
    // read-only file system there, and a folder without write permission
    // for everyone else.
    std::optional<TmpfsMount> mount;
    QString folder;
    if (geteuid() == 0) {
        mount.emplace("64k");
        REQUIRE_TMPFS(*mount);
        ASSERT_TRUE(mount->setReadOnly(true));
        folder = mount->path();
    } else {
        folder = scratch.filePath(QStringLiteral("readonly"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(folder.toLocal8Bit().constData(), 0555), 0);
    }
    generate(folder, 3, 120);
    EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(", ").toStdString();

    useTemp(folder);
    const QString output = scratch.filePath(QStringLiteral("out.xls"));
    EXPECT_EQ(generateHeadless(output), 0);
    EXPECT_TRUE(QFileInfo::exists(output));
    EXPECT_TRUE(filesIn(folder).isEmpty());
    if (!mount) ::chmod(folder.toLocal8Bit().constData(), 0755);
}

TEST_F(Faults, DiskFullWhileSavingTheWorkbookLeavesNoPartialWorkbook) {
    // Room for the template (7.5 KB) but not for a workbook of 3,000 players.
    TmpfsMount disk("64k");
    REQUIRE_TMPFS(disk);
    const workbook::Generation failed = generate(disk.path(), 3000, 158);
    ASSERT_FALSE(failed.failures.empty());
    EXPECT_TRUE(failed.failures[0].description.contains(QRegularExpression("[1-9]{8}dorvik\\.xls")))
        << failed.failures[0].description.toStdString();
    // Neither the partial workbook, nor the name reserved for it, nor the
    // template stays behind.
    EXPECT_TRUE(filesIn(disk.path()).isEmpty()) << filesIn(disk.path()).join(", ").toStdString();

    // The same roster fits when there is room: the program goes on.
    ASSERT_TRUE(::mount("tmpfs", disk.path().toLocal8Bit().constData(), "tmpfs", MS_REMOUNT,
                        "size=256m") == 0);
    workbook::GenerationOptions options;
    const test::PicturedGeneration generation =
        test::generateWithPicture(test::rosterOf(3000), disk.path(), options);
    EXPECT_TRUE(generation.succeeded()) << describe(generation);
    EXPECT_TRUE(generation.picture && !generation.picture->isNull());
    EXPECT_EQ(filesIn(disk.path()), QStringList{QFileInfo(generation.workbookFile).fileName()});
}

TEST_F(Faults, ASaveFailureIsReportedAt158AndLeavesNoPlaceholder) {
    workbook::Generation generation;
    {
        // The template (7.5 KB) fits under the limit; a workbook of 3,000
        // players does not.
        FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.ok());
        generation = generate(scratch.path(), 3000, 158);
    }
    ASSERT_EQ(generation.failures.size(), 1u) << describe(generation);
    EXPECT_TRUE(
        generation.failures[0].description.startsWith("Cannot save " + generation.workbookFile))
        << generation.failures[0].description.toStdString();
    EXPECT_TRUE(
        QRegularExpression("/[1-9]{8}dorvik\\.xls$").match(generation.workbookFile).hasMatch());
    EXPECT_TRUE(filesIn(scratch.path()).isEmpty())
        << filesIn(scratch.path()).join(", ").toStdString();
}

TEST_F(Faults, HeadlessOutputOnAFullDiskKeepsTheExistingFile) {
    TmpfsMount disk("64k");
    REQUIRE_TMPFS(disk);
    useTemp(scratch.path());
    const QString output = disk.file("roster.xls");
    ASSERT_TRUE(writeAll(output, "yesterday's roster"));
    fill(disk);
    EXPECT_EQ(generateHeadless(output), 1);
    EXPECT_EQ(readAll(output), "yesterday's roster");
    EXPECT_EQ(filesIn(disk.path()), (QStringList{"filler", "roster.xls"}));
    // The temporary workbook is gone too.
    EXPECT_TRUE(filesIn(scratch.path()).isEmpty())
        << filesIn(scratch.path()).join(", ").toStdString();
}

TEST_F(Faults, SavingToAReadOnlyTargetIsReportedAndTheTargetIsUnchanged) {
    TmpfsMount target("1m");
    REQUIRE_TMPFS(target);
    const QString temporaryWorkbook = scratch.filePath(QStringLiteral("12345678dorvik.xls"));
    ASSERT_TRUE(writeAll(temporaryWorkbook, QByteArray(20000, 'w')));
    const QString saved = target.file("roster.xls");
    ASSERT_TRUE(writeAll(saved, "last season"));
    ASSERT_TRUE(target.setReadOnly(true));

    int shown = 0, ended = 0;
    preview::Form2 form([&] { ++shown; }, [&] { ++ended; });
    form.mExcelFile = temporaryWorkbook;
    for (const QString& name : {saved, target.file("new.xls")}) {
        SCOPED_TRACE(name.toStdString());
        ui.messages.clear();
        ui.saveNames = {name};
        ui.answers = {shell::kResultYes};  // replace the existing file
        form.PushButton6_Click();
        ASSERT_EQ(ui.errorReports().size(), 1u);
        EXPECT_TRUE(ui.errorReports()[0].text.contains("PushButton6_Click at line 130\r\r"));
        EXPECT_EQ(ui.messages.back().text, "Done.");
    }
    EXPECT_EQ(readAll(saved), "last season");
    EXPECT_EQ(filesIn(target.path()), QStringList{"roster.xls"});
    // The temporary workbook stays for another try; the window goes on.
    EXPECT_EQ(readAll(temporaryWorkbook).size(), 20000);
    EXPECT_EQ(ended, 0);

    ASSERT_TRUE(target.setReadOnly(false));
    ui.messages.clear();
    ui.saveNames = {saved};
    ui.answers = {shell::kResultYes};
    form.PushButton6_Click();
    EXPECT_TRUE(ui.errorReports().empty());
    EXPECT_EQ(readAll(saved), QByteArray(20000, 'w'));
}

TEST_F(Faults, SavingASmallWorkbookToAFullDiskKeepsTheTarget) {
    // A workbook smaller than the file layer's write buffer: the failure only
    // shows when the buffer is flushed.
    TmpfsMount target("64k");
    REQUIRE_TMPFS(target);
    const QString temporaryWorkbook = scratch.filePath(QStringLiteral("12345678dorvik.xls"));
    ASSERT_TRUE(writeAll(temporaryWorkbook, QByteArray(9216, 'w')));
    const QString saved = target.file("roster.xls");
    ASSERT_TRUE(writeAll(saved, "last season"));
    fill(target);

    int shown = 0, ended = 0;
    preview::Form2 form([&] { ++shown; }, [&] { ++ended; });
    form.mExcelFile = temporaryWorkbook;
    ui.saveNames = {saved};
    ui.answers = {shell::kResultYes};
    form.PushButton6_Click();
    ASSERT_EQ(ui.errorReports().size(), 1u);
    EXPECT_TRUE(ui.errorReports()[0].text.contains("PushButton6_Click at line 130\r\r"));
    EXPECT_EQ(readAll(saved), "last season");
    EXPECT_EQ(filesIn(target.path()), (QStringList{"filler", "roster.xls"}));
    EXPECT_EQ(readAll(temporaryWorkbook).size(), 9216);
}

TEST_F(Faults, SettingsStoreOnAFullDiskAtCloseKeepsTheOldFile) {
    TmpfsMount config("64k");
    REQUIRE_TMPFS(config);
    shell::FileSettingsStore store(config.path());
    const QString app = shell::kSettingsApplication, section = shell::kSettingsSection;
    store.saveSetting(app, section, "0 Team Name", "Flying Bears");
    store.commit();
    const QString file = store.filePath(app, section);
    const QByteArray before = readAll(file);
    fill(config);

    store.saveSetting(app, section, "RowSource 1", QString(3000, 'p'));
    EXPECT_THROW(store.commit(), std::runtime_error);
    EXPECT_EQ(readAll(file), before);
    EXPECT_EQ(shell::FileSettingsStore(config.path()).getSetting(app, section, "0 Team Name", {}),
              "Flying Bears");

    // Room again: the pending values are written.
    QFile::remove(config.file("filler"));
    store.commit();
    EXPECT_EQ(shell::FileSettingsStore(config.path()).getSetting(app, section, "RowSource 1", {}),
              QString(3000, 'p'));
}

TEST_F(Faults, SettingsStoreOnAReadOnlyFileSystemAtCloseKeepsTheOldFileAndThePendingValues) {
    TmpfsMount config("1m");
    REQUIRE_TMPFS(config);
    shell::FileSettingsStore store(config.path());
    const QString app = shell::kSettingsApplication, section = shell::kSettingsSection;
    store.saveSetting(app, section, "0 Team Name", "Flying Bears");
    store.commit();
    const QString file = store.filePath(app, section);
    const QByteArray before = readAll(file);
    ASSERT_FALSE(before.isEmpty());

    ASSERT_TRUE(config.setReadOnly(true));
    store.saveSetting(app, section, "0 Team Name", "Otters");
    try {
        store.commit();
        ADD_FAILURE() << "the commit on a read-only file system succeeded";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(file)) << e.what();
    }
    EXPECT_EQ(readAll(file), before);
    EXPECT_EQ(filesIn(QFileInfo(file).path()), QStringList{QFileInfo(file).fileName()});

    // Writable again: the pending value is still there and is written.
    ASSERT_TRUE(config.setReadOnly(false));
    store.commit();
    EXPECT_EQ(shell::FileSettingsStore(config.path()).getSetting(app, section, "0 Team Name", {}),
              "Otters");
}

TEST_F(Faults, DamagedTemplateResourceIsReportedAt122AndLeavesNoFiles) {
    const std::span<const std::uint8_t> real = workbook::templateBytes();
    const std::vector<std::uint8_t> truncated(real.begin(), real.begin() + real.size() / 2);
    std::vector<std::uint8_t> scrambled(real.begin(), real.end());
    for (std::size_t i = 512; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5A;
    const std::vector<std::uint8_t> junk(4096, 0xEE);
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>& bytes;
    };
    for (const Case& c :
         {Case{"truncated", truncated}, Case{"scrambled", scrambled}, Case{"junk", junk}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temp;
        workbook::setTemplateBytesOverride(c.bytes);
        const test::PicturedGeneration generation = generate(temp.path(), 3, 122);
        ASSERT_FALSE(generation.failures.empty());
        EXPECT_TRUE(generation.failures[0].description.startsWith(
            "Not a workbook: " + workbook::templateFileName(temp.path())))
            << generation.failures[0].description.toStdString();
        // Neither the template nor a workbook name reserved for nothing stays.
        EXPECT_TRUE(filesIn(temp.path()).isEmpty())
            << filesIn(temp.path()).join(", ").toStdString();

        useTemp(temp.path());
        const QString output = scratch.filePath(QStringLiteral("out.xls"));
        EXPECT_EQ(generateHeadless(output), 1);
        EXPECT_FALSE(QFileInfo::exists(output));
        EXPECT_TRUE(filesIn(temp.path()).isEmpty());
    }
    // The built-in template works again afterwards.
    workbook::setTemplateBytesOverride({});
    QTemporaryDir temp;
    const workbook::Generation generation =
        workbook::generateWorkbook(test::rosterOf(3), temp.path());
    EXPECT_TRUE(generation.succeeded()) << describe(generation);
}

}  // namespace
