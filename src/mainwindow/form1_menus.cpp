// The main window's menu bar, its actions and Help's two texts.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>

#include "mainwindow/form1.h"
#include "shell/file_helpers.h"
#include "shell/user_interaction.h"

namespace kelvaron::mainwindow {

namespace {

// Each action is owned by the window, so Qt deletes it with the window. With Qt::WindowShortcut,
// the keys fire only while the window holding the action is active. An empty key list gives a menu
// entry with no key.
QAction* makeAction(QWidget* window, const char* name, const QString& text,
                    const QList<QKeySequence>& keys = {}) {
    auto* action = new QAction(text, window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

}  // namespace

// MenuBar, DataGrid1 and the six buttons must already exist when this runs: menus are added to
// MenuBar at once, and the buttons are captured by pointer for later clicks.
void Form1::buildMenus() {
    // A command's key or menu entry acts as a click of its button would: a
    // cell being edited is stored first. A box or a cell editor that uses the
    // key itself (Ctrl+Delete deletes a word, Ctrl+Insert copies) keeps it.
    const auto clicks = [this](QAction* action, QPushButton* button) {
        // Routing a key through button->click() runs the button's own clicked handler, so each
        // command has one code path. Storing the open cell first means the command sees the text
        // just typed, as it would after a real click took the focus from the editor.
        connect(action, &QAction::triggered, this, [this, button] {
            DataGrid1->commitPendingEdit();
            button->click();
        });
    };

    mnuImportPlayers = makeAction(this, "mnuImportPlayers", QStringLiteral("Import Players…"),
                                  {QKeySequence(Qt::CTRL | Qt::Key_I)});
    mnuExportPlayers = makeAction(this, "mnuExportPlayers", QStringLiteral("Export Players…"));
    mnuStartCreatingTemplate =
        makeAction(this, "mnuStartCreatingTemplate", QStringLiteral("Start Creating Template"),
                   {QKeySequence(Qt::CTRL | Qt::Key_G)});
    mnuQuit =
        makeAction(this, "mnuQuit", QStringLiteral("Quit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)});
    // Import and Export have no buttons, so they call their handlers directly; no open cell is
    // stored first on this path.
    connect(mnuImportPlayers, &QAction::triggered, this, [this] { mnuImportPlayers_Click(); });
    connect(mnuExportPlayers, &QAction::triggered, this, [this] { mnuExportPlayers_Click(); });
    // Ctrl+G and the menu entry both end in PushButton22's click, the same route as pressing Start
    // Creating Template.
    clicks(mnuStartCreatingTemplate, PushButton22);
    // Quit is a close of the window: the roster is saved and the program ends.
    connect(mnuQuit, &QAction::triggered, this, [this] { close(); });

    mnuUndo = makeAction(this, "mnuUndo", QStringLiteral("Undo"), {QKeySequence::Undo});
    mnuRedo = makeAction(
        this, "mnuRedo", QStringLiteral("Redo"),
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // While recording_ is true, the box text changes made by undo() or redo() count as a command's
    // changes rather than typing, so replaying a step does not push a new one.
    // QScopedValueRollback restores the earlier value even if the step throws.
    const auto step = [this](bool back) {
        // A cell being edited is stored first, so Undo takes back that edit.
        DataGrid1->commitPendingEdit();
        QScopedValueRollback guard(recording_, true);
        if (back)
            undoStack_.undo();
        else
            undoStack_.redo();
    };
    connect(mnuUndo, &QAction::triggered, this, [step] { step(true); });
    connect(mnuRedo, &QAction::triggered, this, [step] { step(false); });
    // The labels follow the stack. After a step pushed as "Delete Selected Row", the menu reads
    // "Undo Delete Selected Row" and is enabled; with nothing left to undo, it reads plain "Undo"
    // and is greyed out.
    const auto showSteps = [this] {
        mnuUndo->setEnabled(undoStack_.canUndo());
        mnuRedo->setEnabled(undoStack_.canRedo());
        mnuUndo->setText(undoStack_.canUndo() ? QStringLiteral("Undo %1").arg(undoStack_.undoText())
                                              : QStringLiteral("Undo"));
        mnuRedo->setText(undoStack_.canRedo() ? QStringLiteral("Redo %1").arg(undoStack_.redoText())
                                              : QStringLiteral("Redo"));
    };
    connect(&undoStack_, &QUndoStack::indexChanged, this, showSteps);
    // indexChanged only fires on a later push, undo or redo, so this call sets the starting state:
    // both entries disabled on an empty stack.
    showSteps();
    // The steps of a long roster are small (only what changed is kept); a
    // limit still bounds what the history holds.
    undoStack_.setUndoLimit(200);

    mnuInsertRow = makeAction(this, "mnuInsertRow", QStringLiteral("Insert Below Selected Row"),
                              {QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    mnuDeleteRow = makeAction(this, "mnuDeleteRow", QStringLiteral("Delete Selected Row"),
                              {QKeySequence(Qt::CTRL | Qt::Key_Delete)});
    mnuDeleteAll = makeAction(this, "mnuDeleteAll", QStringLiteral("Delete All"));
    mnuLoadSample = makeAction(this, "mnuLoadSample", QStringLiteral("Load Sample/Example Data"));
    // The row commands go through their buttons, so key, menu and grid menu behave exactly as a
    // click does.
    clicks(mnuInsertRow, PushButton2);
    clicks(mnuDeleteRow, PushButton1);
    clicks(mnuDeleteAll, PushButton3);
    clicks(mnuLoadSample, PushButton7);

    mnuHelp = makeAction(this, "mnuHelp", QStringLiteral("Help"), {QKeySequence(Qt::Key_F1)});
    mnuKeyboardShortcuts =
        makeAction(this, "mnuKeyboardShortcuts", QStringLiteral("Keyboard Shortcuts"));
    mnuAbout = makeAction(this, "mnuAbout", QStringLiteral("About Kelvaron"));
    clicks(mnuHelp, PushButton6);
    connect(mnuKeyboardShortcuts, &QAction::triggered, this,
            [this] { mnuKeyboardShortcuts_Click(); });
    connect(mnuAbout, &QAction::triggered, this, [this] { mnuAbout_Click(); });

    // The & before a letter makes it the Alt mnemonic: Alt+F opens File, Alt+E Edit, Alt+H Help.
    QMenu* file = MenuBar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addActions({mnuImportPlayers, mnuExportPlayers});
    file->addSeparator();
    file->addAction(mnuStartCreatingTemplate);
    file->addSeparator();
    file->addAction(mnuQuit);
    QMenu* edit = MenuBar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->addActions({mnuUndo, mnuRedo});
    edit->addSeparator();
    edit->addActions({mnuInsertRow, mnuDeleteRow, mnuDeleteAll});
    edit->addSeparator();
    edit->addAction(mnuLoadSample);
    QMenu* help = MenuBar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelpMenu"));
    help->addActions({mnuHelp, mnuKeyboardShortcuts});
    help->addSeparator();
    help->addAction(mnuAbout);

    // The keys work wherever the menu bar is shown, the desktop's own
    // (global) menu bar included: the window holds the actions too.
    addActions({mnuImportPlayers, mnuExportPlayers, mnuStartCreatingTemplate, mnuQuit, mnuUndo,
                mnuRedo, mnuInsertRow, mnuDeleteRow, mnuDeleteAll, mnuLoadSample, mnuHelp,
                mnuKeyboardShortcuts, mnuAbout});

    // The grid's own menu: the row commands and the players in and out.
    DataGrid1->addActions({mnuUndo, mnuRedo});
    // With ActionsContextMenu, the grid's menu lists its actions in the order they were added, and
    // a separator action draws a divider. The result is: Undo, Redo | Insert, Delete Selected,
    // Delete All | Import, Export.
    auto* separator = new QAction(DataGrid1);
    separator->setSeparator(true);
    DataGrid1->addActions({separator, mnuInsertRow, mnuDeleteRow, mnuDeleteAll});
    auto* separator2 = new QAction(DataGrid1);
    separator2->setSeparator(true);
    DataGrid1->addActions({separator2, mnuImportPlayers, mnuExportPlayers});
    DataGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// The text is fixed and reads nothing from the actions. If a key set in buildMenus changes, this
// list must be edited to match. A tab separates each key from its description.
QString Form1::keyboardShortcutsText() {
    return QStringLiteral(
        "Main window\n"
        "  Ctrl+G\tStart Creating Template\n"
        "  Ctrl+I\tImport Players…\n"
        "  Ctrl+Z\tUndo\n"
        "  Ctrl+Shift+Z, Ctrl+Y\tRedo\n"
        "  Ctrl+Insert\tInsert Below Selected Row\n"
        "  Ctrl+Delete\tDelete Selected Row\n"
        "  Enter\tstore the cell and go to the next row\n"
        "  Tab\tstore the cell and go to the next cell\n"
        "  F1\tHelp\n"
        "  Ctrl+Q\tQuit\n"
        "\n"
        "Preview\n"
        "  Ctrl+S\tSave Results To Excel File…\n"
        "  Ctrl+Shift+S\tSave as PDF…\n"
        "  Ctrl+P\tPrint…\n"
        "  Ctrl+C\tCopy Picture\n"
        "  Ctrl+Plus, Ctrl+Minus\tZoom In, Zoom Out\n"
        "  Ctrl+mouse wheel\tzoom\n"
        "  Mouse wheel, Shift+mouse wheel\tscroll up and down, left and right\n"
        "  Esc\t< Back");
}

// %1 takes the product name and %2 the build's version. KELVARON_VERSION must expand to a string
// literal, because QStringLiteral accepts only a literal.
QString Form1::aboutText() {
    return QStringLiteral(
               "%1 %2\n"
               "Fills a team's roster workbook and shows it, ready to print or save.\n\n"
               "Copyright 2021-2026 Team Marrowfen. All rights reserved.\n"
               "Licence: proprietary. This program may be used and copied only as "
               "Team Marrowfen permits.")
        .arg(QString::fromLatin1(shell::kProductName), QStringLiteral(KELVARON_VERSION));
}

// The message goes through the context's interaction as an OK-only box; the answer is not used.
void Form1::mnuKeyboardShortcuts_Click() {
    context_.interaction.messageBox(keyboardShortcutsText(), shell::kOkOnly,
                                    QStringLiteral("Keyboard Shortcuts"));
}

// The box is shown the same way as the shortcuts list, titled with the About entry's own text.
void Form1::mnuAbout_Click() {
    context_.interaction.messageBox(aboutText(), shell::kOkOnly, QStringLiteral("About Kelvaron"));
}

}  // namespace kelvaron::mainwindow
