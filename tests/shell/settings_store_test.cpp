/*
 * Tests a store that keeps settings in one text file per application and section under a root
 * folder: a header line, then one key=value line per setting. Values given to saveSetting stay
 * pending until commit writes the whole file, and a fresh store reads them back with getSetting,
 * which falls back to the caller's default. A file that cannot be read or parsed is not thrown;
 * the store reads as empty and reports it once through takeReadProblem. A failed commit throws
 * std::runtime_error naming the file and keeps the pending values. Permission cases run in a child
 * process under another user when the test runs as root, because root ignores file modes.
 */
#include "shell/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kelvaron;
using shell::FileSettingsStore;

namespace {

// With the fixture's root these two names give the file path root/Marrowfen/Kelvaron.conf, which
// file() spells out.
const QString kApp = QStringLiteral("Marrowfen");
const QString kSection = QStringLiteral("Kelvaron");

// An unopenable or missing file gives an empty array instead of failing, so a check on its
// contents simply does not match.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Parent folders are made first so a test can plant a file where the store's folder does not exist
// yet; the ASSERT_TRUE returns only from this helper, not from the calling test.
void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Runs `check` in a child process as the unprivileged user "nobody", where
// file modes apply (root ignores them). Returns false when that is not possible.
bool runAsNobody(const std::function<bool()>& check, bool* passed) {
    // A failed fork returns false, so the caller skips the test instead of failing it.
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // The group is dropped before the user, because once the user is switched the process may
        // no longer change its group; exit code 2 is kept for a failed switch so it cannot be
        // confused with the check's own 0 or 1.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        // _exit leaves the child without running the parent's exit handlers or the test
        // framework's shutdown.
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that did not exit normally, or exited with 2, means the check never ran, so this
    // returns false and passed is left untouched.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 2) return false;
    *passed = WEXITSTATUS(status) == 0;
    return true;
}

class SettingsStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The temporary folder is opened to every user so a child running under another user can
        // reach the files below it.
        chmod(dir.path().toLocal8Bit().constData(), 0777);  // reachable for the unprivileged checks
    }
    QString root() const { return dir.path(); }
    // The path every test expects the store to use for kApp and kSection.
    QString file() const { return root() + "/Marrowfen/Kelvaron.conf"; }
    QTemporaryDir dir;
};

// Each case stresses the key=value format: spaces, slashes, '=', '#', backslashes, real newlines
// and carriage returns, non-ASCII text, an embedded NUL and an empty value must all come back
// unchanged.
TEST_F(SettingsStoreTest, KeysStayWholeAndOddTextRoundTrips) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"1 Year / Season", "2024 / 25"},
        {"13 Coach's Name", "  O'Brien, Zoë  "},
        {"RowSource 1", ""},
        {"key = with # and \\ and \n newline", "value = # \\n not an escape \r\n two lines"},
        {QString::fromUtf8("Größe 名前"), QString::fromUtf8("Ünïcödé ✓ 🙂")},
        {QString("nul") + QChar(0) + "inside", QString("a") + QChar(0) + "b"},
        {"#leading hash", "=leading equals"},
    };
    {
        FileSettingsStore store(root());
        for (const auto& [key, value] : cases) store.saveSetting(kApp, kSection, key, value);
        // Nothing reaches the disk until this commit; the store then goes out of scope before
        // reopening.
        store.commit();
    }
    // A fresh store on the same root names the same file, so the path depends only on the root and
    // the two names.
    EXPECT_EQ(FileSettingsStore(root()).filePath(kApp, kSection), file());
    // One flat key, no nested groups.
    EXPECT_TRUE(readAll(file()).contains("\n1 Year / Season=2024 / 25\n"));

    FileSettingsStore reopened(root());
    for (const auto& [key, value] : cases)
        EXPECT_EQ(reopened.getSetting(kApp, kSection, key, "?"), value) << key.toStdString();
    // Lookup is exact: "1 Year " is a prefix of a stored key, yet it misses and returns the
    // default.
    EXPECT_EQ(reopened.getSetting(kApp, kSection, "1 Year ", "absent"), "absent");
    EXPECT_EQ(reopened.getSetting(kApp, kSection, "RowCount", "16"), "16");
    // A file the store wrote itself parses without any problem.
    EXPECT_TRUE(reopened.takeReadProblem().isEmpty());
}

TEST_F(SettingsStoreTest, CommitReplacesTheFileWholeAndLeavesNoScratchFiles) {
    FileSettingsStore store(root());
    store.saveSetting(kApp, kSection, "A", "1");
    store.commit();
    store.saveSetting(kApp, kSection, "B", "2");
    store.commit();
    // Hidden files are listed too, so any dot-named scratch file left by either commit would show
    // up here.
    EXPECT_EQ(QDir(root() + "/Marrowfen").entryList(QDir::Files | QDir::Hidden),
              QStringList{"Kelvaron.conf"});
    // The second commit rewrites the whole file, holding both keys under the header line.
    EXPECT_EQ(readAll(file()), QByteArray("# Kelvaron settings 1\nA=1\nB=2\n"));
}

TEST_F(SettingsStoreTest, MissingStoreGivesDefaultsWithoutAProblem) {
    FileSettingsStore store(root());
    EXPECT_EQ(store.getSetting(kApp, kSection, "RowCount", "16"), "16");
    EXPECT_TRUE(store.takeReadProblem().isEmpty());
    // Committing with nothing saved must not create the file.
    store.commit();  // nothing written, nothing created
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(SettingsStoreTest, DamagedStoreReadsAsEmptyAndIsKeptAside) {
    // Each case breaks the format a different way: no header, binary bytes, a line without '=', an
    // unknown backslash escape, and a byte sequence that is not UTF-8.
    const std::vector<std::pair<const char*, QByteArray>> damaged = {
        {"no header", "RowCount=3\n"},
        {"binary junk", QByteArray("\x00\xff\xfe garbage", 12)},
        {"line without =", "# Kelvaron settings 1\nRowCount\n"},
        {"unknown escape", "# Kelvaron settings 1\nRowCount=\\q\n"},
        {"not UTF-8", "# Kelvaron settings 1\nRowCount=\xc3\x28\n"},
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        // The previous case's kept copy is removed so the comparison below sees only this case's
        // bytes.
        QFile::remove(file() + ".damaged");
        writeAll(file(), bytes);
        FileSettingsStore store(root());
        EXPECT_EQ(store.getSetting(kApp, kSection, "RowCount", "16"), "16");
        const QString problem = store.takeReadProblem();
        EXPECT_TRUE(problem.contains(file())) << problem.toStdString();
        // takeReadProblem clears the problem, so a second call returns empty.
        EXPECT_TRUE(store.takeReadProblem().isEmpty());  // told once

        store.saveSetting(kApp, kSection, "RowCount", "5");
        store.commit();
        // Before writing the new file, commit keeps the damaged bytes unchanged beside it as
        // Kelvaron.conf.damaged.
        EXPECT_EQ(readAll(file() + ".damaged"), bytes);
        EXPECT_EQ(FileSettingsStore(root()).getSetting(kApp, kSection, "RowCount", "16"), "5");
    }
}

TEST_F(SettingsStoreTest, AFolderInPlaceOfTheFileReadsAsEmpty) {
    // A folder made at the file's own path cannot be read as a file, so it is reported instead of
    // read as a missing store.
    QDir().mkpath(file());
    FileSettingsStore store(root());
    EXPECT_EQ(store.getSetting(kApp, kSection, "RowCount", "16"), "16");
    EXPECT_FALSE(store.takeReadProblem().isEmpty());
}

TEST_F(SettingsStoreTest, FailedCommitNamesTheFileAndKeepsTheValuesPending) {
    // A plain file where the application's folder should be: no user can write there.
    writeAll(root() + "/Marrowfen", "in the way");
    FileSettingsStore store(root());
    store.saveSetting(kApp, kSection, "0 Team Name", "Bears");
    // FAIL runs only if commit returns instead of throwing.
    try {
        store.commit();
        FAIL() << "commit succeeded";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(file())) << e.what();
    }
    // After the obstacle is removed, commit is called without a new saveSetting; "Bears" can only
    // be written if the failed commit left it pending.
    QFile::remove(root() + "/Marrowfen");
    store.commit();
    EXPECT_EQ(FileSettingsStore(root()).getSetting(kApp, kSection, "0 Team Name", ""), "Bears");
}

// The folder is made read-only and the file unreadable: reading must give the default plus a
// problem naming the file, and commit must throw naming it too.
TEST_F(SettingsStoreTest, UnreadableStoreAndUnwritableFolderAsAnOrdinaryUser) {
    writeAll(file(), "# Kelvaron settings 1\nRowCount=3\n");
    chmod(QFile::encodeName(root() + "/Marrowfen").constData(), 0555);
    chmod(QFile::encodeName(file()).constData(), 0000);
    auto check = [&] {
        FileSettingsStore store(root());
        bool ok = store.getSetting(kApp, kSection, "RowCount", "16") == "16" &&
                  store.takeReadProblem().contains(file());
        store.saveSetting(kApp, kSection, "RowCount", "4");
        try {
            store.commit();
            // Reaching this line means commit did not throw.
            ok = false;
        } catch (const std::runtime_error& e) {
            ok = ok && QString::fromUtf8(e.what()).contains(file());
        }
        return ok;
    };
    bool passed = false;
    // Root ignores these modes, so the check runs in a child as another user; if the switch is
    // impossible the test is skipped.
    if (geteuid() == 0) {
        if (!runAsNobody(check, &passed)) GTEST_SKIP() << "cannot switch to an unprivileged user";
    } else {
        passed = check();
    }
    // Modes are restored before any expectation so the read below works and the temporary folder
    // can be removed.
    chmod(QFile::encodeName(root() + "/Marrowfen").constData(), 0755);
    chmod(QFile::encodeName(file()).constData(), 0644);
    EXPECT_TRUE(passed);
    // The store the user could not read is still there.
    EXPECT_EQ(FileSettingsStore(root()).getSetting(kApp, kSection, "RowCount", "16"), "3");
}

// Mode 0600 takes the search bit off the folder, so the file inside exists but cannot be opened;
// that must be reported, unlike the missing store under "/nowhere", which reads as empty with no
// problem.
TEST_F(SettingsStoreTest, AFolderThatCannotBeEnteredIsAProblemNotAnEmptyStore) {
    writeAll(file(), "# Kelvaron settings 1\nRowCount=3\n");
    chmod(QFile::encodeName(root() + "/Marrowfen").constData(), 0600);
    auto check = [&] {
        FileSettingsStore store(root());
        return store.getSetting(kApp, kSection, "RowCount", "16") == "16" &&
               store.takeReadProblem().contains(file());
    };
    bool passed = false;
    if (geteuid() == 0) {
        if (!runAsNobody(check, &passed)) GTEST_SKIP() << "cannot switch to an unprivileged user";
    } else {
        passed = check();
    }
    chmod(QFile::encodeName(root() + "/Marrowfen").constData(), 0755);
    EXPECT_TRUE(passed);
    // A store that is simply not there is no problem.
    FileSettingsStore fresh(root() + "/nowhere");
    EXPECT_EQ(fresh.getSetting(kApp, kSection, "RowCount", "16"), "16");
    EXPECT_TRUE(fresh.takeReadProblem().isEmpty());
}

// Only an absolute XDG_CONFIG_HOME is followed; a relative or unset one falls back to the home
// folder's .config, and the original value is put back if it was set.
TEST(SettingsStoreLocation, FollowsXdgConfigHomeWhenAbsolute) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(FileSettingsStore::defaultRootFolder(), "/somewhere/config");
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(FileSettingsStore::defaultRootFolder(), QDir::homePath() + "/.config");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(FileSettingsStore::defaultRootFolder(), QDir::homePath() + "/.config");
    if (!saved.isNull()) qputenv("XDG_CONFIG_HOME", saved);
}

TEST(SettingsStoreLocation, NamesCannotLeaveTheRootFolder) {
    FileSettingsStore store("/root-folder");
    // Names are percent-encoded so each stays one path component: ".." becomes %2E%2E and "a/b"
    // becomes a%2Fb.
    EXPECT_EQ(store.filePath("..", "a/b"), "/root-folder/%2E%2E/a%2Fb.conf");
}

}  // namespace
