/*
 * Tests the shell's file helpers in a temporary folder: FileExists, RemoveFile with and without
 * wildcards, WriteBytesToFile, WriteFileReplacing and FileSet. The link and permission tests show
 * that writes replace the target rather than writing into it. A failed write throws FileWriteError
 * and leaves no scratch file. FileSet places several files together or none. The last test checks
 * applicationTitleFor, which shortens a product name word by word.
 */
#include "shell/file_helpers.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "fake_user_interaction.h"

using namespace kelvaron;

namespace {

class FileHelpersTest : public testing::Test {
  protected:
    // Joins with "/" so a name may itself contain folders, as in the missing-folder test.
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    // ASSERT inside a void helper only leaves the helper; the calling test carries on.
    void make(const QString& name, const QByteArray& bytes = "x") {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file closes when it goes out of scope, so the bytes are on disk when make returns.
        file.write(bytes);
    }
    // Each test gets its own folder, removed with its contents when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(FileHelpersTest, FileExists) {
    make("a.txt");
    QDir().mkpath(path("folder"));
    EXPECT_TRUE(shell::FileExists(path("a.txt")));
    EXPECT_FALSE(shell::FileExists(path("missing.txt")));
    // A path ending in a slash names a folder or nothing, so FileExists must answer no; an empty
    // path is also no.
    EXPECT_FALSE(
        shell::FileExists(path("folder") + "/"));  // a folder followed by an empty file name
    EXPECT_FALSE(shell::FileExists(dir.path() + "/"));
    EXPECT_FALSE(shell::FileExists(QString()));
}

TEST_F(FileHelpersTest, RemoveFileDeletesReadOnlyFilesAndLetsEventsRunFirst) {
    test::FakeUserInteraction ui;
    make("locked.xls");
    // Read-only mode: RemoveFile must still delete it.
    chmod(QFile::encodeName(path("locked.xls")).constData(), 0444);
    shell::RemoveFile(path("locked.xls"), ui);
    EXPECT_FALSE(QFile::exists(path("locked.xls")));
    // RemoveFile lets pending events run exactly once before deleting.
    EXPECT_EQ(ui.processEventsCalls, 1);

    // A missing file is not an error and shows no message.
    shell::RemoveFile(path("never-there.xls"), ui);  // quietly nothing
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FileHelpersTest, RemoveFileWithWildcardsDeletesOnlyMatchingFiles) {
    test::FakeUserInteraction ui;
    for (const char* name : {"12345678dorvik.xls", "87654321dorvik.xls", "keep.xls", "dorvik.xlsx"})
        make(name);
    // This folder matches the pattern but must be kept.
    QDir().mkpath(path("sub-dorvik.xls"));  // folders are never deleted
    // The pattern must match the whole name, so dorvik.xlsx and keep.xls stay.
    shell::RemoveFile(path("*dorvik.xls"), ui);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"dorvik.xlsx", "keep.xls", "sub-dorvik.xls"}));
    // Each ? matches one character: keep.xls has four before .xls, and dorvik.xlsx does not end in
    // .xls.
    shell::RemoveFile(path("????.xls"), ui);
    EXPECT_FALSE(QFile::exists(path("keep.xls")));
}

TEST_F(FileHelpersTest, WriteBytesToFileLeavesExactlyTheBytesWritten) {
    // The old file is twice as long as the new bytes, so any leftover tail would show.
    make("template.xlt", QByteArray(20, 'o'));
    const std::vector<std::uint8_t> bytes = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    shell::WriteBytesToFile(bytes, path("template.xlt"));
    QFile file(path("template.xlt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("0123456789"));
}

TEST_F(FileHelpersTest, WriteBytesToFileReplacesAPlantedLinkInsteadOfFollowingIt) {
    make("victim", "precious");
    // template.xlt becomes a symbolic link to victim.
    ASSERT_TRUE(QFile::link(path("victim"), path("template.xlt")));
    const std::vector<std::uint8_t> bytes = {'n', 'e', 'w'};
    shell::WriteBytesToFile(bytes, path("template.xlt"));
    // The link is replaced by a regular file, and the file it pointed to keeps its bytes.
    EXPECT_FALSE(QFileInfo(path("template.xlt")).isSymLink());
    QFile written(path("template.xlt")), victim(path("victim"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly) && victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "new");
    EXPECT_EQ(victim.readAll(), "precious");
}

TEST_F(FileHelpersTest, WriteBytesToFileIntoAMissingFolderThrowsNamingThePath) {
    const std::vector<std::uint8_t> bytes = {1};
    try {
        shell::WriteBytesToFile(bytes, path("no/such/folder/t.xlt"));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("t.xlt"), std::string::npos);
    }
}

// The permission bits of a file.
int modeOf(const QString& path) {
    struct stat info {};
    // Keeps only the owner, group and other rwx bits; -1 when stat fails.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : -1;
}

TEST_F(FileHelpersTest, NewFilesTakeTheUmaskAndReplacedFilesKeepTheirBits) {
    const std::vector<std::uint8_t> bytes = {'x'};
    // A new file's bits follow the umask: 077 gives 0600 and, below, 022 gives 0644.
    const mode_t old = ::umask(077);
    shell::WriteBytesToFile(bytes, path("private.xls"));
    ::umask(022);
    shell::WriteBytesToFile(bytes, path("shared.xls"));
    make("kept.xls");
    ::chmod(QFile::encodeName(path("kept.xls")).constData(), 0600);
    // kept.xls already has 0600 and keeps it, though umask 022 would give a new file 0644.
    shell::WriteBytesToFile(bytes, path("kept.xls"));
    make("group.xls");
    ::chmod(QFile::encodeName(path("group.xls")).constData(), 0664);
    ::umask(077);
    // Under umask 077 a new file would get 0600, yet this replaced file keeps 0664.
    shell::WriteBytesToFile(bytes, path("group.xls"));
    ::umask(old);
    EXPECT_EQ(modeOf(path("private.xls")), 0600);
    EXPECT_EQ(modeOf(path("shared.xls")), 0644);
    EXPECT_EQ(modeOf(path("kept.xls")), 0600);
    EXPECT_EQ(modeOf(path("group.xls")), 0664);
    // No scratch file stays beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"group.xls", "kept.xls", "private.xls", "shared.xls"}));
}

TEST_F(FileHelpersTest, AFailedWriteLeavesNothingAndSaysWhy) {
    make("old.png", "yesterday");
    // The writer writes part and returns false: the call throws FileWriteError and the old file
    // keeps its content.
    EXPECT_THROW(shell::WriteFileReplacing(path("old.png"),
                                           [](QIODevice& out) {
                                               out.write("half");
                                               return false;
                                           }),
                 shell::FileWriteError);
    // An exception from the writer passes through as it is, and no new.png is left.
    EXPECT_THROW(shell::WriteFileReplacing(
                     path("new.png"), [](QIODevice&) -> bool { throw std::runtime_error("no"); }),
                 std::runtime_error);
    QFile old(path("old.png"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "yesterday");
    // Hidden entries are listed too, so a leftover scratch file would be caught.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"old.png"});
}

TEST_F(FileHelpersTest, AFullDiskIsSaidSoNamingTheFile) {
    // A 64 KB file system needs root to mount; others skip.
    const QString disk = path("disk");
    QDir().mkpath(disk);
    // Mounting needs root, so the euid check comes first; any mount failure also skips.
    if (geteuid() != 0 ||
        ::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "needs root and tmpfs";
    // 256 KB cannot fit on a 64 KB tmpfs, so the write must fail as disk-full.
    const std::vector<std::uint8_t> bytes(256 * 1024, 'x');
    try {
        shell::WriteBytesToFile(bytes, disk + "/roster.pdf");
        ADD_FAILURE() << "written";
    } catch (const shell::FileWriteError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot write " + (disk + "/roster.pdf").toStdString() + ": the disk is full");
        // reason() holds the cause alone; what() adds "Cannot write" and the path in front.
        EXPECT_EQ(e.reason(), "the disk is full");
    }
    // The partial file is removed, leaving the small disk empty.
    EXPECT_TRUE(
        QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH);
}

TEST_F(FileHelpersTest, AFileSetIsPutInPlaceWholeOrTakenBack) {
    make("kept.xls", "last season");
    ::chmod(QFile::encodeName(path("kept.xls")).constData(), 0600);
    // A folder takes the name taken.pdf.
    QDir().mkpath(path("taken.pdf"));  // a folder where a file should go
    const std::vector<std::uint8_t> bytes = {'n', 'e', 'w'};
    auto contents = [&](const QString& name) {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    };
    auto entries = [&] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    {
        // A folder in the way fails while the files are written: nothing is placed.
        shell::FileSet set;
        set.add(path("kept.xls"), bytes);
        set.add(path("new.png"), bytes);
        // The third add throws because of the folder. Leaving the scope without commit places
        // nothing, so kept.xls and new.png stay as before.
        EXPECT_THROW(set.add(path("taken.pdf"), bytes), shell::FileWriteError);
    }
    EXPECT_EQ(entries(), (QStringList{"kept.xls", "taken.pdf"}));
    {
        // A name that cannot be taken at the end: the others are taken back.
        shell::FileSet set;
        set.add(path("kept.xls"), bytes);
        set.add(path("new.png"), bytes);
        set.add(path("late.pdf"), bytes);
        // The folder is made after add and holds a file, so commit cannot take the name and must
        // put back what it had already placed.
        QDir().mkpath(path("late.pdf"));
        QFile(path("late.pdf/inside")).open(QIODevice::WriteOnly);
        EXPECT_THROW(set.commit(), shell::FileWriteError);
    }
    // After the rollback, kept.xls has its old text and mode, and new.png is gone.
    EXPECT_EQ(contents("kept.xls"), "last season");
    EXPECT_EQ(modeOf(path("kept.xls")), 0600);
    EXPECT_EQ(entries(), (QStringList{"kept.xls", "late.pdf", "taken.pdf"}));
    {
        shell::FileSet set;
        set.add(path("kept.xls"), bytes);
        set.add(path("new.png"), bytes);
        // A successful commit places every file, and kept.xls still keeps mode 0600.
        set.commit();
    }
    EXPECT_EQ(contents("kept.xls"), "new");
    EXPECT_EQ(contents("new.png"), "new");
    EXPECT_EQ(modeOf(path("kept.xls")), 0600);
    EXPECT_EQ(entries(), (QStringList{"kept.xls", "late.pdf", "new.png", "taken.pdf"}));
}

// A multi-word name loses at least its last word even at 30 characters, then more while over 40.
// The 60-character case ends at 37 characters, and a single word is kept whole.
TEST(ApplicationTitle, CutsWordsWhileLongerThanFortyCharacters) {
    struct Case {
        QString product, title;
    };
    const Case cases[] = {
        {"Kelvaron", "Kelvaron"},  // one word is kept whole
        {"Team Roster Builder Deluxe 2021", "Team Roster Builder Deluxe"},
        {"Alpha Bravo Charlie Delta Echoes", "Alpha Bravo Charlie Delta"},
        {"Four Words Thirty Characters!!", "Four Words Thirty"},
        {"Sixty characters of product name that keep going on and on..",
         "Sixty characters of product name that"},
    };
    for (const Case& c : cases) {
        const QString title = shell::applicationTitleFor(c.product);
        EXPECT_EQ(title, c.title) << c.product.toStdString();
        EXPECT_LE(title.size(), 40);
    }
    // Confirms the lengths the case table relies on, 30 and 60.
    EXPECT_EQ(QString("Four Words Thirty Characters!!").size(), 30);
    EXPECT_EQ(QString("Sixty characters of product name that keep going on and on..").size(), 60);
}

}  // namespace
