// The preview window offscreen: layout, hand-over, zoom, dragging, the save
// command's branches, Copy Picture, "< Back" and closing.

#include "preview/form2.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <csignal>

#include "cursor_files.h"
#include "fake_user_interaction.h"
#include "preview/file_copy.h"
#include "test_context.h"

using namespace kelvaron;
using preview::Form2;

namespace {

// An unopenable file gives an empty array, so a missing target compares unequal to the workbook
// bytes instead of stopping the test.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from the helper, so a failed open marks the test
// failed but the caller carries on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A fake workbook holding every byte value, so a text-mode or truncated copy shows.
QByteArray workbookBytes() {
    // 300 rounds of 256 bytes make 76800 bytes. Each round is shifted by one, e.g. round 1 runs 1,
    // 2, …, 255, 0.
    QByteArray bytes;
    for (int round = 0; round < 300; ++round)
        for (int b = 0; b < 256; ++b) bytes.append(static_cast<char>((b + round) & 0xFF));
    return bytes;
}

// A picture whose left half is red and right half blue.
QImage twoColourPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The temporary QPainter is destroyed at the end of this statement, so the red left half (450
    // columns of a 900-wide picture) is finished before the image is returned.
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

// An empty QString when nothing was shown lets comparisons with "Done." fail cleanly rather than
// read from an empty vector.
QString lastMessage(const test::FakeUserInteraction& ui) {
    return ui.messages.empty() ? QString() : ui.messages.back().text;
}

// Each test gets a fresh temporary folder holding a fake workbook that the form is pointed at. The
// form's two callbacks only count how often the main window was shown and the program ended.
class Form2Test : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        workbook = dir.filePath(QStringLiteral("12345678dorvik.xls"));
        writeAll(workbook, workbookBytes());
        // Saves copy from, and Back or Close delete, this file in the test's own folder.
        form.mExcelFile = workbook;
    }
    QString target(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Hidden and system files are listed too, so any scratch or partial file left by a copy shows
    // up when listings are compared.
    QStringList filesInDir() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    test::FakeUserInteraction ui;
    test::RecordingSettingsStore store;
    test::ContextOver context{store, ui};
    QTemporaryDir dir;
    QString workbook;
    int mainWindowShown = 0;
    int programEnded = 0;
    // Declared last, the form is built after the context it is handed and destroyed before it and
    // before the temporary folder goes.
    Form2 form{context, [this] { ++mainWindowShown; }, [this] { ++programEnded; }};
};

TEST_F(Form2Test, LayoutCaptionsAndFonts) {
    EXPECT_EQ(form.windowTitle(), "Kelvaron");
    // 9840 x 9390 twips below the menu bar, fixed.
    EXPECT_EQ(form.ClientArea->size(), QSize(656, 626));
    // Equal minimum and maximum sizes keep the window from being resized. The height adds the menu
    // bar on top of the client area.
    EXPECT_EQ(form.minimumSize(), QSize(656, 626 + form.MenuBar->height()));
    EXPECT_EQ(form.maximumSize(), form.minimumSize());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    struct Control {
        QWidget* widget;
        QRect geometry;
        QString caption;
    };
    for (const Control& c :
         {Control{form.Picture2, {8, 8, 622, 495}, {}},
          Control{form.VScroll1, {630, 8, 17, 495}, {}},
          Control{form.HScroll1, {8, 503, 622, 17}, {}},
          Control{form.Frame1, {8, 524, 640, 57}, "Zoom:"},
          Control{form.PushButton1, {16, 20, 296, 27}, "Zoom In"},
          Control{form.PushButton2, {320, 20, 304, 27}, "Zoom Out"},
          Control{form.PushButton8, {8, 590, 312, 27}, "< Back"},
          Control{form.PushButton6, {328, 590, 320, 27}, "Save Results To Excel File"}}) {
        // The object name in the failure message tells which control is out of place.
        EXPECT_EQ(c.widget->geometry(), c.geometry) << c.widget->objectName().toStdString();
        // Only buttons get caption and font checks. The frame's caption is checked through its
        // title just after the loop.
        if (auto* button = qobject_cast<QPushButton*>(c.widget)) {
            EXPECT_EQ(button->text(), c.caption);
            EXPECT_DOUBLE_EQ(button->font().pointSizeF(), 11.25);
            EXPECT_TRUE(button->font().bold());
        }
    }
    EXPECT_EQ(form.Frame1->title(), "Zoom:");
    EXPECT_EQ(form.Frame1->font().pointSizeF(), 9);
    EXPECT_TRUE(form.font().bold());
    // Picture1 is clipped by the frame's inner area, 618 x 491 pixels.
    EXPECT_EQ(form.Picture1->parentWidget()->geometry(), QRect(2, 2, 618, 491));
    // Layout alone must raise no error report.
    EXPECT_TRUE(ui.errorReports().empty());
}

// --- Save Results To Excel File ---------------------------------------------------

TEST_F(Form2Test, SaveCancelledWritesNothingAndSaysDone) {
    const QStringList before = filesInDir();
    // No name is queued in ui.saveNames, so the fake dialog comes back empty, which the form
    // treats as a cancel.
    form.PushButton6_Click();
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "Save File");
    // The filter keeps the description|pattern| form, including the trailing bar.
    EXPECT_EQ(ui.dialogs[0].filter, "Excel Files (*.xls)|*.xls|");
    EXPECT_EQ(ui.dialogs[0].fileName, "");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Done.");
    EXPECT_EQ(ui.messages[0].style, shell::kOkOnly);
    EXPECT_EQ(ui.messages[0].title, "");  // the application title
    // A cancel must leave the folder listing exactly as it was.
    EXPECT_EQ(filesInDir(), before);
}

TEST_F(Form2Test, SaveCopiesByteForByteAndKeepsTheTemporaryWorkbook) {
    // ui.saveNames queues the names the fake save dialog hands back.
    ui.saveNames = {target("roster.xls")};
    form.PushButton6_Click();
    EXPECT_EQ(readAll(target("roster.xls")), workbookBytes());
    // Saving copies the workbook; the source stays in place for later saves.
    EXPECT_EQ(readAll(workbook), workbookBytes());
    ASSERT_EQ(ui.messages.size(), 1u);  // no question for a new file
    EXPECT_EQ(lastMessage(ui), "Done.");
    // The listing is sorted by name and holds only these two files, so no temporary or partial
    // file was left behind.
    EXPECT_EQ(filesInDir(), QStringList({"12345678dorvik.xls", "roster.xls"}));  // no scratch file

    // Saving again to the same name asks again; the dialog starts empty again.
    ui.saveNames = {target("roster.xls")};
    // The target now exists, so the form asks before overwriting and takes Yes from ui.answers.
    // That gives three messages in all: Done, the question, then Done again.
    ui.answers = {shell::kResultYes};
    form.PushButton6_Click();
    // The dialog's starting name is not carried over from the previous save.
    EXPECT_EQ(ui.dialogs.back().fileName, "");
    EXPECT_EQ(ui.messages.size(), 3u);
}

TEST_F(Form2Test, SaveUnderANameWithoutExtensionAddsNone) {
    ui.saveNames = {target("roster")};
    form.PushButton6_Click();
    EXPECT_EQ(readAll(target("roster")), workbookBytes());
    // The name is used as typed; no extension is appended.
    EXPECT_FALSE(QFile::exists(target("roster.xls")));
}

TEST_F(Form2Test, SaveOverAnExistingFileAnsweredNoLeavesIt) {
    writeAll(target("old.xls"), "old roster");
    ui.saveNames = {target("old.xls")};
    // No keeps the old file: two messages are expected, the overwrite question and then Done.
    ui.answers = {shell::kResultNo};
    form.PushButton6_Click();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text,
              "Are you sure you wish to overwrite " + target("old.xls") + " ?");
    EXPECT_EQ(ui.messages[0].style, shell::kYesNo);
    EXPECT_EQ(ui.messages[0].title, "");
    EXPECT_EQ(ui.messages[1].text, "Done.");
    EXPECT_EQ(readAll(target("old.xls")), "old roster");
}

TEST_F(Form2Test, SaveOverAReadOnlyFileAnsweredYesReplacesIt) {
    writeAll(target("old.xls"), "old roster");
    // With the owner write bit removed, the copy can only succeed if the form first makes the
    // target writable. No error report may be raised along the way.
    QFile::setPermissions(target("old.xls"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    ui.saveNames = {target("old.xls")};
    ui.answers = {shell::kResultYes};
    form.PushButton6_Click();
    EXPECT_EQ(readAll(target("old.xls")), workbookBytes());
    EXPECT_EQ(lastMessage(ui), "Done.");
    EXPECT_TRUE(ui.errorReports().empty());
}

// Both cases must raise exactly one error report, still end with Done and leave the folder listing
// unchanged.
TEST_F(Form2Test, FailedCopyIsReportedLeavesNoPartialFileAndStillSaysDone) {
    struct Case {
        const char* name;
        bool removeSource;
        QString targetName;
    };
    const QString intoMissingFolder = dir.filePath(QStringLiteral("missing/roster.xls"));
    for (const Case& c : {Case{"source gone", true, target("roster.xls")},
                          Case{"folder missing", false, intoMissingFolder}}) {
        SCOPED_TRACE(c.name);
        // Messages are cleared each round because both cases share one fixture and the checks look
        // at the last message.
        ui.messages.clear();
        // With the source removed, the copy has nothing to read.
        if (c.removeSource) QFile::remove(workbook);
        const QStringList before = filesInDir();
        ui.saveNames = {c.targetName};
        form.PushButton6_Click();
        ASSERT_EQ(ui.errorReports().size(), 1u);
        // The expected text spells out the carriage returns and line feeds, so any change to the
        // report's layout breaks this check.
        EXPECT_TRUE(ui.errorReports()[0].text.contains(
            "\r\nin Kelvaron2021/08/31.Form2.PushButton6_Click at line 130\r\r"));
        EXPECT_TRUE(ui.errorReports()[0].text.startsWith("Cannot copy "));
        EXPECT_EQ(lastMessage(ui), "Done.");
        // A failed copy must not leave a partial target behind.
        EXPECT_FALSE(QFile::exists(c.targetName));
        EXPECT_EQ(filesInDir(), before);
        // The workbook is rewritten after each case, so the next case starts with its source
        // present.
        writeAll(workbook, workbookBytes());
    }
}

TEST_F(Form2Test, CopyThatRunsOutOfSpaceLeavesNoPartialFile) {
    // A file size limit of 1000 bytes stands in for a full disk.
    struct FileSizeLimit {
        rlimit old{};
        FileSizeLimit() {
            // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing
            // the test process.
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit small = old;
            // Only the soft limit is lowered. 1000 bytes is far below the 76800-byte workbook, so
            // the copy fails partway through.
            small.rlim_cur = 1000;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        // The old limits are put back when the guard leaves scope.
        ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
    };
    const QStringList before = filesInDir();
    ui.saveNames = {target("roster.xls")};
    {
        // The inner scope lifts the limit before the checks run and the folder is listed.
        FileSizeLimit limit;
        form.PushButton6_Click();
    }
    ASSERT_EQ(ui.errorReports().size(), 1u);
    EXPECT_TRUE(ui.errorReports()[0].text.contains("PushButton6_Click at line 130\r\r"));
    EXPECT_EQ(lastMessage(ui), "Done.");
    // The partly written target must be gone afterwards.
    EXPECT_EQ(filesInDir(), before);
}

TEST_F(Form2Test, SavingTheTemporaryWorkbookOntoItselfKeepsIt) {
    // The target is the workbook itself, which already exists, so a Yes is queued for the
    // overwrite question. Its contents must survive unchanged.
    ui.saveNames = {workbook};
    ui.answers = {shell::kResultYes};
    form.PushButton6_Click();
    EXPECT_EQ(readAll(workbook), workbookBytes());
    EXPECT_TRUE(ui.errorReports().empty());
}

TEST(CopyWholeFile, ReplacesTheTargetAtOnce) {
    QTemporaryDir dir;
    const QString source = dir.filePath("a.xls");
    const QString target = dir.filePath("b.xls");
    writeAll(source, "new contents");
    // The old target is longer than the new contents. A copy that wrote over it in place without
    // truncating would leave this text's tail behind.
    writeAll(target, "a much longer old contents that must not survive as a tail");
    preview::CopyWholeFile(source, target);
    EXPECT_EQ(readAll(target), "new contents");
}

// --- Back and close -------------------------------------------------------------

TEST_F(Form2Test, BackDeletesTheTemporaryWorkbookShowsTheMainWindowAndHides) {
    // The form is shown first so that Back has something to hide.
    form.show();
    ui.saveNames = {target("saved.xls")};
    form.PushButton6_Click();
    // A real click goes through the button's signal rather than calling the handler directly.
    QTest::mouseClick(form.PushButton8, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(workbook));
    EXPECT_TRUE(QFile::exists(target("saved.xls")));  // the user's copy stays
    EXPECT_EQ(mainWindowShown, 1);
    EXPECT_FALSE(form.isVisible());
    // mExcelFile still names the deleted file after Back.
    EXPECT_EQ(form.mExcelFile, workbook);  // not cleared; the next hand-over replaces it
    EXPECT_EQ(programEnded, 0);
    EXPECT_TRUE(ui.errorReports().empty());
}

TEST_F(Form2Test, CloseDeletesTheTemporaryWorkbookAndEndsTheProgram) {
    form.show();
    // Counting from here means only the event pumping done during the close is measured. At least
    // two calls are expected.
    const int eventsBefore = ui.processEventsCalls;
    // close() returning true means the close was accepted.
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(QFile::exists(workbook));
    EXPECT_GE(ui.processEventsCalls - eventsBefore, 2);
    EXPECT_EQ(programEnded, 1);
    EXPECT_EQ(mainWindowShown, 0);
    EXPECT_TRUE(ui.errorReports().empty());
}

// --- Pointer ------------------------------------------------------------------

TEST_F(Form2Test, PointerIsTheHandOverButtonsAndDefaultElsewhereUnlessBusy) {
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(form.PushButton6, &enter);
    // Entering a button sets this pointer value.
    EXPECT_EQ(form.mousePointer(), 99);
    // Without HAND-M.CUR the custom pointer has no image: the default shows.
    EXPECT_FALSE(form.customPointer().has_value());
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);

    QMouseEvent overFrame(QEvent::MouseMove, QPointF(630, 5), QPointF(630, 5), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Frame1, &overFrame);
    // Moving over the frame sets the value back to 0.
    EXPECT_EQ(form.mousePointer(), 0);

    // After another value is set, neither entering a button nor moving over the background changes
    // it.
    form.setMousePointer(11);
    QCoreApplication::sendEvent(form.PushButton1, &enter);
    EXPECT_EQ(form.mousePointer(), 11);
    QMouseEvent overBackground(QEvent::MouseMove, QPointF(650, 620), QPointF(650, 620),
                               Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &overBackground);
    EXPECT_EQ(form.mousePointer(), 11);
}

TEST(Form2Pointer, HandCursorFileBesideTheProgram) {
    test::FakeUserInteraction ui;
    test::RecordingSettingsStore store;
    test::ContextOver context{store, ui};
    QTemporaryDir folder;
    const QString path = folder.filePath("HAND-M.CUR");
    // The hot spot written here, 5 and 9, is what the loaded pointer must report.
    ASSERT_TRUE(test::writeCursorFile(path, 32, 5, 9));
    {
        // The fourth argument is the folder searched for HAND-M.CUR; empty callbacks are enough
        // here.
        Form2 form(context, {}, {}, folder.path());
        ASSERT_TRUE(form.customPointer().has_value());
        EXPECT_EQ(form.customPointer()->shape(), Qt::BitmapCursor);
        EXPECT_EQ(form.customPointer()->hotSpot(), QPoint(5, 9));
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(form.PushButton2, &enter);
        EXPECT_EQ(form.cursor().shape(), Qt::BitmapCursor);
    }

    // A file that is no picture gives the toolkit's pointing hand, unreported.
    writeAll(path, "not a cursor");
    Form2 form(context, {}, {}, folder.path());
    ASSERT_TRUE(form.customPointer().has_value());
    // An unreadable file falls back to a standard shape rather than no pointer.
    EXPECT_EQ(form.customPointer()->shape(), Qt::PointingHandCursor);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(form.PushButton8, &enter);
    EXPECT_EQ(form.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(ui.errorReports().empty());
}

// --- From the hand-over to save and back --------------------------------------------

void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    // The event carries both the widget-local position and its mapping to global coordinates.
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

TEST_F(Form2Test, DrivenFromTheHandOverThroughZoomDragSaveAndBack) {
    // Hand-over: 900 x 700 pixels = 13500 x 10500 twips, working 13498 x 10498.
    form.setPicture(twoColourPicture(900, 700));
    form.showPreview();
    const preview::Viewport& v = form.viewport();
    EXPECT_EQ(v.mOriWidth, 13498);
    EXPECT_EQ(form.Picture1->geometry(), QRect(0, 0, 900, 700));
    // The vertical maximum follows the same way: round((10498 - 495 * 15) / 10) = round(307.3) =
    // 307.
    EXPECT_EQ(form.HScroll1->maximum(), 417);  // round((13498 - 9330) / 10)
    EXPECT_EQ(form.VScroll1->maximum(), 307);
    EXPECT_TRUE(form.HScroll1->isEnabled());

    // Zoom In: 1.25, drawn 16872 x 13122 twips from the original.
    QTest::mouseClick(form.PushButton1, Qt::LeftButton);
    EXPECT_FLOAT_EQ(v.mZoom, 1.25f);
    // 16872 / 15 = 1124.8 and 13122 / 15 = 874.8 round to 1125 x 875 pixels.
    EXPECT_EQ(form.Picture1->size(), QSize(1125, 875));
    const QImage shown = form.Picture1->grab().toImage();
    EXPECT_EQ(shown.pixelColor(500, 400), QColor(Qt::red));  // 500 px is 400 px of the original
    EXPECT_EQ(shown.pixelColor(600, 400), QColor(Qt::blue));

    // The user's scroll bar moves the picture by whole steps of 10 twips.
    form.HScroll1->setValue(37);
    // 37 steps of 10 twips give -370 twips; -370 / 15 = -24.7 rounds to -25 pixels.
    EXPECT_EQ(v.Picture1.left, -370);
    EXPECT_EQ(form.Picture1->x(), -25);
    form.HScroll1->setValue(0);

    // A drag with the right button: 60 pixels left and 50 up.
    sendMouse(form.Picture1, QEvent::MouseButtonPress, {500, 400}, Qt::RightButton,
              Qt::RightButton);
    sendMouse(form.Picture1, QEvent::MouseMove, {440, 350}, Qt::NoButton, Qt::RightButton);
    // 60 pixels = 900 twips and 50 pixels = 750 twips at 15 twips per pixel.
    EXPECT_EQ(v.Picture1.left, -900);
    EXPECT_EQ(v.Picture1.top, -750);
    EXPECT_EQ(form.Picture1->pos(), QPoint(-60, -50));
    // The same grabbed point stays the reference: measured on the moved picture.
    sendMouse(form.Picture1, QEvent::MouseMove, {440, 350}, Qt::NoButton, Qt::RightButton);
    // The picture has moved under a still mouse, so the same local point now lies another 60
    // pixels left of the grab point and the picture moves on to -1800.
    EXPECT_EQ(v.Picture1.left, -1800);
    sendMouse(form.Picture1, QEvent::MouseMove, {560, 450}, Qt::NoButton, Qt::RightButton);
    // 560 is 60 pixels right of the grab point: -1800 + 900 = -900.
    EXPECT_EQ(v.Picture1.left, -900);
    // Release: h = round(900 / 7542 * 100) = 12 -> value round(50.04) = 50;
    // v = round(750 / 5697 * 100) = 13 -> value round(39.91) = 40.
    sendMouse(form.Picture1, QEvent::MouseButtonRelease, {560, 450}, Qt::RightButton, Qt::NoButton);
    // The 7542 and 5697 twips are the zoomed sizes minus the visible area: 16872 - 9330 and 13122
    // - 7425.
    EXPECT_EQ(form.HScroll1->value(), 50);
    EXPECT_EQ(form.VScroll1->value(), 40);
    EXPECT_EQ(form.Picture1->pos(), QPoint(-33, -27));  // -500 and -400 twips

    // Save, then back.
    ui.saveNames = {target("team.xls")};
    QTest::mouseClick(form.PushButton6, Qt::LeftButton);
    EXPECT_EQ(readAll(target("team.xls")), workbookBytes());
    QTest::mouseClick(form.PushButton8, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(mainWindowShown, 1);
    // Back removed the workbook, and the saved copy stays.
    EXPECT_FALSE(QFile::exists(workbook));

    // A second generation: a smaller, all-green roster and a new workbook.
    QImage second(300, 200, QImage::Format_RGB32);
    second.fill(Qt::green);
    const QString secondWorkbook = target("87654321dorvik.xls");
    writeAll(secondWorkbook, "second");
    form.setPicture(second);
    form.mExcelFile = secondWorkbook;
    // The next hand-over sets a new picture and workbook before showPreview, which resets the zoom
    // to 1.0.
    form.showPreview();
    EXPECT_FLOAT_EQ(v.mZoom, 1.0f);
    EXPECT_EQ(form.Picture1->geometry(), QRect(0, 0, 300, 200));
    // 300 x 200 pixels fit inside the 622 x 495 visible area, so neither bar is needed.
    EXPECT_FALSE(form.HScroll1->isEnabled());
    EXPECT_FALSE(form.VScroll1->isEnabled());
    EXPECT_EQ(form.Picture1->grab().toImage().pixelColor(150, 100), QColor(Qt::green));
    QTest::mouseClick(form.PushButton1, Qt::LeftButton);
    // 300 * 1.25 = 375 and 200 * 1.25 = 250: the zoom works from the new picture, not the previous
    // one.
    EXPECT_EQ(form.Picture1->size(), QSize(375, 250));  // zoomed from the new original
    ui.saveNames = {target("second.xls")};
    form.PushButton6_Click();
    // The save now copies the second workbook.
    EXPECT_EQ(readAll(target("second.xls")), "second");
    EXPECT_TRUE(ui.errorReports().empty());
}

TEST_F(Form2Test, MouseCaptureKeepsPanningOverOtherControls) {
    form.setPicture(twoColourPicture(900, 700));
    form.showPreview();
    QWindow* window = form.windowHandle();
    ASSERT_NE(window, nullptr);
    // Through the window system: the press on Picture1 (at 10, 10 in the
    // window) grabs the mouse, so the move over HScroll1 still reaches it.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(110, 110));
    QTest::mouseMove(window, QPoint(20, 510));
    EXPECT_EQ(form.viewport().Picture1.left, -1350);  // 0 - 1500 + 150
    // Moving down 400 pixels would push the top above 0, so the top stays at the edge.
    EXPECT_EQ(form.viewport().Picture1.top, 0);       // would go below 0
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(20, 510));
    // h = round(1350 / 4168 * 100) = 32 -> value round(133.44) = 133.
    EXPECT_EQ(form.HScroll1->value(), 133);
    // On release the picture follows the bar: 133 steps of 10 twips.
    EXPECT_EQ(form.viewport().Picture1.left, -1330);
}

TEST_F(Form2Test, WithoutAPictureTheWindowOpensEmptyAndSaveStillCopies) {
    form.setPicture(twoColourPicture(900, 700));
    // An empty image replaces the earlier picture rather than keeping it.
    form.setPicture(QImage());  // the next rendering failed
    form.showPreview();
    EXPECT_EQ(form.Picture1->size(), QSize(0, 0));
    QTest::mouseClick(form.PushButton1, Qt::LeftButton);
    QTest::mouseClick(form.PushButton2, Qt::LeftButton);
    // Zooming an empty picture leaves it at 0 x 0.
    EXPECT_EQ(form.Picture1->size(), QSize(0, 0));
    EXPECT_FALSE(form.HScroll1->isEnabled());
    ui.saveNames = {target("roster.xls")};
    form.PushButton6_Click();
    EXPECT_EQ(readAll(target("roster.xls")), workbookBytes());
    EXPECT_TRUE(ui.errorReports().empty());
}

// --- Copy Picture -------------------------------------------------------------------

QImage clipboardImage() { return QGuiApplication::clipboard()->image(); }

// Both images are converted to one format, so a difference in format alone does not count.
bool samePixels(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

class CopyPictureTest : public Form2Test {
  protected:
    void SetUp() override {
        Form2Test::SetUp();
        // Putting known text on the clipboard lets each test tell whether the form touched it.
        QGuiApplication::clipboard()->setText(QStringLiteral("the user's own clipboard"));
    }
    void showActive() {
        form.showPreview();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void pressCtrlC() {
        // The key goes to the focused widget when there is one, so the shortcut is resolved as it
        // would be in use.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &form, Qt::Key_C, Qt::ControlModifier);
    }
    // Untouched means the user's text is still there and no image was placed.
    bool clipboardUntouched() const {
        return QGuiApplication::clipboard()->text() == QStringLiteral("the user's own clipboard") &&
               clipboardImage().isNull();
    }
};

TEST_F(CopyPictureTest, CtrlCPutsTheOriginalPictureOnTheClipboardWhateverTheZoom) {
    const QImage picture = twoColourPicture(900, 700);
    form.setPicture(picture);
    showActive();
    QTest::mouseClick(form.PushButton1, Qt::LeftButton);  // zoom 1.25: a drawing of 1125 x 875
    ASSERT_EQ(form.Picture1->size(), QSize(1125, 875));

    pressCtrlC();
    const QImage copied = clipboardImage();
    // The copy has the picture's own size, not the zoomed 1125 x 875 drawing.
    EXPECT_EQ(copied.size(), QSize(900, 700));
    EXPECT_TRUE(samePixels(copied, picture));
    EXPECT_TRUE(ui.messages.empty());

    // The next hand-over's picture replaces it.
    QImage second(300, 200, QImage::Format_RGB32);
    second.fill(Qt::green);
    form.setPicture(second);
    form.showPreview();
    pressCtrlC();
    EXPECT_TRUE(samePixels(clipboardImage(), second));
}

TEST_F(CopyPictureTest, WithoutAPictureTheCommandIsDisabledAndTheClipboardKept) {
    showActive();
    // No picture has been set in this test yet, so the command starts disabled.
    EXPECT_FALSE(form.mnuCopyPicture->isEnabled());
    pressCtrlC();
    EXPECT_TRUE(clipboardUntouched());

    // A rendering that failed after one that worked disables it again.
    form.setPicture(twoColourPicture(90, 70));
    // setPicture alone enables the command, without showPreview.
    EXPECT_TRUE(form.mnuCopyPicture->isEnabled());
    form.setPicture(QImage());
    form.showPreview();
    EXPECT_FALSE(form.mnuCopyPicture->isEnabled());
    pressCtrlC();
    // Calling the handler directly must not touch the clipboard either.
    form.mnuCopyPicture_Click();
    EXPECT_TRUE(clipboardUntouched());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(CopyPictureTest, ARightClickOnThePictureOffersCopyPictureAndARightDragOnlyPans) {
    const QImage picture = twoColourPicture(900, 700);
    form.setPicture(picture);
    showActive();
    EXPECT_TRUE(form.Picture1->toolTip().contains("Right-click"))
        << form.Picture1->toolTip().toStdString();
    EXPECT_TRUE(form.Picture1->toolTip().contains("Copy Picture"));
    ASSERT_EQ(form.PictureMenu->actions().size(), 4);  // Copy Picture, Print…, Save as PDF…, .xlsx
    QAction* copy = form.PictureMenu->actions().front();
    EXPECT_EQ(copy->text(), "Copy Picture");
    // QKeySequence::Copy is the platform's standard copy key, Ctrl+C here.
    EXPECT_EQ(copy->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_TRUE(copy->isEnabled());

    // Through the window system, where the right button's press asks for
    // the menu: a drag pans and opens nothing.
    QWindow* window = form.windowHandle();
    // The press, move and release go through the window, so the right button's press also raises
    // the request for the menu.
    QTest::mousePress(window, Qt::RightButton, {}, QPoint(110, 110));
    QTest::mouseMove(window, QPoint(50, 60));
    QTest::mouseRelease(window, Qt::RightButton, {}, QPoint(50, 60));
    EXPECT_FALSE(form.PictureMenu->isVisible());
    // The drag panned the picture to the left, and no menu opened.
    EXPECT_LT(form.viewport().Picture1.left, 0);

    // A left click opens nothing either; a right click opens the menu.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(110, 110));
    EXPECT_FALSE(form.PictureMenu->isVisible());
    QTest::mouseClick(window, Qt::RightButton, {}, QPoint(110, 110));
    // A right click without movement opens the menu, and the clipboard is still untouched until
    // Copy Picture is chosen.
    ASSERT_TRUE(form.PictureMenu->isVisible());
    EXPECT_TRUE(clipboardUntouched());

    // Clicking the middle of the action's rectangle inside the menu triggers Copy Picture and
    // closes the menu.
    QTest::mouseClick(form.PictureMenu, Qt::LeftButton, {},
                      form.PictureMenu->actionGeometry(copy).center());
    EXPECT_FALSE(form.PictureMenu->isVisible());
    EXPECT_TRUE(samePixels(clipboardImage(), picture));
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
