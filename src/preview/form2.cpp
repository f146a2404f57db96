#include "preview/form2.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "preview/file_copy.h"
#include "preview/form2_reports.h"
#include "preview/print_commands.h"
#include "preview/xlsx_save.h"
#include "shell/cursor_file.h"
#include "shell/file_helpers.h"
#include "shell/skin.h"
#include "shell/user_interaction.h"
#include "shell/window_frame.h"

namespace kelvaron::preview {

namespace Procedure = reports::Procedure;
namespace Step = reports::Step;
using shell::arialBold;
using shell::kPointerCustom;
using shell::kPointerDefault;
using shell::kPointerHourglass;
using shell::twipsRect;

namespace {

// Mouse buttons and shift keys as bit sets: left 1, right 2, middle 4;
// shift 1, control 2, alt 4.
int buttonBits(Qt::MouseButtons buttons) {
    int bits = 0;
    if (buttons & Qt::LeftButton) bits |= 1;
    if (buttons & Qt::RightButton) bits |= 2;
    if (buttons & Qt::MiddleButton) bits |= 4;
    if (buttons & ~(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) bits |= 8;
    return bits;
}

int shiftBits(Qt::KeyboardModifiers modifiers) {
    int bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= 1;
    if (modifiers & Qt::ControlModifier) bits |= 2;
    if (modifiers & Qt::AltModifier) bits |= 4;
    return bits;
}

}  // namespace

// --- PictureSurface ---------------------------------------------------------

PictureSurface::PictureSurface(Form2& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("Picture1"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void PictureSurface::paintEvent(QPaintEvent* event) {
    const Viewport& viewport = form_.viewport();
    QPainter painter(this);
    if (viewport.grown && viewport.drawing) {
        // A grown table's drawing can be far larger than any image: only the
        // part to be painted is scaled from the original.
        const Drawing& d = *viewport.drawing;
        const QImage& original = viewport.Zoom_Ori.picture.image;
        if (original.isNull() || d.width <= 0 || d.height <= 0) return;
        const double scaleX = double(d.sourceWidth) / d.width;
        const double scaleY = double(d.sourceHeight) / d.height;
        const QRect part = event->rect();
        painter.fillRect(part, Qt::white);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(part), original,
                          QRectF(part.x() * scaleX, part.y() * scaleY, part.width() * scaleX,
                                 part.height() * scaleY));
        return;
    }
    if (!viewport.drawing) {
        // Its own picture at its own size.
        const QImage& image = viewport.Picture1.picture.image;
        if (!image.isNull()) painter.drawImage(0, 0, image);
        return;
    }
    if (scaledCount_ != viewport.drawCount) {
        // One stretch of the original per drawing: the rectangle (0, 0,
        // source size) of Zoom_Ori's picture into (0, 0, size).
        scaledCount_ = viewport.drawCount;
        scaled_ = QPixmap();
        const Drawing& d = *viewport.drawing;
        const QImage& original = viewport.Zoom_Ori.picture.image;
        const int w = twipsToPixels(d.width);
        const int h = twipsToPixels(d.height);
        if (!original.isNull() && w > 0 && h > 0 && d.sourceWidth > 0 && d.sourceHeight > 0) {
            QImage target(w, h, QImage::Format_RGB32);
            target.fill(Qt::white);
            QPainter scaler(&target);
            scaler.setRenderHint(QPainter::SmoothPixmapTransform);
            scaler.drawImage(
                QRectF(0, 0, d.width / double(kTwipsPerPixel), d.height / double(kTwipsPerPixel)),
                original,
                QRectF(0, 0, d.sourceWidth / double(kTwipsPerPixel),
                       d.sourceHeight / double(kTwipsPerPixel)));
            scaler.end();
            scaled_ = QPixmap::fromImage(target);
        }
    }
    if (!scaled_.isNull()) painter.drawPixmap(0, 0, scaled_);
}

void PictureSurface::mousePressEvent(QMouseEvent* event) {
    // Qt grabs the mouse for this widget until the last button is released,
    // so the moves of a drag arrive here wherever the pointer goes.
    if (event->button() == Qt::RightButton) rightPress_ = event->globalPosition();
    const QPointF p = form_.picture1Point(event->position());
    form_.mViewport.picture1_MouseDown(buttonBits(event->button()), shiftBits(event->modifiers()),
                                       static_cast<float>(p.x()), static_cast<float>(p.y()));
    event->accept();
}

void PictureSurface::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = form_.picture1Point(event->position());
    form_.mViewport.picture1_MouseMove(buttonBits(event->buttons()), shiftBits(event->modifiers()),
                                       static_cast<float>(p.x()), static_cast<float>(p.y()));
    form_.syncWidgets();
    event->accept();
}

void PictureSurface::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = form_.picture1Point(event->position());
    form_.mViewport.Picture1_MouseUp(buttonBits(event->button()), shiftBits(event->modifiers()),
                                     static_cast<float>(p.x()), static_cast<float>(p.y()));
    form_.syncWidgets();
    event->accept();
    if (event->button() != Qt::RightButton || !rightPress_) return;
    // A right click opens the menu; a right-button drag only pans. The
    // distance is measured on the screen, as the picture moves under a drag.
    const QPointF travel = event->globalPosition() - *rightPress_;
    rightPress_.reset();
    if (travel.manhattanLength() < QApplication::startDragDistance())
        form_.showPictureMenu(event->globalPosition().toPoint());
}

void PictureSurface::contextMenuEvent(QContextMenuEvent* event) {
    // The window system asks for the menu when the right button goes down,
    // which would take the mouse from a drag that starts there: the release
    // of a right click opens the menu instead (see mouseReleaseEvent).
    if (event->reason() != QContextMenuEvent::Mouse) form_.showPictureMenu(event->globalPos());
    event->accept();
}

// --- Form2 ------------------------------------------------------------------

Form2::Form2(const shell::Context& context, std::function<void()> showMainWindow,
             std::function<void()> endProgram, const QString& programFolder)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      mContext(context),
      mViewport(mContext.interaction),
      mShowMainWindow(std::move(showMainWindow)),
      mEndProgram(std::move(endProgram)) {
    buildControls();
    mViewport.onDefaultPointer = [this] { setMousePointer(kPointerDefault); };
    Form_Load(programFolder.isEmpty() ? shell::applicationFolder() : programFolder);
}

Form2::~Form2() = default;

void Form2::buildControls() {
    setObjectName(QStringLiteral("Form2"));
    // Client area 9840 x 9390 twips below the menu bar, fixed single border.
    setFont(arialBold(9));
    setMouseTracking(true);
    const shell::WindowFrame designed =
        shell::addMenuBarAndClientArea(*this, QSize(twipsToPixels(9840), twipsToPixels(9390)));
    ClientArea = designed.clientArea;
    MenuBar = designed.menuBar;
    ClientArea->setMouseTracking(true);

    const int border = Viewport::kFrameBorder / 2;
    Picture2 = new QFrame(ClientArea);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture2->setLineWidth(twipsToPixels(border));
    Picture2->setGeometry(twipsRect(120, 120, Viewport::kFrameWidth, Viewport::kFrameHeight));
    Picture2->setAutoFillBackground(true);
    QPalette white = Picture2->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture2->setPalette(white);

    // The inner area clips Picture1 to the frame's inside.
    Picture2Inner = new QWidget(Picture2);
    Picture2Inner->setObjectName(QStringLiteral("Picture2Inner"));
    Picture2Inner->setGeometry(twipsRect(border, border,
                                         Viewport::kFrameWidth - Viewport::kFrameBorder,
                                         Viewport::kFrameHeight - Viewport::kFrameBorder));
    Picture2Inner->setAutoFillBackground(true);
    Picture2Inner->setPalette(white);
    shell::markPictureSurface(*Picture2Inner);

    Picture1 = new PictureSurface(*this, Picture2Inner);
    Picture1->setGeometry(0, 0, 0, 0);
    Picture1->setToolTip(
        QStringLiteral("Right-click the picture for Copy Picture (Ctrl+C), which puts the "
                       "roster picture on the clipboard, Print\u2026 (Ctrl+P), Save as "
                       "PDF\u2026 (Ctrl+Shift+S) and Save as Excel Workbook (.xlsx)\u2026."));

    // Copy Picture: the window's Ctrl+C and the only entry of Picture1's menu.
    mnuCopyPicture = new QAction(QStringLiteral("Copy Picture"), this);
    mnuCopyPicture->setObjectName(QStringLiteral("mnuCopyPicture"));
    mnuCopyPicture->setShortcut(QKeySequence::Copy);
    mnuCopyPicture->setShortcutContext(Qt::WindowShortcut);
    mnuCopyPicture->setEnabled(false);  // no picture yet
    connect(mnuCopyPicture, &QAction::triggered, this, [this] { mnuCopyPicture_Click(); });
    PictureMenu = new QMenu(this);
    PictureMenu->setObjectName(QStringLiteral("PictureMenu"));
    PictureMenu->addAction(mnuCopyPicture);

    // Print… and Save as PDF…: the workbook's sheet on paper.
    const auto makeCommand = [this](const char* name, const QString& caption,
                                    const QKeySequence& keys, void (Form2::*handler)()) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        PictureMenu->addAction(action);
        return action;
    };
    mnuPrint = makeCommand("mnuPrint", QStringLiteral("Print\u2026"), QKeySequence::Print,
                           &Form2::mnuPrint_Click);
    mnuSaveAsPdf =
        makeCommand("mnuSaveAsPdf", QStringLiteral("Save as PDF\u2026"),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &Form2::mnuSaveAsPdf_Click);
    mnuSaveAsXlsx =
        makeCommand("mnuSaveAsXlsx", QStringLiteral("Save as Excel Workbook (.xlsx)\u2026"),
                    QKeySequence(), &Form2::mnuSaveAsXlsx_Click);

    VScroll1 = new QScrollBar(Qt::Vertical, ClientArea);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(twipsRect(9450, 120, 255, 7425));
    HScroll1 = new QScrollBar(Qt::Horizontal, ClientArea);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(twipsRect(120, 7545, 9330, 255));
    for (QScrollBar* bar : {VScroll1, HScroll1}) {
        bar->setRange(0, 32767);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        // Only a change of the value moves the picture: dragging the thumb
        // moves it when the thumb is released.
        bar->setTracking(false);
    }
    connect(HScroll1, &QScrollBar::valueChanged, this,
            [this](int v) { scrollBarMoved(mViewport.HScroll1, v); });
    connect(VScroll1, &QScrollBar::valueChanged, this,
            [this](int v) { scrollBarMoved(mViewport.VScroll1, v); });

    Frame1 = new QGroupBox(QStringLiteral("Zoom:"), ClientArea);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFont(arialBold(9));
    Frame1->setGeometry(twipsRect(120, 7860, 9600, 855));
    Frame1->setMouseTracking(true);
    Frame1->installEventFilter(this);

    const auto makeButton = [this](QWidget* parent, const char* name, const QString& caption,
                                   QRect geometry) {
        auto* button = new QPushButton(caption, parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setFont(arialBold(11.25));
        button->setGeometry(geometry);
        button->setMouseTracking(true);
        button->installEventFilter(this);
        return button;
    };
    PushButton1 = makeButton(Frame1, "PushButton1", QStringLiteral("Zoom In"),
                             twipsRect(240, 300, 4440, 405));
    PushButton2 = makeButton(Frame1, "PushButton2", QStringLiteral("Zoom Out"),
                             twipsRect(4800, 300, 4560, 405));
    PushButton8 = makeButton(ClientArea, "PushButton8", QStringLiteral("< Back"),
                             twipsRect(120, 8850, 4680, 405));
    PushButton6 =
        makeButton(ClientArea, "PushButton6", QStringLiteral("Save Results To Excel File"),
                   twipsRect(4920, 8850, 4800, 405));
    // What each command does, for the user hovering over its button; its
    // menu entry and keys.
    const struct {
        QPushButton* button;
        const char* tip;
        const char* name;
        const char* caption;
        QList<QKeySequence> keys;
    } commands[] = {
        {PushButton1,
         "Show the roster larger, a quarter at a time (Ctrl+Plus, or Ctrl and the "
         "mouse wheel)",
         "mnuZoomIn",
         "Zoom In",
         {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}},
        {PushButton2,
         "Show the roster smaller, a quarter at a time (Ctrl+Minus, or Ctrl and "
         "the mouse wheel)",
         "mnuZoomOut",
         "Zoom Out",
         {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
        {PushButton8,
         "Back to the roster to change it; a workbook not saved is discarded (Esc)",
         "mnuBack",
         "< Back",
         {QKeySequence(Qt::Key_Escape)}},
        {PushButton6,
         "Save the roster workbook (.xls) under a name of your choice (Ctrl+S)",
         "mnuSaveResults",
         "Save Results To Excel File\u2026",
         {QKeySequence(Qt::CTRL | Qt::Key_S)}},
    };
    std::vector<QAction*> buttonActions;
    for (const auto& command : commands) {
        command.button->setToolTip(QString::fromUtf8(command.tip));
        auto* action = new QAction(QString::fromUtf8(command.caption), this);
        action->setObjectName(QString::fromLatin1(command.name));
        action->setShortcuts(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        QPushButton* button = command.button;
        connect(action, &QAction::triggered, button, [button] { button->click(); });
        buttonActions.push_back(action);
    }
    mnuZoomIn = buttonActions[0];
    mnuZoomOut = buttonActions[1];
    mnuBack = buttonActions[2];
    mnuSaveResults = buttonActions[3];

    // The menu bar. Commands that save other kinds of files join File.
    FileMenu = MenuBar->addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("mnuFile"));
    FileMenu->addActions({mnuSaveResults, mnuSaveAsXlsx, mnuSaveAsPdf, mnuPrint});
    FileMenu->addSeparator();
    FileMenu->addAction(mnuCopyPicture);
    FileMenu->addSeparator();
    FileMenu->addAction(mnuBack);
    ViewMenu = MenuBar->addMenu(QStringLiteral("&View"));
    ViewMenu->setObjectName(QStringLiteral("mnuView"));
    ViewMenu->addActions({mnuZoomIn, mnuZoomOut});
    // The keys work wherever the menu bar is shown, the desktop's own
    // (global) menu bar included: the window holds the actions too.
    addActions({mnuSaveResults, mnuSaveAsXlsx, mnuSaveAsPdf, mnuPrint, mnuCopyPicture, mnuBack,
                mnuZoomIn, mnuZoomOut});
    // Ctrl and the wheel zoom wherever the pointer is, over the scroll bars too.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{Picture2, Picture2Inner, Picture1, HScroll1, VScroll1})
        widget->installEventFilter(this);

    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Click(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Click(); });
    connect(PushButton6, &QPushButton::clicked, this, [this] { PushButton6_Click(); });
    connect(PushButton8, &QPushButton::clicked, this, [this] { PushButton8_Click(); });
    // The window takes its fixed size now, not first when it is shown.
    layout()->activate();
}

void Form2::Form_Load(const QString& programFolder) {
    reports::Trap<Procedure::Load> trap(mContext.interaction);
    trap(Step::MarkFirstActivation, [&] { mViewport.mFirstActivate = true; });
    trap(Step::ApplyFaceColour, [&] { shell::ApplySystemFaceColour(*this); });
    trap(Step::SetTitleAndIcon, [&] {
        setWindowTitle(QString::fromLatin1(shell::kProductName));
        setWindowIcon(QIcon(QStringLiteral(":/kelvaron.png")));
    });
    bool cursorFile = false;
    const QString cursorPath = shell::handCursorPath(programFolder);
    trap(Step::CheckCursorFile, [&] { cursorFile = shell::FileExists(cursorPath); });
    if (cursorFile)
        trap(Step::LoadCursorFile, [&] {
            try {
                mCustomPointer = shell::loadCursorFile(cursorPath);
            } catch (const std::exception&) {
                // A file that is no picture gives the toolkit's pointing hand.
                mCustomPointer = QCursor(Qt::PointingHandCursor);
            }
        });
}

// --- Hand-over ----------------------------------------------------------------

void Form2::setPicture(const QImage& picture, bool grownTable) {
    mPicture = picture;
    mnuCopyPicture->setEnabled(!picture.isNull());
    mViewport.handOver(Picture::fromImage(picture), grownTable);
    syncWidgets();
}

void Form2::showPreview() {
    const bool wasVisible = isVisible();
    show();
    raise();
    activateWindow();
    // A window that is already showing gets no new activation; the set-up of
    // a new hand-over still has to run.
    if (wasVisible) Form_Activate();
}

// --- Viewport commands ------------------------------------------------------------

void Form2::Form_Activate() {
    mViewport.Form_Activate();
    syncWidgets();
}

void Form2::PushButton1_Click() {
    reports::Trap<Procedure::ZoomInButton> trap(mContext.interaction);
    trap(Step::ZoomIn, [&] { mViewport.StepZoom(0); });
    syncWidgets();
}

void Form2::PushButton2_Click() {
    reports::Trap<Procedure::ZoomOutButton> trap(mContext.interaction);
    trap(Step::ZoomOut, [&] { mViewport.StepZoom(1); });
    syncWidgets();
}

void Form2::scrollBarMoved(ScrollBar& bar, int value) {
    // The change handlers have no trap: a value the 16-bit position cannot
    // hold (pictures far larger than any roster) leaves the picture where it is.
    try {
        bar.setValue(static_cast<std::int16_t>(value));
    } catch (const std::exception&) {
    }
    syncWidgets();
}

QPointF Form2::picture1Point(const QPointF& pixelPosition) const {
    // Measured from Picture2's inner corner, so the result agrees with the
    // viewport's own Left and Top to the twip.
    const QPointF inInner = pixelPosition + QPointF(Picture1->pos());
    return QPointF(pixelsToTwips(inInner.x()) - mViewport.Picture1.left,
                   pixelsToTwips(inInner.y()) - mViewport.Picture1.top);
}

void Form2::syncWidgets() {
    const Surface& p = mViewport.Picture1;
    const QRect geometry(twipsToPixels(p.left), twipsToPixels(p.top), twipsToPixels(p.width),
                         twipsToPixels(p.height));
    if (Picture1->geometry() != geometry) Picture1->setGeometry(geometry);
    Picture1->update();

    // An arrow moves the picture 20 pixels, a click on the track most of the
    // frame: whole units of the bar's step.
    const auto syncBar = [this](QScrollBar* widget, const ScrollBar& bar, std::int32_t frame) {
        const QSignalBlocker blocker(widget);
        const std::int32_t step = mViewport.scrollStep(bar);
        widget->setRange(0, bar.max());
        widget->setValue(bar.value());
        widget->setEnabled(bar.enabled());
        widget->setSingleStep(std::max(1, (20 * kTwipsPerPixel + step - 1) / step));
        widget->setPageStep(std::max(1, frame * 9 / 10 / step));
    };
    syncBar(HScroll1, mViewport.HScroll1, mViewport.Picture2.scaleWidth());
    syncBar(VScroll1, mViewport.VScroll1, mViewport.Picture2.scaleHeight());
}

// --- Save -------------------------------------------------------------------------

void Form2::PushButton6_Click() {
    reports::Trap<Procedure::SaveButton> trap(mContext.interaction);
    shell::UserInteraction& ui = mContext.interaction;
    QString target;
    std::int16_t answer = 0;
    trap(Step::ClearSaveName, [&] { CommonDialog1.FileName = QString(); });
    trap(Step::SetSaveTitle, [&] { CommonDialog1.DialogTitle = QStringLiteral("Save File"); });
    trap(Step::SetSaveFilter,
         [&] { CommonDialog1.Filter = QStringLiteral("Excel Files (*.xls)|*.xls|"); });
    trap(Step::AskSaveName, [&] {
        // The dialog asks nothing about overwriting and adds no extension.
        CommonDialog1.FileName = ui.saveFileName(CommonDialog1.DialogTitle, CommonDialog1.Filter,
                                                 CommonDialog1.FileName);
    });
    trap(Step::TakeSaveName, [&] { target = CommonDialog1.FileName; });
    bool named = false;
    trap(Step::CheckNamed, [&] { named = !target.isEmpty(); });
    if (named) {
        bool exists = false;
        trap(Step::CheckTargetExists, [&] { exists = shell::FileExists(target); });
        if (exists) {
            trap(Step::AskOverwrite, [&] {
                answer = static_cast<std::int16_t>(
                    ui.messageBox(QStringLiteral("Are you sure you wish to overwrite ") + target +
                                      QStringLiteral(" ?"),
                                  shell::kYesNo));
            });
            bool yes = false;
            trap(Step::CheckOverwriteAnswer, [&] { yes = answer == shell::kResultYes; });
            if (yes)
                trap(Step::MakeTargetWritable, [&] {
                    // The old file is not deleted before the copy: the copy replaces
                    // it in one step once complete, so a failed copy (a full disk)
                    // leaves it as it was. A read-only one is made writable so that
                    // it can be replaced. Copying the temporary workbook onto itself
                    // leaves it as it is.
                    if (QFileInfo(target).canonicalFilePath() !=
                        QFileInfo(mExcelFile).canonicalFilePath())
                        QFile::setPermissions(target,
                                              QFile::permissions(target) | QFileDevice::WriteOwner);
                });
        } else {
            trap(Step::AnswerYesForNewFile, [&] { answer = shell::kResultYes; });
        }
    }
    bool copy = false;
    trap(Step::CheckCopyAnswer, [&] { copy = answer == shell::kResultYes; });
    if (copy) trap(Step::CopyWorkbook, [&] { CopyWholeFile(mExcelFile, target); });
    trap(Step::SayDone, [&] { ui.messageBox(QStringLiteral("Done."), shell::kOkOnly); });
}

// --- Copy Picture -------------------------------------------------------------------

void Form2::mnuCopyPicture_Click() {
    reports::Trap<Procedure::CopyPictureMenu> trap(mContext.interaction);
    // The picture as handed over, not the zoomed drawing: pasted elsewhere it
    // has the roster's own size and sharpness.
    trap(Step::CopyPicture, [&] {
        if (!mPicture.isNull()) QGuiApplication::clipboard()->setImage(mPicture);
    });
}

// --- Print and Save as PDF ---------------------------------------------------------

void Form2::mnuPrint_Click() {
    reports::Trap<Procedure::PrintMenu> trap(mContext.interaction);
    trap(Step::PrintWorkbook, [&] { printWorkbookFile(mExcelFile, mContext.printDialog, this); });
}

void Form2::mnuSaveAsPdf_Click() {
    reports::Trap<Procedure::SavePdfMenu> trap(mContext.interaction);
    trap(Step::SavePdf, [&] { savePdfAs(mExcelFile, mContext.interaction); });
}

void Form2::mnuSaveAsXlsx_Click() {
    reports::Trap<Procedure::SaveXlsxMenu> trap(mContext.interaction);
    trap(Step::SaveXlsx, [&] { saveXlsxAs(mExcelFile, mContext.interaction); });
}

void Form2::showPictureMenu(const QPoint& globalPosition) { PictureMenu->popup(globalPosition); }

// --- Back and close -------------------------------------------------------------

void Form2::PushButton8_Click() {
    reports::Trap<Procedure::BackButton> trap(mContext.interaction);
    trap(Step::RemoveWorkbookOnBack, [&] { shell::RemoveFile(mExcelFile, mContext.interaction); });
    trap(Step::ShowMainWindow, [&] {
        if (mShowMainWindow) mShowMainWindow();
    });
    trap(Step::HidePreview, [&] { hide(); });
}

void Form2::Form_QueryUnload() {
    reports::Trap<Procedure::Close> trap(mContext.interaction);
    trap(Step::RemoveWorkbookOnClose, [&] { shell::RemoveFile(mExcelFile, mContext.interaction); });
    trap(Step::ProcessEvents, [&] { mContext.interaction.processEvents(); });
    trap(Step::ProcessEventsAgain, [&] { mContext.interaction.processEvents(); });
}

void Form2::Form_Unload() {
    if (mEndProgram)
        mEndProgram();
    else
        QCoreApplication::exit(0);
}

void Form2::closeEvent(QCloseEvent* event) {
    // The close request is never cancelled, and it ends the program without
    // the main window's close steps.
    Form_QueryUnload();
    event->accept();
    Form_Unload();
}

// --- Activation, centring and the pointer -----------------------------------------

bool Form2::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) Form_Activate();
    return QWidget::event(event);
}

void Form2::showEvent(QShowEvent* event) {
    if (!mCentred) {
        mCentred = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
    // Activation may come late or, without a window manager, not at all: the
    // set-up of a hand-over runs when the window is shown.
    Form_Activate();
}

bool Form2::isButton(const QObject* object) const {
    return object && (object == PushButton1 || object == PushButton2 || object == PushButton6 ||
                      object == PushButton8);
}

void Form2::setMousePointer(int pointer) {
    mMousePointer = pointer;
    if (pointer == kPointerHourglass)
        setCursor(Qt::WaitCursor);
    else if (pointer == kPointerCustom && mCustomPointer)
        setCursor(*mCustomPointer);
    else
        unsetCursor();
}

bool Form2::wheelTurned(QWheelEvent& event, bool overScrollBar) {
    if (event.modifiers() & Qt::ControlModifier) {
        event.accept();
        const int notches = mWheelNotches.add(event.angleDelta().y());
        for (int i = 0; i < std::abs(notches); ++i) {
            if (notches > 0)
                PushButton1_Click();
            else
                PushButton2_Click();
        }
        return true;
    }
    if (overScrollBar) return false;
    event.accept();
    // A wheel turned with Shift held, or a sideways wheel, scrolls sideways.
    const QPoint delta = event.angleDelta();
    const bool sideways = (event.modifiers() & Qt::ShiftModifier) && delta.x() == 0;
    if (sideways) {
        scrollByNotches(HScroll1, mHorizontalNotches.add(delta.y()));
        return true;
    }
    if (delta.y() != 0) scrollByNotches(VScroll1, mVerticalNotches.add(delta.y()));
    if (delta.x() != 0) scrollByNotches(HScroll1, mHorizontalNotches.add(delta.x()));
    return true;
}

void Form2::scrollByNotches(QScrollBar* bar, int notches) {
    if (notches == 0 || !bar->isEnabled()) return;
    // Three arrow steps a notch, as the desktop scrolls text.
    const int target = bar->value() - notches * 3 * bar->singleStep();
    bar->setValue(std::clamp(target, bar->minimum(), bar->maximum()));
}

void Form2::wheelEvent(QWheelEvent* event) {
    if (!wheelTurned(*event, false)) QWidget::wheelEvent(event);
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel &&
        wheelTurned(*static_cast<QWheelEvent*>(event), watched == HScroll1 || watched == VScroll1))
        return true;
    if (type == QEvent::MouseMove || type == QEvent::Enter) {
        if (isButton(watched)) {
            if (mMousePointer != kPointerHourglass) setMousePointer(kPointerCustom);
        } else if (watched == Frame1 && type == QEvent::MouseMove) {
            // A move a button ignored reaches the frame too; only the frame's own counts.
            const auto* move = static_cast<QMouseEvent*>(event);
            if (!isButton(Frame1->childAt(move->position().toPoint())) &&
                mMousePointer != kPointerHourglass)
                setMousePointer(kPointerDefault);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form2::mouseMoveEvent(QMouseEvent* event) {
    // Form_MouseMove: the window background (a move a button ignored is
    // passed on to the window too; it is not the background's).
    if (!isButton(childAt(event->position().toPoint())) && mMousePointer != kPointerHourglass)
        setMousePointer(kPointerDefault);
    QWidget::mouseMoveEvent(event);
}

}  // namespace kelvaron::preview
