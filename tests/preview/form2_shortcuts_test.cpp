// The preview window's keys, Ctrl and the mouse wheel, and the tooltips.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <vector>

#include "fake_user_interaction.h"
#include "preview/form2.h"
#include "preview/wheel_notches.h"
#include "test_context.h"

using namespace kelvaron;
using preview::Form2;

namespace {

class Form2ShortcutsTest : public testing::Test {
  protected:
    void SetUp() override {
        // 200 x 150 pixels: every zoom factor up to 2.75 stays below the size limit.
        QImage picture(200, 150, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        form.setPicture(picture);
        form.mExcelFile = QStringLiteral("/nonexistent/12345678dorvik.xls");
        form.showPreview();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    float zoom() const { return form.viewport().mZoom; }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers, int times = 1) {
        for (int i = 0; i < times; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : &form, key, modifiers);
        }
    }
    // A wheel turn of `delta` eighths of a degree over the middle of `widget`.
    void wheel(QWidget* widget, int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF local = QRectF(widget->rect()).center();
        QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
    }

    test::FakeUserInteraction ui;
    test::RecordingSettingsStore store;
    test::ContextOver context{store, ui};
    int mainWindowShown = 0;
    Form2 form{context, [this] { ++mainWindowShown; }, [] {}};
};

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int times;
    float zoom;
};

// (Shift with the "=" key gives Ctrl+Plus too: the X11 key mapping offers
// the key without the Shift it used up, which the offscreen platform cannot show.)
TEST_F(Form2ShortcutsTest, CtrlPlusAndCtrlMinusZoomWithTheButtonsStepsAndLimits) {
    const KeyCase cases[] = {
        {"Ctrl+Plus", Qt::Key_Plus, Qt::ControlModifier, 1, 1.25f},
        {"Ctrl+= (the plus key unshifted)", Qt::Key_Equal, Qt::ControlModifier, 1, 1.25f},
        {"Ctrl+Plus on the keypad", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 1,
         1.25f},
        {"Ctrl+Minus", Qt::Key_Minus, Qt::ControlModifier, 1, 0.75f},
        {"Ctrl+Plus to the top", Qt::Key_Plus, Qt::ControlModifier, 8, 2.75f},
        {"Ctrl+Minus to the bottom", Qt::Key_Minus, Qt::ControlModifier, 4, 0.25f},
        {"Plus without Ctrl", Qt::Key_Plus, Qt::NoModifier, 1, 1.0f},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        form.PushButton8_Click();  // back, and a fresh hand-over at 1.0
        form.setPicture(form.picture());
        form.showPreview();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_EQ(zoom(), 1.0f);
        press(c.key, c.modifiers, c.times);
        EXPECT_EQ(zoom(), c.zoom);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Form2ShortcutsTest, CtrlSSavesAndEscapeGoesBack) {
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(ui.dialogs.size(), 1u);  // the save dialog, cancelled
    EXPECT_EQ(ui.dialogs[0].title, "Save File");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Done.");

    press(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(mainWindowShown, 1);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Form2ShortcutsTest, CtrlAndTheWheelZoomANotchAStepAnywhereInTheWindow) {
    wheel(form.Picture1, 120, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 1.25f);
    wheel(form.Picture2Inner, -240, Qt::ControlModifier);  // two notches at once
    EXPECT_EQ(zoom(), 0.75f);
    wheel(form.Picture1, 60, Qt::ControlModifier);  // half a notch waits for the other half
    EXPECT_EQ(zoom(), 0.75f);
    wheel(form.Picture1, 60, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 1.0f);
    wheel(form.VScroll1, 120, Qt::ControlModifier);
    wheel(form.PushButton6, 120, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 1.5f);
    for (int i = 0; i < 10; ++i) wheel(form.Picture1, 120, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 2.75f);  // the buttons' limit

    // Without Ctrl the wheel does not zoom.
    wheel(form.Picture1, -120, Qt::NoModifier);
    EXPECT_EQ(zoom(), 2.75f);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(WheelNotches, PartNotchesAddUpAndTurningBackStartsAfresh) {
    preview::WheelNotches notches;
    EXPECT_EQ(notches.add(120), 1);
    EXPECT_EQ(notches.add(-360), -3);
    EXPECT_EQ(notches.add(40), 0);
    EXPECT_EQ(notches.add(40), 0);
    EXPECT_EQ(notches.add(50), 1);    // 130: one notch, 10 left
    EXPECT_EQ(notches.add(-110), 0);  // back the other way: the 10 are dropped
    EXPECT_EQ(notches.add(-10), -1);
}

TEST_F(Form2ShortcutsTest, EveryButtonSaysWhatItDoesAndNamesItsKey) {
    const std::vector<std::pair<QPushButton*, QString>> buttons = {
        {form.PushButton1, "Ctrl+Plus"},
        {form.PushButton2, "Ctrl+Minus"},
        {form.PushButton8, "(Esc)"},
        {form.PushButton6, "(Ctrl+S)"},
    };
    for (const auto& [button, key] : buttons) {
        EXPECT_GT(button->toolTip().size(), 20);
        EXPECT_TRUE(button->toolTip().contains(key)) << button->toolTip().toStdString();
    }
    EXPECT_TRUE(form.PushButton1->toolTip().contains("wheel"));
    // Copy Picture keeps its tooltip and its Ctrl+C.
    EXPECT_TRUE(form.Picture1->toolTip().contains("Copy Picture (Ctrl+C)"));
}

}  // namespace
