#pragma once
// Form2, the preview window: shows the rendered roster with zoom, scroll bars
// and mouse panning, saves the generated workbook under a name of the user's
// choice, and leads back to the main window.
//
// Hand-over from the generation, in this order:
//
//     Form2& preview = ...;               // created once, lives for the run
//     preview.setPicture(image);          // a null image (rendering failed)
//                                         // = no picture
//     preview.mExcelFile = workbookName;  // or setExcelFile(workbookName)
//     preview.showPreview();              // not modal; the viewport is set up
//                                         // when the window is activated
//
// Every hand-over, not only the first, brings the viewport up to date: the
// new picture becomes the original that zooming scales, the zoom goes back to
// 1.0 and the scroll bars are set up afresh for its size. Without a picture
// the window opens empty; zoom and panning then do nothing and saving still
// copies the workbook.
//
// Copy Picture (Ctrl+C anywhere in the window, or the menu of a right click
// on the picture) puts the handed-over picture, at its own size whatever the
// zoom, on the system clipboard. A generation never touches the clipboard:
// this is the only way the picture gets there. Without a picture the command
// is disabled.
//
// The menu bar above the client area: File (Save Results To Excel File…
// Ctrl+S, Save as Excel Workbook (.xlsx)…, Save as PDF… Ctrl+Shift+S,
// Print… Ctrl+P, Copy Picture Ctrl+C,
// < Back Esc) and View (Zoom In Ctrl+Plus or Ctrl+=, Zoom Out Ctrl+Minus);
// the same actions serve the keys and the picture's menu. The client area
// keeps its designed size: the window is taller by the menu bar. The mouse
// wheel scrolls the picture (with Shift held: sideways); with Ctrl held it
// zooms anywhere in the window, a notch a step, with the buttons' steps and
// limits. A scroll-bar arrow moves the picture by a visible step (20 pixels)
// and a click on the track by most of the frame. Each button's tooltip says
// what it does and names its key.
//
// Print… (Ctrl+P) prints the workbook's sheet on the printer chosen in the
// system print dialog, and Save as PDF… (Ctrl+Shift+S) writes it to a PDF
// file chosen in the save dialog (proposing "<team name>.pdf"), both laid
// out by the workbook's own page setup (preview/print_commands.h). Save as
// Excel Workbook (.xlsx)… saves the workbook in the current format
// (preview/xlsx_save.h). They sit in the picture's menu beside Copy
// Picture; a failure is reported with why.
//
// Leaving: "< Back" deletes mExcelFile, calls showMainWindow and hides the
// preview (it stays, with its state, for the next hand-over). Closing the
// window deletes mExcelFile, lets pending events run twice and calls
// endProgram, which by default ends the event loop at once
// (QCoreApplication::exit(0)) so that no close step of the main window runs.

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "preview/viewport.h"
#include "preview/wheel_notches.h"
#include "shell/context.h"

class QAction;
class QGroupBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QFrame;

namespace kelvaron::preview {

class Form2;

// Picture1: draws what the viewport says it shows and passes the mouse on to
// the panning handlers. A right click that did not drag opens the picture's
// menu; a right-button drag pans like any other.
class PictureSurface : public QWidget {
  public:
    PictureSurface(Form2& form, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    Form2& form_;
    std::optional<QPointF> rightPress_;  // where the right button went down, until it is released
    int scaledCount_ = -1;               // the viewport's drawCount that scaled_ shows
    QPixmap scaled_;                     // the last drawing, scaled once per zoom step
};

// The save dialog's properties (the dialog itself is the user-interaction seam).
struct SaveDialog {
    QString FileName;
    QString DialogTitle;
    QString Filter;
};

class Form2 : public QWidget {
  public:
    // showMainWindow: shows the main window again ("< Back").
    // endProgram: ends the program after a close request; empty means
    // QCoreApplication::exit(0).
    // programFolder: where the hand pointer file is looked for; empty means
    // the program's own folder.
    // context: the interaction that asks and reports, and the print dialog.
    explicit Form2(const shell::Context& context, std::function<void()> showMainWindow = {},
                   std::function<void()> endProgram = {}, const QString& programFolder = {});
    ~Form2() override;

    // --- Hand-over ----------------------------------------------------------
    // Picture1's new picture; a null image means there is none.
    // `grownTable`: the roster has more players than the template's rows
    // (see Viewport::grown).
    void setPicture(const QImage& picture, bool grownTable = false);
    // The picture of the last hand-over at its own size; null when there is none.
    const QImage& picture() const { return mPicture; }
    void setExcelFile(const QString& fileName) { mExcelFile = fileName; }
    // Shows the window, not modal, and brings it to the front.
    void showPreview();

    // Full name of the generated temporary workbook.
    QString mExcelFile;

    // --- Commands and handlers ------------------------------------------------
    void Form_Activate();
    void PushButton1_Click();     // Zoom In
    void PushButton2_Click();     // Zoom Out
    void PushButton6_Click();     // Save Results To Excel File
    void PushButton8_Click();     // < Back
    void mnuCopyPicture_Click();  // Copy Picture: the picture onto the clipboard
    void mnuPrint_Click();        // Print…: the workbook's sheet on a printer
    void mnuSaveAsPdf_Click();    // Save as PDF…: the workbook's sheet to a PDF file
    void mnuSaveAsXlsx_Click();   // Save as Excel Workbook (.xlsx)…: the workbook as .xlsx
    void Form_QueryUnload();      // any close request
    void Form_Unload();           // ends the program

    // Window pointer: 0 default, 11 busy, 99 the hand from HAND-M.CUR.
    int mousePointer() const { return mMousePointer; }
    void setMousePointer(int pointer);
    // The custom pointer: the picture of HAND-M.CUR, the toolkit's pointing
    // hand when that file is no picture, none when there is no such file.
    const std::optional<QCursor>& customPointer() const { return mCustomPointer; }

    Viewport& viewport() { return mViewport; }
    const Viewport& viewport() const { return mViewport; }

    // Controls, designer names.
    QFrame* Picture2 = nullptr;          // viewport frame: clips Picture1, white
    QWidget* Picture2Inner = nullptr;    // Picture2's inner area, the parent of Picture1
    PictureSurface* Picture1 = nullptr;  // display surface, moved to scroll
    QScrollBar* VScroll1 = nullptr;      // vertical position
    QScrollBar* HScroll1 = nullptr;      // horizontal position
    QGroupBox* Frame1 = nullptr;         // "Zoom:" frame around the zoom buttons
    QPushButton* PushButton1 = nullptr;  // "Zoom In"
    QPushButton* PushButton2 = nullptr;  // "Zoom Out"
    QPushButton* PushButton8 = nullptr;  // "< Back"
    QPushButton* PushButton6 = nullptr;  // "Save Results To Excel File"
    SaveDialog CommonDialog1;            // the save dialog's properties
    QAction* mnuCopyPicture = nullptr;   // "Copy Picture", Ctrl+C; disabled without a picture
    QAction* mnuPrint = nullptr;         // "Print…", Ctrl+P
    QAction* mnuSaveAsPdf = nullptr;     // "Save as PDF…", Ctrl+Shift+S
    QAction* mnuSaveAsXlsx = nullptr;    // "Save as Excel Workbook (.xlsx)…"
    QMenu* PictureMenu = nullptr;        // Picture1's right-click menu
    QMenuBar* MenuBar = nullptr;         // File, View
    QMenu* FileMenu = nullptr;           // the menu bar's File menu
    QMenu* ViewMenu = nullptr;           // the menu bar's View menu
    QWidget* ClientArea = nullptr;       // the designed client area below the menu bar
    QAction* mnuSaveResults = nullptr;   // "Save Results To Excel File…", Ctrl+S
    QAction* mnuBack = nullptr;          // "< Back", Esc
    QAction* mnuZoomIn = nullptr;        // "Zoom In", Ctrl+Plus, Ctrl+=
    QAction* mnuZoomOut = nullptr;       // "Zoom Out", Ctrl+Minus

    // Moves and sizes the widgets as the viewport says.
    void syncWidgets();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    friend class PictureSurface;

    void Form_Load(const QString& programFolder);
    void buildControls();
    // Opens Picture1's menu at `globalPosition` (screen pixels).
    void showPictureMenu(const QPoint& globalPosition);
    void scrollBarMoved(ScrollBar& bar, int value);
    // The wheel turned over the window: with Ctrl held a zoom step a notch,
    // otherwise the picture scrolls (Shift: sideways). False when the event
    // is not the window's (a wheel over a scroll bar scrolls that bar).
    bool wheelTurned(QWheelEvent& event, bool overScrollBar);
    // Moves a bar by `notches` wheel notches (away from the user: up or left).
    void scrollByNotches(QScrollBar* bar, int notches);
    bool isButton(const QObject* object) const;
    // The press point of a mouse event on Picture1, in Picture1's own twips.
    QPointF picture1Point(const QPointF& pixelPosition) const;

    shell::Context mContext;
    Viewport mViewport;
    std::function<void()> mShowMainWindow;
    std::function<void()> mEndProgram;
    int mMousePointer = 0;
    std::optional<QCursor> mCustomPointer;
    QImage mPicture;
    bool mCentred = false;
    WheelNotches mWheelNotches;
    WheelNotches mVerticalNotches;
    WheelNotches mHorizontalNotches;
};

}  // namespace kelvaron::preview
