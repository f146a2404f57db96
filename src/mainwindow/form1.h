#pragma once
// The main window: the six roster boxes, the player grid and the six command
// buttons. Its load procedure is the program's start-up and its close
// procedure saves the roster (both run under the error trap); in between,
// every change is written a moment later (roster::Autosave) and before each
// generation.
//
// The menu bar above the client area holds every command: File (Import
// Players… Ctrl+I, Export Players…, Start Creating Template Ctrl+G, Quit
// Ctrl+Q), Edit (Undo Ctrl+Z, Redo Ctrl+Shift+Z and Ctrl+Y, Insert Below
// Selected Row Ctrl+Insert, Delete Selected Row Ctrl+Delete, Delete All, Load
// Sample/Example Data) and Help (Help F1, Keyboard Shortcuts, About Kelvaron).
// The same actions serve the keys and the grid's menu; each button's tooltip
// says what it does and names its key. The client area keeps its designed
// size: the window is taller by the menu bar.
//
// Every change of the roster can be taken back (roster_history.h).

#include <QCursor>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "mainwindow/player_grid_model.h"
#include "mainwindow/roster_window.h"
#include "roster/autosave.h"
#include "shell/context.h"
#include "shell/widget_units.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenuBar;
class QMimeData;
class QPushButton;

namespace kelvaron::mainwindow {

// Twips (15 to a pixel) to whole pixels, halves to the even neighbour.
using shell::twipsToPixels;

// A roster box: its whole text is selected whenever it takes the focus, by
// the Tab key or by a click (the click's release would otherwise leave only
// a caret).
class RosterTextBox : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;
    // The focus handler; runs after the box took the focus and again after
    // the release of the click that gave it.
    std::function<void()> gotFocus;

  protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool selectOnRelease_ = false;
};

// The player grid: a table view under a caption bar. The caption bar sits
// on the grid's parent, above the headings; the two share the grid's
// designed rectangle.
class PlayerGrid : public QTableView {
  public:
    explicit PlayerGrid(QWidget* parent);
    QLabel* captionBar() const { return caption_; }
    // Places the caption bar at the top of `rect` and the table below it.
    void placeWithCaption(const QRect& rect);
    // Stores the text of a cell being edited, as Enter would.
    void commitPendingEdit();
    // Enter: to the next row, in the column where typing on this row began
    // (Tab moves along the row), so a list is typed row after row.
    void moveToNextRow();

    // A cell being edited: where, and the text its editor holds now.
    struct PendingEdit {
        int row = 0;
        int column = 0;
        QString text;
    };
    std::optional<PendingEdit> pendingEdit() const;
    // Called when the text of a cell's editor changes and when the editor
    // closes (stored or not).
    std::function<void()> pendingEditChanged;

  protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

  private:
    class Delegate;
    QLabel* caption_;
    Delegate* delegate_;
    int entryColumn_ = 0;  // where typing on the current row began
};

class Form1 : public QWidget, public RosterWindow {
    Q_OBJECT

  public:
    // The window keeps the roster in the context's settings store and asks
    // and reports through its interaction.
    explicit Form1(const shell::Context& context, QWidget* parent = nullptr);
    ~Form1() override;

    // Start-up. Returns false when the spreadsheet engine cannot be started:
    // the program then ends at once, without showing the window and without
    // saving.
    bool Form_Load();
    // The close procedure: saves the roster.
    void Form_QueryUnload();
    // Shows the window centred on its screen.
    void showCentred();

    // Hooks set from outside.
    // Starts and releases a spreadsheet engine instance for the start-up
    // check; throws when it cannot. Default: does nothing.
    void setEngineStarter(std::function<void()> start) { engineStarter_ = std::move(start); }
    // The generation and hand-over to the preview, the Generate step of
    // Start Creating Template. Default: does nothing.
    void setGenerate(std::function<void()> generate) { generate_ = std::move(generate); }
    // Ends the program after the close procedure. Default: does nothing.
    void setEndProgram(std::function<void()> end) { endProgram_ = std::move(end); }
    // The folder searched for the hand pointer file; default the application folder.
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    // The autosave's quiet moment and limit (see roster::Autosave), set before Form_Load.
    void setAutosaveDelays(roster::Autosave::Millis quietMs, roster::Autosave::Millis limitMs) {
        autosaveQuietMs_ = quietMs;
        autosaveLimitMs_ = limitMs;
    }
    // The autosave, from the end of Form_Load; null before.
    const roster::Autosave* autosave() const { return autosave_.get(); }
    // Writes the roster as it stands now, a cell being edited included, unless
    // the store holds it already.
    void autosaveNow();

    // RosterWindow.
    PlayerGridModel& playerModel() override { return *model_; }
    int currentRow() const override;
    void setCurrentRow(int row) override;
    QString boxText(RosterBox box) const override;
    void setBoxText(RosterBox box, const QString& text) override;
    void setColumnWidth(int column, int twips) override;
    void freezeRedraw() override;
    void resumeRedraw() override;
    int mousePointer() const override { return mousePointer_; }
    void setMousePointer(int pointer) override;

    // The roster as shown: the six boxes and the player rows.
    roster::Roster roster() { return rosterOf(*this); }

    // The custom pointer picture, when the hand pointer file was loaded.
    const std::optional<QCursor>& customPointer() const { return customPointer_; }

    // Command handlers.
    void PushButton1_Click();       // Delete Selected Row
    void PushButton2_Click();       // Insert Below Selected Row
    void PushButton3_Click();       // Delete All
    void PushButton6_Click();       // Help
    void PushButton7_Click();       // Load Sample/Example Data
    void PushButton22_Click();      // Start Creating Template
    void mnuImportPlayers_Click();  // Import Players… (Ctrl+I, the grid's menu)
    void mnuExportPlayers_Click();  // Export Players… (the grid's menu)
    // A file dropped on the window: imported as Import Players… would.
    void Form_OLEDragDrop(const QString& path);
    // The one local file a drag carries, or "" when it carries anything else.
    static QString droppedFile(const QMimeData* data);
    // Focus handler of the roster boxes: selects the whole text.
    void Text1_GotFocus(int index);
    // Pointer rule for the mouse moving over `widget` (any control of the window).
    void pointerMovedOver(QWidget* widget);

    // Controls, with their designer names.
    std::map<int, QLineEdit*> Text1;   // roster boxes 0, 1, 2 (general) and 13, 14, 15 (coach)
    std::map<int, QLabel*> Label4;     // captions of the roster boxes, same indexes as Text1
    std::map<int, QGroupBox*> Frame1;  // frames "General" (0) and "Coach" (1)
    QGroupBox* Frame2;                 // frame "Players" around the grid and the row buttons
    PlayerGrid* DataGrid1;             // player grid over the player rows
    QPushButton* PushButton22;         // "Start Creating Template"
    QPushButton* PushButton6;          // "Help"
    QPushButton* PushButton7;          // "Load Sample/Example Data"
    QPushButton* PushButton2;          // "Insert Below Selected Row"
    QPushButton* PushButton3;          // "Delete All"
    QPushButton* PushButton1;          // "Delete Selected Row"
    QAction* mnuImportPlayers;  // "Import Players…", Ctrl+I; on the window and the grid's menu
    QAction* mnuExportPlayers;  // "Export Players…", on the grid's menu
    QMenuBar* MenuBar;          // File, Edit, Help
    QWidget* ClientArea;        // the designed client area below the menu bar
    QAction* mnuStartCreatingTemplate;
    QAction* mnuQuit;
    QAction* mnuUndo;
    QAction* mnuRedo;
    QAction* mnuInsertRow;
    QAction* mnuDeleteRow;
    QAction* mnuDeleteAll;
    QAction* mnuLoadSample;
    QAction* mnuHelp;
    QAction* mnuKeyboardShortcuts;
    QAction* mnuAbout;

    // Help's Keyboard Shortcuts and About Kelvaron.
    void mnuKeyboardShortcuts_Click();
    void mnuAbout_Click();
    static QString keyboardShortcutsText();
    static QString aboutText();
    // The end asked for from outside (a signal such as SIGTERM): the roster is
    // saved as a close saves it and the program ends.
    void endBySignal();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void buildControls();
    // The menu bar and its actions (form1_menus.cpp).
    void buildMenus();
    // Runs a command that may change the roster and records what it changed
    // as one step to undo, named `text`.
    void recorded(const QString& text, const std::function<void()>& command);
    // A box's text changed: typing is recorded, a change by a command is not.
    void boxTextChanged(int index, const QString& text);
    void applyPointer();
    void showEditRefused(const QString& message);
    bool isButton(const QWidget* widget) const;
    // Takes a drag of one file wherever it is over the window; true when
    // the event was a file drag and is handled.
    bool takeFileDrag(QEvent* event);
    // The roster changed: the autosave is told, and its timer started when idle.
    void rosterChanged();
    void autosaveTimeout();
    // The roster with the text of a cell being edited in its place.
    roster::Roster rosterWithPendingEdit();

    shell::Context context_;
    PlayerGridModel* model_;
    std::function<void()> engineStarter_;
    std::function<void()> generate_;
    std::function<void()> endProgram_;
    QString programFolder_;
    std::optional<QCursor> customPointer_;
    int mousePointer_ = kPointerDefault;
    bool waitCursorPushed_ = false;
    bool unloaded_ = false;
    std::unique_ptr<roster::Autosave> autosave_;
    roster::Autosave::Millis autosaveQuietMs_ = roster::Autosave::kQuietMs;
    roster::Autosave::Millis autosaveLimitMs_ = roster::Autosave::kLimitMs;
    QTimer autosaveTimer_;
    QElapsedTimer autosaveClock_;
    QUndoStack undoStack_;
    bool recording_ = false;           // a command runs: its changes are one step
    std::map<int, QString> boxTexts_;  // each box's text as last seen
    int boxFocusSessions_ = 0;         // counts the times a box took the focus
};

}  // namespace kelvaron::mainwindow
