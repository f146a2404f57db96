/*
 * Tests the naming, placing and clearing of scratch workbook files. Names are eight digits from 1
 * to 9 followed by "dorvik", drawn from a fraction source that tests inject. Creating a file never
 * reuses an existing name and never follows a link. The temporary folder comes from TEMP, then
 * TMPDIR, then the platform. Private per-run folders carry the process id, so the folders of runs
 * that have ended can be found and removed.
 */
#include "workbook/scratch_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

using namespace kelvaron::workbook;

TEST(WorkbookName, EightDigitsOneToNineThenDorvik) {
    double values[] = {0.0, 0.999999, 0.5, 0.11, 0.12, 0.9, 0.3, 0.65};
    int i = 0;
    // The counter cycles through the eight values, one for each digit.
    const QString stem = randomWorkbookStem([&] { return values[i++ % 8]; });
    // Each digit goes in front of the name, so the first drawn is the last digit.
    EXPECT_EQ(stem.toStdString(), "63921591dorvik");
    // The real source must always give fourteen characters, eight digits from 1 to 9, then the
    // suffix.
    const auto random = defaultRandomFraction();
    for (int n = 0; n < 200; ++n) {
        const QString s = randomWorkbookStem(random);
        ASSERT_EQ(s.size(), 14);
        for (int d = 0; d < 8; ++d) ASSERT_TRUE(s[d] >= u'1' && s[d] <= u'9') << s.toStdString();
        ASSERT_TRUE(s.endsWith("dorvik"));
    }
}

TEST(WorkbookName, TakenNamesAreNeverReused) {
    QTemporaryDir dir;
    // The first draw repeats a name that exists; the next differs.
    int calls = 0;
    // The first eight draws of 0.0 give 11111111dorvik, which is already taken. The next eight of
    // 0.5 give 55555555dorvik.
    auto random = [&] { return calls++ < 8 ? 0.0 : 0.5; };
    std::filesystem::path taken = (dir.path() + "/11111111dorvik.xls").toStdString();
    { std::ofstream(taken) << "keep"; }
    const QString name = createWorkbookFile(dir.path(), random);
    EXPECT_EQ(name, dir.path() + "/55555555dorvik.xls");
    EXPECT_TRUE(std::filesystem::exists(name.toStdString()));
    // The taken file still holds its four bytes, "keep", so it was neither opened for writing nor
    // truncated.
    EXPECT_EQ(std::filesystem::file_size(taken), 4u);
    // A planted link under the drawn name is not followed either.
    std::filesystem::create_symlink(dir.path().toStdString() + "/target",
                                    dir.path().toStdString() + "/22222222dorvik.xls");
    calls = 0;
    // Eight draws of 0.12 give 22222222dorvik, where a link points to a target that does not
    // exist. Creation must treat the link as taken and move on to 77777777dorvik.
    auto linkFirst = [&] { return calls++ < 8 ? 0.12 : 0.7; };
    const QString other = createWorkbookFile(dir.path(), linkFirst);
    EXPECT_EQ(other, dir.path() + "/77777777dorvik.xls");
    // The link's target was never created, so nothing was written through the link.
    EXPECT_FALSE(std::filesystem::exists(dir.path().toStdString() + "/target"));
}

TEST(TemporaryFolder, TempThenTmpdirThenPlatform) {
    const QByteArray oldTemp = qgetenv("TEMP"), oldTmpdir = qgetenv("TMPDIR");
    qputenv("TEMP", "/some/where/");
    EXPECT_EQ(temporaryFolder(), "/some/where/");
    // TEMP is used exactly as given, trailing slash included, and the template name is joined with
    // another slash.
    EXPECT_EQ(templateFileName(temporaryFolder()), "/some/where//template.xlt");
    qunsetenv("TEMP");
    // The lower-case name is cleared too, so that neither spelling of TEMP hides TMPDIR.
    qunsetenv("temp");
    qputenv("TMPDIR", "/tmp/k");
    EXPECT_EQ(temporaryFolder(), "/tmp/k");
    qunsetenv("TMPDIR");
    // With both variables gone, the platform's folder is used, and it is never empty.
    EXPECT_FALSE(temporaryFolder().isEmpty());
    if (!oldTemp.isNull()) qputenv("TEMP", oldTemp);
    if (!oldTmpdir.isNull()) qputenv("TMPDIR", oldTmpdir);
}

TEST(PrivateFolder, FoldersOfRunsThatEndedAreRemovedAndLiveOnesKept) {
    QTemporaryDir temp;
    const QByteArray oldTemp = qgetenv("TEMP");
    qputenv("TEMP", temp.path().toLocal8Bit());
    // A run that ended: a process that is gone (a child reaped here).
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const QString dead = temp.path() + QStringLiteral("/kelvaron-%1-abcDEF").arg(gone);
    QDir().mkpath(dead + "/inner");
    { std::ofstream((dead + "/inner/12345678dorvik.xls").toStdString()) << "left"; }
    // A run that is still there (the parent of this one), and one of another
    // program whose name only looks alike.
    const QString alive = temp.path() + QStringLiteral("/kelvaron-%1-abcDEF").arg(getppid());
    const QString other = temp.path() + "/kelvaron-notes";
    QDir().mkpath(alive);
    QDir().mkpath(other);
    {
        PrivateFolder mine;
        ASSERT_TRUE(mine.isValid());
        EXPECT_TRUE(QFileInfo(mine.path())
                        .fileName()
                        .startsWith(QStringLiteral("kelvaron-%1-").arg(getpid())));
        // Cleanup removes only the dead run's folder, including its nested workbook, while this
        // run's own folder is in use.
        removeAbandonedScratchFolders();
        EXPECT_FALSE(QFileInfo::exists(dead));
        EXPECT_TRUE(QFileInfo::exists(alive));
        EXPECT_TRUE(QFileInfo::exists(other));
        EXPECT_TRUE(QFileInfo::exists(mine.path()));
    }
    // Once mine goes out of scope its folder is removed, leaving exactly the live run's folder and
    // the look-alike.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    qputenv("TEMP", oldTemp);
}
