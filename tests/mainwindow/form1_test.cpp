/*
 * These tests drive the main window through a fake user interaction, a recording settings store
 * and a temporary program folder. They cover the pixel layout, loading, saving on close, tab order
 * and selection, the mouse pointer, help, generation and the row and example buttons. Each test
 * gets a fresh window from SetUp, and most call Form_Load before acting on it. Tests that need
 * focus, keys or hovering also show the window and wait for it to become active. Messages and
 * error reports collect in the fake ui, and saved values, writes and commits collect in the store,
 * where tests check them after each action.
 */
#include "mainwindow/form1.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "cursor_files.h"
#include "fake_user_interaction.h"
#include "recording_settings_store.h"
#include "roster/example_roster.h"
#include "shell/engine_check.h"
#include "test_context.h"
#include "workbook/session_helpers.h"

using namespace kelvaron;
using mainwindow::Form1;

namespace {

class Form1Test : public testing::Test {
  protected:
    void SetUp() override {
        // QTemporaryDir can fail to create its folder, and asserting here stops the test before a
        // window is pointed at a missing path.
        ASSERT_TRUE(folder.isValid());
        form = std::make_unique<Form1>(context);
        // Loading looks for the pointer file HAND-M.CUR in this folder, so pointer tests write
        // their cursor files there.
        form->setProgramFolder(folder.path());
        // Only the close writes here; the autosave has tests of its own.
        form->setAutosaveDelays(3'600'000, 3'600'000);
        // The counter lets a test check that closing ends the program exactly once.
        form->setEndProgram([this] { ++ended; });
    }
    void TearDown() override {
        form.reset();
        QGuiApplication::restoreOverrideCursor();  // in case a test left the hourglass
    }
    // Focus, Tab and hover tests need an active window. The assertion stops the test if activation
    // never happens.
    void showActive() {
        form->showCentred();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The mouse moving over the middle of `widget`, no button held.
    void hover(QWidget* widget) {
        // The event carries both the local centre and its global position from mapToGlobal, so
        // both coordinates describe the same point.
        const QPoint local = widget->rect().center();
        QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the event synchronously, so the pointer state has already changed
        // when hover returns.
        QApplication::sendEvent(widget, &move);
    }
    // Keys as the keyboard sends them: each to the widget that has the focus then.
    void type(const QString& text) {
        // Each character is sent to the widget that has the focus at that moment. If a key opens a
        // cell editor, the keys after it therefore land in that editor.
        for (QChar ch : text) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    // The helper presses Tab on the focused widget and returns the widget that holds the focus
    // afterwards.
    QWidget* tab() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    }

    test::FakeUserInteraction ui;
    test::RecordingSettingsStore store;
    test::ContextOver context{store, ui};  // no other program runs unless a test says so
    QTemporaryDir folder;
    std::unique_ptr<Form1> form;
    int ended = 0;
};

// At fifteen twips per pixel, the 536 by 512 client area is 8040 by 7680 twips. The positions
// below are the designed twip values divided by 15.
TEST_F(Form1Test, LayoutInPixelsAtFifteenTwipsAPixel) {
    EXPECT_EQ(form->ClientArea->size(), QSize(536, 512));  // below the menu bar
    // Equal minimum and maximum sizes give a fixed-size window.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());   // the user cannot resize it
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);

    // Each geometry is relative to the widget's parent. That is why the boxes in both frames share
    // x 120 and y 20, 50 and 80, and why the row buttons are placed inside Frame2.
    const std::vector<std::pair<QWidget*, QRect>> controls = {
        {form->PushButton22, {8, 8, 520, 27}},    {form->PushButton6, {8, 42, 256, 27}},
        {form->PushButton7, {272, 42, 256, 27}},  {form->Frame1[0], {8, 72, 520, 114}},
        {form->Text1[0], {120, 20, 385, 22}},     {form->Text1[1], {120, 50, 385, 22}},
        {form->Text1[2], {120, 80, 385, 22}},     {form->Frame1[1], {8, 189, 520, 114}},
        {form->Text1[13], {120, 20, 385, 22}},    {form->Text1[14], {120, 50, 385, 22}},
        {form->Text1[15], {120, 80, 385, 22}},    {form->Frame2, {8, 308, 520, 196}},
        {form->PushButton2, {16, 158, 209, 27}},  {form->PushButton3, {232, 158, 97, 27}},
        {form->PushButton1, {336, 158, 169, 27}},
    };
    for (const auto& [widget, rect] : controls)
        EXPECT_EQ(widget->geometry(), rect) << widget->objectName().toStdString();
    // The parent checks confirm which frame the relative rectangles above are measured from.
    EXPECT_EQ(form->Text1[13]->parentWidget(), form->Frame1[1]);
    EXPECT_EQ(form->PushButton1->parentWidget(), form->Frame2);

    // Captions keep the designed place and height; a caption wider than its
    // designed width grows rather than losing its colon.
    const std::map<int, QRect> labels = {{0, {16, 23, 71, 15}},  {1, {16, 53, 81, 15}},
                                         {2, {16, 83, 75, 15}},  {13, {16, 23, 85, 15}},
                                         {14, {16, 53, 87, 15}}, {15, {16, 83, 85, 15}}};
    for (const auto& [index, rect] : labels) {
        const QRect actual = form->Label4[index]->geometry();
        EXPECT_EQ(actual.topLeft(), rect.topLeft()) << index;
        EXPECT_EQ(actual.height(), rect.height()) << index;
        // A caption may be wider than designed, but never narrower than its design or its size
        // hint, so its text including the colon fits.
        EXPECT_GE(actual.width(), std::max(rect.width(), form->Label4[index]->sizeHint().width()))
            << index;
        // QRect::right is x + width - 1, so this requires at least one pixel between the caption
        // and its box.
        EXPECT_LT(actual.right(), form->Text1[index]->x());
    }

    // The caption bar and the table share the grid's rectangle.
    QLabel* caption = form->DataGrid1->captionBar();
    EXPECT_EQ(caption->text(),
              "To enter Player info select row and type. Then press Enter to finish changes.");
    // The union of the caption and the table must equal the grid's designed rectangle, so together
    // they take exactly that space.
    EXPECT_EQ(caption->geometry().united(form->DataGrid1->geometry()), QRect(16, 20, 487, 129));
    // The caption's bottom plus one equals the table's top, so the two meet with no gap and no
    // overlap.
    EXPECT_EQ(caption->geometry().bottom() + 1, form->DataGrid1->y());

    EXPECT_EQ(form->font().family(), "Arial");
    EXPECT_EQ(form->font().pointSizeF(), 9.0);
    EXPECT_TRUE(form->Text1[14]->font().bold());
    EXPECT_EQ(form->PushButton7->font().pointSizeF(), 11.25);
    EXPECT_TRUE(form->PushButton7->font().bold());
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form->Text1[0]->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(form->Frame1[1]->title(), "Coach");
    EXPECT_EQ(form->Label4[1]->text(), "Year / Season:");
}

// The store starts empty, so this is a first run: no messages, 16 empty rows, and the designed
// column widths in pixels.
TEST_F(Form1Test, LoadShowsSixteenEmptyRowsWithTheDesignedColumnsOnAFirstRun) {
    ASSERT_TRUE(form->Form_Load());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(form->windowTitle(), "Kelvaron");
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_TRUE(form->updatesEnabled());
    EXPECT_EQ(form->playerModel().rowCount(), 16);
    EXPECT_EQ(form->DataGrid1->model()->headerData(3, Qt::Horizontal).toString(), "Email Address");
    const int widths[] = {167, 87, 87, 120, 120};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(form->DataGrid1->columnWidth(c), widths[c]);
    EXPECT_EQ(form->DataGrid1->currentIndex().row(), 0);
    EXPECT_FALSE(form->customPointer().has_value());  // no pointer file beside the program
}

// One failing read produces exactly one report, naming Form_Load and its step. The reads before
// and after it still fill their boxes, and redraw resumes afterwards.
TEST_F(Form1Test, AFailingLoadStepIsReportedOnceAndTheWindowStillWorks) {
    store.values["0 Team Name"] = "Bears";
    store.values["15 Email Address"] = "c@d.e";
    // Reading this key throws, while the two keys set above read normally.
    store.failingReads = {"2 Organization"};
    ASSERT_TRUE(form->Form_Load());
    const auto reports = ui.errorReports();
    ASSERT_EQ(reports.size(), 1u);
    // The report holds the procedure label and the step number, followed by two carriage returns.
    EXPECT_TRUE(reports[0].text.contains("in Kelvaron2021/08/31.Form1.Form_Load at line 178\r\r"));
    EXPECT_EQ(form->Text1[0]->text(), "Bears");
    EXPECT_EQ(form->Text1[15]->text(), "c@d.e");
    EXPECT_TRUE(form->updatesEnabled());
    showActive();
    form->Text1[2]->setText("typed later");
    form->close();
    // The box whose load failed is still saved on close with what the user typed.
    EXPECT_EQ(store.values["2 Organization"], "typed later");
}

// When the engine starter throws, Form_Load returns false after one message and no error report,
// and the window is never shown.
TEST_F(Form1Test, WhenTheEngineCannotStartTheProgramEndsWithoutSaving) {
    form->setEngineStarter([] { throw std::runtime_error("no engine"); });
    EXPECT_FALSE(form->Form_Load());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, shell::engineUnavailableMessage());
    EXPECT_TRUE(ui.errorReports().empty());
    EXPECT_FALSE(form->isVisible());
    // Destroying the window must not save, so the store sees no writes and no commit.
    form.reset();
    EXPECT_TRUE(store.writes.isEmpty());
    EXPECT_EQ(store.commits, 0);
}

// Closing commits once. It keeps the spaces and the full 40,000 characters as typed, and stores
// the open editor's text for row index 1 under the key that counts from one.
TEST_F(Form1Test, ClosingSavesOnceAndEndsTheProgram) {
    ASSERT_TRUE(form->Form_Load());
    showActive();
    form->Text1[13]->setText("  Coach O'Neil  ");
    const QString longText(40000, 'w');  // a box has no length limit
    form->Text1[2]->setText(longText);
    // A cell still being edited when the window closes is kept.
    const QModelIndex cell = form->playerModel().index(1, 0);
    form->DataGrid1->setCurrentIndex(cell);
    form->DataGrid1->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText("Half typed");
    form->close();
    EXPECT_EQ(store.commits, 1);
    EXPECT_EQ(store.values["13 Coach's Name"], "  Coach O'Neil  ");
    EXPECT_EQ(store.values["2 Organization"], longText);
    EXPECT_EQ(store.values["RowSource 2"], "Half typed");
    EXPECT_EQ(store.values["RowCount"], "16");
    EXPECT_EQ(ended, 1);

    // A second close event must not run the close procedure again, so the commit count stays 1.
    QCloseEvent again;
    QApplication::sendEvent(form.get(), &again);
    EXPECT_EQ(store.commits, 1);  // the close procedure runs once
}

TEST_F(Form1Test, TabOrderRunsThroughTheBoxesTheGridAndTheButtons) {
    ASSERT_TRUE(form->Form_Load());
    showActive();
    form->Text1[0]->setFocus(Qt::OtherFocusReason);
    // The list ends back at Text1[0], so tabbing from the last button wraps around to the first
    // box.
    const std::vector<QWidget*> expected = {
        form->Text1[1],    form->Text1[2],    form->Text1[13],    form->Text1[14],
        form->Text1[15],   form->DataGrid1,   form->PushButton22, form->PushButton2,
        form->PushButton3, form->PushButton1, form->PushButton6,  form->PushButton7,
        form->Text1[0]};
    for (QWidget* next : expected) EXPECT_EQ(tab(), next) << next->objectName().toStdString();
}

TEST_F(Form1Test, TheWholeTextIsSelectedOnFocusByTabAndByClick) {
    store.values["1 Year / Season"] = "2024 / 25";
    store.values["2 Organization"] = "Riverside Club";
    ASSERT_TRUE(form->Form_Load());
    showActive();
    form->Text1[0]->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(tab(), form->Text1[1]);
    // Tabbing into a box selects its whole loaded text.
    EXPECT_EQ(form->Text1[1]->selectedText(), "2024 / 25");

    // A click that moves the focus into the box also selects all of its text, starting at 0.
    QTest::mouseClick(form->Text1[2], Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(QApplication::focusWidget(), form->Text1[2]);
    EXPECT_EQ(form->Text1[2]->selectedText(), "Riverside Club");
    EXPECT_EQ(form->Text1[2]->selectionStart(), 0);

    // A further click in the box that has the focus just places the caret.
    QTest::mouseClick(form->Text1[2], Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_FALSE(form->Text1[2]->hasSelectedText());
}

// With a valid pointer file the hand shows over every button, and any other widget brings back the
// arrow. While the hourglass is set, hovering changes nothing.
TEST_F(Form1Test, PointerIsTheHandOverButtonsAndTheArrowElsewhere) {
    // The last two arguments become the hot spot checked below as (3, 4).
    ASSERT_TRUE(test::writeCursorFile(folder.path() + "/HAND-M.CUR", 16, 3, 4));
    ASSERT_TRUE(form->Form_Load());
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_TRUE(form->customPointer().has_value());
    EXPECT_EQ(form->customPointer()->hotSpot(), QPoint(3, 4));
    showActive();

    for (QPushButton* button : {form->PushButton22, form->PushButton6, form->PushButton7,
                                form->PushButton1, form->PushButton2, form->PushButton3}) {
        hover(button);
        EXPECT_EQ(form->mousePointer(), mainwindow::kPointerCustom)
            << button->objectName().toStdString();
        EXPECT_EQ(button->cursor().shape(), Qt::BitmapCursor);
        hover(form->DataGrid1->viewport());  // from a button to the grid: the arrow again
        EXPECT_EQ(form->mousePointer(), mainwindow::kPointerDefault);
    }
    // Each check first hovers a button so that the pointer is the hand. The test then shows that
    // moving onto the other widget restores the arrow.
    for (QWidget* other : std::initializer_list<QWidget*>{form->Label4[14], form->Text1[0],
                                                          form->Frame2, form.get()}) {
        hover(form->PushButton1);
        hover(other);
        EXPECT_EQ(form->mousePointer(), mainwindow::kPointerDefault)
            << other->objectName().toStdString();
        EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    }

    // While the hourglass shows, moving the mouse changes nothing.
    form->setMousePointer(mainwindow::kPointerHourglass);
    // Setting the hourglass installs an application override cursor with the wait shape. Going
    // back to the default removes it, so overrideCursor returns null.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    hover(form->PushButton22);
    hover(form->Text1[1]);
    EXPECT_EQ(form->mousePointer(), mainwindow::kPointerHourglass);
    form->setMousePointer(mainwindow::kPointerDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Without the file the hand state is still entered, but the button shows the arrow shape.
TEST_F(Form1Test, WithoutThePointerFileTheHandLooksLikeTheArrow) {
    ASSERT_TRUE(form->Form_Load());
    showActive();
    hover(form->PushButton6);
    EXPECT_EQ(form->mousePointer(), mainwindow::kPointerCustom);
    EXPECT_EQ(form->PushButton6->cursor().shape(), Qt::ArrowCursor);
}

// A file that is not a cursor produces one report naming the file and the load step. Loading then
// carries on and still shows 16 rows.
TEST_F(Form1Test, AnUnreadablePointerFileIsReportedAtItsStep) {
    QFile junk(folder.path() + "/HAND-M.CUR");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a cursor");
    junk.close();
    ASSERT_TRUE(form->Form_Load());
    const auto reports = ui.errorReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].text.contains("HAND-M.CUR"));
    EXPECT_TRUE(reports[0].text.contains("Form_Load at line 128\r\r"));
    EXPECT_EQ(form->playerModel().rowCount(), 16);
}

TEST_F(Form1Test, HelpShowsTheContactAddress) {
    form->PushButton6->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Questions? Please contact Team Marrowfen at https://www.marrowfen.example/contact/");
    // Style 0 is a plain message with no question.
    EXPECT_EQ(ui.messages[0].style, 0);
    EXPECT_TRUE(ui.messages[0].title.isEmpty());  // the application title
}

// --- Start Creating Template ---------------------------------------------------

// What the window looked like while the generate hook ran.
struct DuringGeneration {
    bool updatesEnabled = true;
    int pointer = -1;
    bool waitCursor = false;
};

// Clicking with no hook does nothing. With a hook, generation runs frozen under the hourglass, and
// redraw, the pointer and the override cursor are all restored afterwards.
TEST_F(Form1Test, StartCreatingTemplateGeneratesFrozenUnderTheHourglass) {
    ASSERT_TRUE(form->Form_Load());
    form->PushButton22->click();  // no hook: nothing happens, nothing is reported
    EXPECT_TRUE(ui.messages.empty());

    std::vector<DuringGeneration> runs;
    form->setGenerate([&] {
        // The state is read inside the hook because it only holds while generation runs.
        const QCursor* override = QGuiApplication::overrideCursor();
        runs.push_back({form->updatesEnabled(), form->mousePointer(),
                        override && override->shape() == Qt::WaitCursor});
    });
    form->PushButton22->click();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].updatesEnabled);
    EXPECT_EQ(runs[0].pointer, mainwindow::kPointerHourglass);
    EXPECT_TRUE(runs[0].waitCursor);
    EXPECT_TRUE(form->updatesEnabled());
    EXPECT_EQ(form->mousePointer(), mainwindow::kPointerDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Form1Test, StartCreatingTemplateAsksFirstWhileASpreadsheetProgramRuns) {
    ASSERT_TRUE(form->Form_Load());
    // The process list now holds one spreadsheet process owned by the current user, which makes
    // the button ask before generating.
    context.processes = [] {
        return std::vector<workbook::ProcessInfo>{
            {4242, ::getuid(), "soffice.bin", "/usr/lib/libreoffice/program/soffice.bin --calc"}};
    };
    int generated = 0;
    form->setGenerate([&] { ++generated; });

    // A No answer skips generation, and the window is left redrawing with the default pointer.
    ui.answers = {shell::kResultNo};
    form->PushButton22->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, workbook::spreadsheetRunningQuestion());
    EXPECT_EQ(ui.messages[0].style, shell::kYesNo);
    EXPECT_EQ(ui.messages[0].title, "");  // the application title
    EXPECT_EQ(generated, 0);
    EXPECT_TRUE(form->updatesEnabled());
    EXPECT_EQ(form->mousePointer(), mainwindow::kPointerDefault);

    // A Yes answer shows the question again, so two messages in total, and then generates.
    ui.answers = {shell::kResultYes};
    form->PushButton22->click();
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(generated, 1);

    // A process list that cannot be read counts as no spreadsheet program.
    context.processes = []() -> std::vector<workbook::ProcessInfo> {
        throw std::runtime_error("no /proc");
    };
    form->PushButton22->click();
    // The unreadable list adds no question, so the message count stays 2 while generation runs.
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(generated, 2);
}

// The report starts with the exception text, followed by the button's label and step. The window
// must come back redrawing with the default pointer and no override cursor.
TEST_F(Form1Test, AFailingGenerationIsReportedAtStep106AndTheWindowComesBack) {
    ASSERT_TRUE(form->Form_Load());
    form->setGenerate([] { throw std::runtime_error("generation failed"); });
    form->PushButton22->click();
    const auto reports = ui.errorReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].text.startsWith(
        "generation failed\r\nin Kelvaron2021/08/31.Form1.PushButton22_Click at line 106\r\r"));
    EXPECT_TRUE(form->updatesEnabled());
    EXPECT_EQ(form->mousePointer(), mainwindow::kPointerDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// --- The other buttons ------------------------------------------------------------

TEST_F(Form1Test, TheRowButtonsAndTheExampleButtonRunTheirCommands) {
    ASSERT_TRUE(form->Form_Load());
    // The queued No declines Delete All's question, so all 16 rows stay.
    ui.answers = {shell::kResultNo};
    form->PushButton3->click();  // Delete All asks first
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Question");
    EXPECT_EQ(form->playerModel().rowCount(), 16);

    form->PushButton2->click();  // Insert Below Selected Row, below the first
    EXPECT_EQ(form->playerModel().rowCount(), 17);
    // The new row becomes the current row.
    EXPECT_EQ(form->DataGrid1->currentIndex().row(), 1);

    // A value is typed into this box so the test can show that the example button clears it.
    form->Text1[1]->setText("2024 / 25");
    form->PushButton7->click();  // the sweep leaves only the example players
    // The expected roster uses the current year, which is the year the button's result is compared
    // against.
    const roster::Roster example = roster::exampleRoster(QDate::currentDate().year());
    EXPECT_EQ(form->roster(), example);
    EXPECT_EQ(form->Text1[0]->text(), "Flying Bears");
    EXPECT_EQ(form->Text1[1]->text(), "");
    // Only the three example players remain, because the sweep removes the blank rows.
    EXPECT_EQ(form->playerModel().rowCount(), 3);
    EXPECT_EQ(form->DataGrid1->model()->index(2, 0).data().toString(), "Dale Ruvenko");
    // The example button adds no message beyond Delete All's question.
    EXPECT_EQ(ui.messages.size(), 1u);
}

// Reading or setting the current row goes through the grid's current index and selection, so a
// change on either side shows on the other.
TEST_F(Form1Test, TheGridSelectionAndTheCurrentRowAreOneThing) {
    ASSERT_TRUE(form->Form_Load());
    showActive();
    EXPECT_EQ(form->currentRow(), 0);  // the first row after loading
    form->DataGrid1->setCurrentIndex(form->playerModel().index(3, 2));
    EXPECT_EQ(form->currentRow(), 3);

    form->setCurrentRow(7);
    EXPECT_EQ(form->DataGrid1->currentIndex().row(), 7);
    EXPECT_TRUE(form->DataGrid1->selectionModel()->isRowSelected(7, {}));

    // Removing the current row keeps the current index at 7, which now holds the row that was
    // below it.
    form->playerModel().removePlayers(7, 1);  // the grid moves on to the row below
    EXPECT_EQ(form->playerModel().rowCount(), 15);
    EXPECT_EQ(form->currentRow(), 7);

    // Setting -1 clears the selection and leaves no current row.
    form->setCurrentRow(-1);
    EXPECT_EQ(form->currentRow(), -1);
    EXPECT_FALSE(form->DataGrid1->selectionModel()->hasSelection());
}

// Clicking the already selected row and typing at once must open the editor without losing any of
// the typed keys.
TEST_F(Form1Test, TypingRightAfterClickingTheSelectedRowKeepsEveryKey) {
    ASSERT_TRUE(form->Form_Load());
    showActive();
    form->Text1[15]->setFocus(Qt::OtherFocusReason);
    // Row 1 is current and selected after loading; click it and type at once.
    const QRect cell = form->DataGrid1->visualRect(form->playerModel().index(0, 0));
    QTest::mouseClick(form->DataGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    type("Ann");
    // The pause is longer than the double-click interval, so " Lee" is typed after any click
    // timing has passed. Both batches must still end up in the cell.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    type(" Lee");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the grid stores the edit right after the key
    EXPECT_EQ(form->playerModel().field(0, 0), QString("Ann Lee"));
}

// 2000 characters exceed the 1024 limit, so setData returns false, one message appears, and the
// field stays empty.
TEST_F(Form1Test, AnOverlongCellEditIsRefusedWithAMessage) {
    ASSERT_TRUE(form->Form_Load());
    EXPECT_FALSE(
        form->DataGrid1->model()->setData(form->playerModel().index(0, 1), QString(2000, '9')));
    // Events are processed first, so a message posted to the event loop is counted as well.
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains("at most 1024 characters"));
    EXPECT_EQ(form->playerModel().field(0, 1), QString(""));
}

}  // namespace
