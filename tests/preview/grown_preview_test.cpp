// The preview of a grown table (more players than the template's 27 rows):
// zoom both ways at every size, scroll bars, dragging and the mouse wheel
// reach every part of the picture, and nothing is reported as a failure.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "fake_user_interaction.h"
#include "preview/form2.h"
#include "test_context.h"

using namespace kelvaron;
using preview::Form2;

namespace {

// A roster picture's size: 1005 pixels wide, 24 a player row; green at the
// top, blue at the bottom, white between.
QImage rosterPicture(int players) {
    QImage image(1005, 1074 + 24 * (players - 27), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, image.width(), 40, Qt::green);
    painter.fillRect(0, image.height() - 40, image.width(), 40, Qt::blue);
    return image;
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void turnWheel(QWidget* widget, int notches, Qt::KeyboardModifiers modifiers = {}) {
    const QPointF at = widget->rect().center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

// The colour at the middle of the frame's bottom and top pixel rows.
QColor shownAt(Form2& form, bool bottom) {
    const QImage shown = form.Picture2Inner->grab().toImage();
    // (A picture's pixel edges are rounded from twips: the row inside the last.)
    return shown.pixelColor(shown.width() / 2, bottom ? shown.height() - 2 : 1);
}

class GrownPreview : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        form.setPicture(rosterPicture(GetParam()), /*grownTable=*/true);
        form.showPreview();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    test::FakeUserInteraction ui;
    test::RecordingSettingsStore store;
    test::ContextOver context{store, ui};
    Form2 form{context};
};

TEST_P(GrownPreview, ZoomsBothWaysAtEverySize) {
    const preview::Viewport& v = form.viewport();
    const int height = rosterPicture(GetParam()).height();
    for (int i = 0; i < 4; ++i) QTest::mouseClick(form.PushButton2, Qt::LeftButton);
    EXPECT_FLOAT_EQ(v.mZoom, 0.25f);  // the fourth step is ignored
    EXPECT_NEAR(form.Picture1->height(), height / 4, 1);
    for (int i = 0; i < 11; ++i) QTest::mouseClick(form.PushButton1, Qt::LeftButton);
    EXPECT_FLOAT_EQ(v.mZoom, 2.75f);
    EXPECT_NEAR(form.Picture1->height(), height * 2.75, 1);
    EXPECT_NEAR(form.Picture1->width(), 1005 * 2.75, 1);
    form.VScroll1->setValue(0);
    EXPECT_EQ(shownAt(form, false), QColor(Qt::green));
    // Ctrl and the wheel zoom as the buttons do.
    turnWheel(form.Picture1, -2, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(v.mZoom, 2.25f);
    EXPECT_TRUE(ui.errorReports().empty());
}

TEST_P(GrownPreview, BarsDragAndWheelReachEveryPartAtEveryZoom) {
    const preview::Viewport& v = form.viewport();
    for (int zoomIns : {0, 4, 3}) {  // 1.0, 2.0, 2.75
        SCOPED_TRACE(zoomIns);
        for (int i = 0; i < zoomIns; ++i) QTest::mouseClick(form.PushButton1, Qt::LeftButton);
        QScrollBar* bar = form.VScroll1;
        ASSERT_TRUE(bar->isEnabled());
        // The bar's end shows the picture's end; its start the start.
        bar->setValue(bar->maximum());
        EXPECT_EQ(shownAt(form, true), QColor(Qt::blue));
        bar->setValue(0);
        EXPECT_EQ(shownAt(form, false), QColor(Qt::green));

        // An arrow moves the picture by a visible step.
        const int top = form.Picture1->y();
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 4));
        EXPECT_LE(form.Picture1->y(), top - 15);

        // The wheel scrolls; away from the user goes back up.
        const int value = bar->value();
        turnWheel(form.Picture1, -1);
        EXPECT_EQ(bar->value(), value + 3 * bar->singleStep());
        turnWheel(form.Picture1, 1);
        EXPECT_EQ(bar->value(), value);

        // A drag far up reaches the bottom; the bars follow the picture.
        sendMouse(form.Picture1, QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton,
                  Qt::LeftButton);
        for (int step = 0; step < 40; ++step)
            sendMouse(form.Picture1, QEvent::MouseMove, {300, 300 - 400}, Qt::NoButton,
                      Qt::LeftButton);
        sendMouse(form.Picture1, QEvent::MouseButtonRelease, {300, -100}, Qt::LeftButton,
                  Qt::NoButton);
        EXPECT_EQ(bar->value(), bar->maximum());
        EXPECT_EQ(shownAt(form, true), QColor(Qt::blue));
        EXPECT_NEAR(v.Picture1.top, -v.mVScrollStep * bar->value(), 0.5);
        // Dragging back down to the top.
        sendMouse(form.Picture1, QEvent::MouseButtonPress, {300, 0}, Qt::LeftButton,
                  Qt::LeftButton);
        for (int step = 0; step < 40; ++step)
            sendMouse(form.Picture1, QEvent::MouseMove, {300, 400}, Qt::NoButton, Qt::LeftButton);
        sendMouse(form.Picture1, QEvent::MouseButtonRelease, {300, 400}, Qt::LeftButton,
                  Qt::NoButton);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(shownAt(form, false), QColor(Qt::green));
    }
    // Shift and the wheel scroll sideways (the picture is wider than the frame at 2.75).
    ASSERT_TRUE(form.HScroll1->isEnabled());
    form.HScroll1->setValue(0);
    turnWheel(form.Picture1, -1, Qt::ShiftModifier);
    EXPECT_EQ(form.HScroll1->value(), 3 * form.HScroll1->singleStep());
    EXPECT_TRUE(ui.errorReports().empty()) << ui.errorReports()[0].text.toStdString();
}

TEST_P(GrownPreview, AZoomKeepsThePlaceInTheMiddleOfTheFrame) {
    const preview::Viewport& v = form.viewport();
    const auto middle = [&] {
        return (v.Picture2.scaleHeight() / 2.0 - v.Picture1.top) / v.Picture1.height;
    };
    form.VScroll1->setValue(form.VScroll1->maximum() * 2 / 3);
    const double before = middle();
    QTest::mouseClick(form.PushButton1, Qt::LeftButton);
    EXPECT_NEAR(middle(), before, 0.005);
    QTest::mouseClick(form.PushButton2, Qt::LeftButton);
    QTest::mouseClick(form.PushButton2, Qt::LeftButton);
    EXPECT_NEAR(middle(), before, 0.005);
    EXPECT_NEAR(v.Picture1.top, -v.mVScrollStep * form.VScroll1->value(), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Players, GrownPreview, testing::Values(60, 150),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param);
                         });

TEST(TemplateSizedPreview, KeepsTheLimitStepsAndValuesAsBefore) {
    test::FakeUserInteraction ui;
    test::RecordingSettingsStore store;
    test::ContextOver context{store, ui};
    Form2 form{context};
    form.setPicture(rosterPicture(27));
    form.showPreview();
    const preview::Viewport& v = form.viewport();
    // Set-up at 1.0: 15075 x 16110 twips against the 9330 x 7425 frame.
    EXPECT_EQ(v.mVScrollStep, 10);
    EXPECT_EQ(v.VScroll1.max(), 868);  // round((16110 - 2 - 7425) / 10)
    // Zoom In breaks the size limit: back to 1.0, nothing drawn.
    QTest::mouseClick(form.PushButton1, Qt::LeftButton);
    EXPECT_FLOAT_EQ(v.mZoom, 1.0f);
    EXPECT_FALSE(v.drawing.has_value() && v.drawing->height != v.mOriHeight);
    // The wheel scrolls here too, by arrow steps of 20 pixels (30 units of 10 twips).
    EXPECT_EQ(form.VScroll1->singleStep(), 30);
    turnWheel(form.Picture1, -1);
    EXPECT_EQ(v.VScroll1.value(), 90);
    EXPECT_EQ(v.Picture1.top, -900);
    EXPECT_TRUE(ui.errorReports().empty());
}

}  // namespace
