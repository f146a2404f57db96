#include "mainwindow/form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "mainwindow/example_command.h"
#include "mainwindow/export_command.h"
#include "mainwindow/form1_reports.h"
#include "mainwindow/import_command.h"
#include "mainwindow/roster_history.h"
#include "mainwindow/row_commands.h"
#include "roster/roster_persistence.h"
#include "shell/cursor_file.h"
#include "shell/engine_check.h"
#include "shell/error_trap.h"
#include "shell/file_helpers.h"
#include "shell/skin.h"
#include "shell/user_interaction.h"
#include "shell/widget_units.h"
#include "shell/window_frame.h"
#include "workbook/session_helpers.h"

namespace kelvaron::mainwindow {

namespace Procedure = reports::Procedure;
namespace Step = reports::Step;
using shell::arialBold;
using shell::twipsRect;

namespace {

void paintWhite(QWidget* widget, QPalette::ColorRole role = QPalette::Window) {
    QPalette palette = widget->palette();
    palette.setColor(role, Qt::white);
    if (role != QPalette::Window) palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

const QString kHelpText = QStringLiteral(
    "Questions? Please contact Team Marrowfen at https://www.marrowfen.example/contact/");
// The designer's indexes of the roster boxes in the control arrays Text1 and
// Label4, in the order of the roster's boxes.
constexpr int kTextIndexes[] = {0, 1, 2, 13, 14, 15};

int textIndex(RosterBox box) { return kTextIndexes[static_cast<int>(box)]; }

const QString kGridCaption =
    QStringLiteral("To enter Player info select row and type. Then press Enter to finish changes.");

// Keys a line editor acts on itself that a window's shortcut could also
// claim: while a box or a cell editor has the focus, they stay with it
// (Ctrl+Delete deletes a word there, Ctrl+Insert copies).
bool lineEditorUsesKey(const QKeyEvent& key) {
    static constexpr QKeySequence::StandardKey kEditing[] = {
        QKeySequence::Copy,
        QKeySequence::Cut,
        QKeySequence::Paste,
        QKeySequence::SelectAll,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfLine,
    };
    for (QKeySequence::StandardKey standard : kEditing)
        if (key.matches(standard)) return true;
    return false;
}

// Undo and Redo are the window's, in a box or a cell editor too: one history
// holds the typing and the commands, so a line editor's own history (which a
// command's change of its text would clear) never answers them.
bool windowUndoKey(const QKeyEvent& key) {
    const QKeyCombination combination = key.keyCombination();
    return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
           combination == QKeyCombination(Qt::CTRL | Qt::Key_Y) ||
           combination == QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

// How a line editor answers a window's question whether it takes a key.
// True when the answer is given here.
bool answerShortcutOverride(QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (windowUndoKey(key)) {
        event->ignore();  // the window's Undo or Redo acts
        return true;
    }
    if (lineEditorUsesKey(key)) {
        event->accept();  // the key comes to the editor, not to a shortcut
        return true;
    }
    return false;
}

}  // namespace

// --- RosterTextBox ---

bool RosterTextBox::event(QEvent* event) {
    if (answerShortcutOverride(event)) return true;
    return QLineEdit::event(event);
}

void RosterTextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // The press of the click that gives the focus moves the caret after
    // this; its release selects the text again.
    selectOnRelease_ = event->reason() == Qt::MouseFocusReason;
    if (gotFocus) gotFocus();
}

void RosterTextBox::focusOutEvent(QFocusEvent* event) {
    selectOnRelease_ = false;
    QLineEdit::focusOutEvent(event);
}

void RosterTextBox::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (!selectOnRelease_) return;
    selectOnRelease_ = false;
    // A drag that selected part of the text keeps that part.
    if (!hasSelectedText() && gotFocus) gotFocus();
}

// --- PlayerGrid ---

// Keeps track of the open cell editor, so an edit in progress can be stored.
class PlayerGrid::Delegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        openEditor = editor;
        openIndex = index;
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            connect(line, &QLineEdit::textEdited, this, [this] { editChanged(); });
        return editor;
    }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (answerShortcutOverride(event)) return true;
        return QStyledItemDelegate::eventFilter(object, event);
    }
    void editChanged() const {
        if (auto* grid = static_cast<PlayerGrid*>(parent()); grid && grid->pendingEditChanged)
            grid->pendingEditChanged();
    }
    mutable QPointer<QWidget> openEditor;
    mutable QPersistentModelIndex openIndex;
};

PlayerGrid::PlayerGrid(QWidget* parent)
    : QTableView(parent),
      caption_(new QLabel(kGridCaption, parent)),
      delegate_(new Delegate(this)) {
    setItemDelegate(delegate_);
    caption_->setObjectName(QStringLiteral("DataGrid1Caption"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setWordWrap(true);
    caption_->setAutoFillBackground(true);
    caption_->setBackgroundRole(QPalette::Button);
    caption_->setForegroundRole(QPalette::ButtonText);
    caption_->setFrameShape(QFrame::StyledPanel);
    // Whether the edit was stored or dropped, the cell no longer holds what its editor did.
    connect(delegate_, &QAbstractItemDelegate::closeEditor, this,
            [this] { delegate_->editChanged(); });
}

void PlayerGrid::placeWithCaption(const QRect& rect) {
    const int band = caption_->heightForWidth(rect.width());
    caption_->setGeometry(rect.x(), rect.y(), rect.width(), band);
    setGeometry(rect.x(), rect.y() + band, rect.width(), rect.height() - band);
}

std::optional<PlayerGrid::PendingEdit> PlayerGrid::pendingEdit() const {
    const auto* line = qobject_cast<const QLineEdit*>(delegate_->openEditor.data());
    const QPersistentModelIndex& index = delegate_->openIndex;
    if (!line || !index.isValid() || state() != QAbstractItemView::EditingState) return {};
    return PendingEdit{index.row(), index.column(), line->text()};
}

void PlayerGrid::commitPendingEdit() {
    QWidget* editor = delegate_->openEditor;
    if (!editor || state() != QAbstractItemView::EditingState) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void PlayerGrid::moveToNextRow() {
    const QModelIndex current = currentIndex();
    if (!model() || !current.isValid() || current.row() + 1 >= model()->rowCount()) return;
    const int column = std::clamp(entryColumn_, 0, model()->columnCount() - 1);
    selectionModel()->setCurrentIndex(
        model()->index(current.row() + 1, column),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void PlayerGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    // Enter in a cell editor stores the cell (the delegate's hint for it) and
    // goes on to the next row.
    if (hint == QAbstractItemDelegate::SubmitModelCache) moveToNextRow();
}

void PlayerGrid::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        state() != QAbstractItemView::EditingState &&
        !(event->modifiers() & ~(Qt::KeypadModifier))) {
        moveToNextRow();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void PlayerGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid() && current.row() != previous.row()) entryColumn_ = current.column();
}

// --- Form1 ---

Form1::Form1(const shell::Context& context, QWidget* parent)
    : QWidget(parent),
      context_(context),
      model_(new PlayerGridModel(this)),
      programFolder_(shell::applicationFolder()) {
    buildControls();
}

Form1::~Form1() {
    if (waitCursorPushed_) QGuiApplication::restoreOverrideCursor();
    // The model goes before the grid, with nothing of this window listening.
    QObject::disconnect(model_, nullptr, this, nullptr);
    DataGrid1->setModel(nullptr);
    delete model_;
}

void Form1::buildControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(arialBold(9));
    paintWhite(this);
    // The designed client area, 8040 x 7680 twips, sits below the menu bar;
    // the window takes the height of both and cannot be resized.
    const shell::WindowFrame designed =
        shell::addMenuBarAndClientArea(*this, QSize(twipsToPixels(8040), twipsToPixels(7680)));
    ClientArea = designed.clientArea;
    MenuBar = designed.menuBar;

    auto button = [&](const char* name, const QString& caption, QWidget* parent, QRect rect) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(arialBold(11.25));
        b->setGeometry(rect);
        return b;
    };
    auto frame = [&](const QString& name, const QString& caption, QRect rect) {
        auto* f = new QGroupBox(caption, ClientArea);
        f->setObjectName(name);
        f->setGeometry(rect);
        paintWhite(f);
        return f;
    };
    auto box = [&](RosterBox rosterBox, QWidget* parent, int labelTop, int labelWidth, int boxTop) {
        const int index = textIndex(rosterBox);
        auto* label = new QLabel(QString::fromUtf8(roster::boxInfo(rosterBox).caption), parent);
        label->setObjectName(QStringLiteral("Label4_%1").arg(index));
        label->setGeometry(twipsRect(240, labelTop, labelWidth, 225));
        // Where this system's font runs wider than the design's, the caption
        // grows to the right rather than losing its colon.
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
        paintWhite(label);
        Label4[index] = label;
        auto* text = new RosterTextBox(parent);
        text->setMaxLength(std::numeric_limits<int>::max());  // free text without a length limit
        text->setObjectName(QStringLiteral("Text1_%1").arg(index));
        text->setGeometry(twipsRect(1800, boxTop, 5775, 330));
        paintWhite(text, QPalette::Base);
        text->gotFocus = [this, index] {
            ++boxFocusSessions_;  // typing after this is a step of its own
            Text1_GotFocus(index);
        };
        Text1[index] = text;
    };

    PushButton22 = button("PushButton22", QStringLiteral("Start Creating Template"), ClientArea,
                          twipsRect(120, 120, 7800, 400));
    PushButton6 =
        button("PushButton6", QStringLiteral("Help"), ClientArea, twipsRect(120, 630, 3840, 405));
    PushButton7 = button("PushButton7", QStringLiteral("Load Sample/Example Data"), ClientArea,
                         twipsRect(4080, 630, 3840, 405));

    Frame1[0] = frame(QStringLiteral("Frame1_0"), QStringLiteral("General"),
                      twipsRect(120, 1080, 7800, 1710));
    box(RosterBox::Team, Frame1[0], 345, 1065, 300);
    box(RosterBox::Season, Frame1[0], 795, 1215, 750);
    box(RosterBox::Organization, Frame1[0], 1245, 1125, 1200);

    Frame1[1] = frame(QStringLiteral("Frame1_1"), QStringLiteral("Coach"),
                      twipsRect(120, 2835, 7800, 1710));
    box(RosterBox::CoachName, Frame1[1], 345, 1275, 300);
    box(RosterBox::CoachPhone, Frame1[1], 795, 1305, 750);
    box(RosterBox::CoachEmail, Frame1[1], 1245, 1275, 1200);

    Frame2 = frame(QStringLiteral("Frame2"), QStringLiteral("Players"),
                   twipsRect(120, 4620, 7800, 2940));
    DataGrid1 = new PlayerGrid(Frame2);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->placeWithCaption(twipsRect(240, 300, 7305, 1935));
    DataGrid1->setModel(model_);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing starts an edit. A click on the selected row does not: its delayed
    // edit would land in the middle of what the user is already typing.
    DataGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
    // Tab leaves the grid for the next control rather than walking its cells.
    DataGrid1->setTabKeyNavigation(false);
    DataGrid1->verticalHeader()->setDefaultSectionSize(DataGrid1->fontMetrics().height() + 4);
    DataGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    PushButton2 = button("PushButton2", QStringLiteral("Insert Below Selected Row"), Frame2,
                         twipsRect(240, 2370, 3135, 405));
    PushButton3 = button("PushButton3", QStringLiteral("Delete All"), Frame2,
                         twipsRect(3480, 2370, 1455, 405));
    PushButton1 = button("PushButton1", QStringLiteral("Delete Selected Row"), Frame2,
                         twipsRect(5040, 2370, 2535, 405));

    // Every command on the menu bar, with its keys; the grid's menu shares them.
    buildMenus();
    // A roster file dropped anywhere on the window is imported.
    setAcceptDrops(true);
    // What each command does, for the user hovering over its button, and its key.
    const struct {
        QPushButton* button;
        const char* tip;
        const char* keyName;
    } commands[] = {
        {PushButton22,
         "Fill the roster workbook with the team, the coach and the players typed here, "
         "and show it in the preview",
         "Ctrl+G"},
        {PushButton6, "How to reach us with questions", "F1"},
        {PushButton7,
         "Fill in an example team: the team and coach boxes are replaced, empty player rows "
         "removed and three example players added; Undo takes it back",
         nullptr},
        {PushButton2, "Insert an empty player row below the selected row", "Ctrl+Insert"},
        {PushButton3, "Clear the player list back to 16 empty rows, after asking", nullptr},
        {PushButton1, "Delete the selected player row, after asking", "Ctrl+Delete"},
    };
    for (const auto& command : commands) {
        QString tip = QString::fromUtf8(command.tip);
        if (command.keyName) tip += QStringLiteral(" (%1)").arg(QLatin1String(command.keyName));
        command.button->setToolTip(tip);
    }

    // Keyboard order: the six boxes, the grid, then the buttons.
    QWidget* order[] = {Text1[0],    Text1[1],    Text1[2],     Text1[13],   Text1[14],
                        Text1[15],   DataGrid1,   PushButton22, PushButton2, PushButton3,
                        PushButton1, PushButton6, PushButton7};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Click(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Click(); });
    connect(PushButton3, &QPushButton::clicked, this, [this] { PushButton3_Click(); });
    connect(PushButton6, &QPushButton::clicked, this, [this] { PushButton6_Click(); });
    connect(PushButton7, &QPushButton::clicked, this, [this] { PushButton7_Click(); });
    connect(PushButton22, &QPushButton::clicked, this, [this] { PushButton22_Click(); });

    // Every change of the roster reaches the autosave: the boxes, the grid's
    // rows and cells, and the text of a cell still being edited.
    for (const auto& [index, text] : Text1) {
        connect(text, &QLineEdit::textChanged, this, [this, index = index](const QString& now) {
            boxTextChanged(index, now);
            rosterChanged();
        });
        boxTexts_[index] = text->text();
    }
    model_->cellEdited = [this](int row, int column, const FieldValue& before,
                                const FieldValue& after) {
        if (!recording_) undoStack_.push(new CellEditCommand(*this, row, column, before, after));
    };
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { rosterChanged(); });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { rosterChanged(); });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { rosterChanged(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { rosterChanged(); });
    DataGrid1->pendingEditChanged = [this] { rosterChanged(); };
    autosaveTimer_.setSingleShot(true);
    connect(&autosaveTimer_, &QTimer::timeout, this, [this] { autosaveTimeout(); });

    // The message box waits until the grid has finished closing its editor.
    connect(
        model_, &PlayerGridModel::editRefused, this,
        [this](const QString& message) { showEditRefused(message); }, Qt::QueuedConnection);

    // Pointer rules: every control reports mouse moves, with no button held too.
    setMouseTracking(true);
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setMouseTracking(true);
        child->installEventFilter(this);
    }
    applyPointer();
    // The window takes its fixed size now, not first when it is shown.
    layout()->activate();
}

bool Form1::Form_Load() {
    reports::Trap<Procedure::Load> trap(context_.interaction);
    trap(Step::ApplySkin, [&] { shell::ApplySkin(*this); });
    trap(Step::SetTitleAndIcon, [&] {
        setWindowTitle(QString::fromLatin1(shell::kProductName));
        setWindowIcon(QIcon(QStringLiteral(":/kelvaron.png")));
    });
    trap(Step::FreezeRedrawOnLoad, [&] { freezeRedraw(); });
    QString cursorPath;
    bool cursorExists = false;
    trap(Step::CheckCursorFile, [&] {
        cursorPath = shell::handCursorPath(programFolder_);
        cursorExists = shell::FileExists(cursorPath);
    });
    if (cursorExists)
        trap(Step::LoadCursorFile, [&] {
            customPointer_ = shell::loadCursorFile(cursorPath);
            applyPointer();
        });
    const roster::Roster saved = roster::loadRoster(context_.settings, trap);
    trap(Step::ShowLoadedPlayers, [&] { model_->setPlayers(saved.players); });
    for (int column = 0; column < roster::Player::kFieldCount; ++column)
        trap(Step::SetLoadedColumnWidth, column,
             [&] { setColumnWidth(column, kColumnWidthsTwips[column]); });
    for (const roster::RosterBoxInfo& box : roster::kRosterBoxes)
        setBoxText(box.box, saved.*box.member);
    setCurrentRow(model_->playerCount() > 0 ? 0 : -1);
    // From here on every change is written a moment later; what was just
    // loaded is what the store holds.
    autosave_ = std::make_unique<roster::Autosave>(context_.settings, saved,
                                                   shell::label(Procedure::Autosave),
                                                   autosaveQuietMs_, autosaveLimitMs_);
    autosaveClock_.start();
    trap(Step::ResumeRedrawOnLoad, [&] { resumeRedraw(); });
    bool engineStarts = true;
    trap(Step::VerifyEngineStarts, [&] {
        engineStarts = shell::verifyEngineStarts(
            engineStarter_ ? engineStarter_ : [] {}, context_.interaction);
    });
    return engineStarts;
}

void Form1::Form_QueryUnload() {
    reports::Trap<Procedure::Close> trap(context_.interaction);
    roster::saveRoster(roster(), context_.settings, trap);
}

void Form1::showCentred() {
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
}

void Form1::closeEvent(QCloseEvent* event) {
    if (!unloaded_) {
        unloaded_ = true;
        autosaveTimer_.stop();  // the close writes the roster itself
        // A cell still being edited is kept, as Enter would keep it.
        DataGrid1->commitPendingEdit();
        Form_QueryUnload();
    }
    event->accept();
    if (endProgram_) endProgram_();
}

// --- RosterWindow ---

QString Form1::boxText(RosterBox box) const { return Text1.at(textIndex(box))->text(); }

void Form1::setBoxText(RosterBox box, const QString& text) {
    QLineEdit* edit = Text1.at(textIndex(box));
    edit->setText(text);
    edit->setCursorPosition(0);
}

void Form1::setColumnWidth(int column, int twips) {
    if (column < 0 || column >= model_->columnCount())
        throw std::runtime_error("Requested column does not exist");
    DataGrid1->setColumnWidth(column, twipsToPixels(twips));
}

void Form1::freezeRedraw() { setUpdatesEnabled(false); }
void Form1::resumeRedraw() { setUpdatesEnabled(true); }

void Form1::setMousePointer(int pointer) {
    mousePointer_ = pointer;
    applyPointer();
}

void Form1::applyPointer() {
    const bool wait = mousePointer_ == kPointerHourglass;
    // The hourglass shows over every control and window until it is taken back.
    if (wait && !waitCursorPushed_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (!wait && waitCursorPushed_) QGuiApplication::restoreOverrideCursor();
    waitCursorPushed_ = wait;
    if (wait)
        setCursor(Qt::WaitCursor);
    else if (mousePointer_ == kPointerCustom && customPointer_)
        setCursor(*customPointer_);
    else
        setCursor(Qt::ArrowCursor);  // the custom pointer without its file looks like the arrow
}

// --- Commands ---

void Form1::PushButton1_Click() {
    recorded(QStringLiteral("Delete Selected Row"),
             [this] { deleteSelectedRow(*this, context_.interaction); });
}
void Form1::PushButton2_Click() {
    recorded(QStringLiteral("Insert Below Selected Row"),
             [this] { insertRowBelowSelection(*this, context_.interaction); });
}
void Form1::PushButton3_Click() {
    recorded(QStringLiteral("Delete All"), [this] { deleteAllRows(*this, context_.interaction); });
}
void Form1::PushButton7_Click() {
    recorded(QStringLiteral("Load Sample/Example Data"),
             [this] { loadExampleRoster(*this, context_.interaction, context_.today().year()); });
}

void Form1::PushButton6_Click() {
    reports::Trap<Procedure::HelpButton> trap(context_.interaction);
    trap(Step::ShowHelp, [&] { context_.interaction.messageBox(kHelpText, shell::kOkOnly); });
}

void Form1::PushButton22_Click() {
    reports::Trap<Procedure::GenerateButton> trap(context_.interaction);
    bool declined = false;
    trap(Step::FreezeRedrawForGeneration, [&] { freezeRedraw(); });
    trap(Step::WarnIfSpreadsheetRunning, [&] {
        declined = workbook::warnIfSpreadsheetRunning(context_.processes, context_.interaction);
    });
    if (!declined) {
        trap(Step::ShowHourglass, [&] { setMousePointer(kPointerHourglass); });
        trap(Step::Generate, [&] {
            // The store holds the roster as generated, however the program ends
            // from the preview.
            autosaveNow();
            if (generate_) generate_();
        });
        trap(Step::ShowDefaultPointer, [&] { setMousePointer(kPointerDefault); });
    }
    trap(Step::ResumeRedrawAfterGeneration, [&] { resumeRedraw(); });
}

void Form1::mnuImportPlayers_Click() {
    // A cell still being edited is kept first, as Enter would keep it (the
    // recording stores it as a step of its own).
    recorded(QStringLiteral("Import Players"), [this] { importPlayers(*this, context_); });
}

void Form1::mnuExportPlayers_Click() {
    DataGrid1->commitPendingEdit();
    exportPlayers(*this, context_.interaction);
}

void Form1::Form_OLEDragDrop(const QString& path) {
    recorded(QStringLiteral("Import Players"),
             [this, path] { importDroppedFile(*this, path, context_); });
}

QString Form1::droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    return urls.front().toLocalFile();
}

bool Form1::takeFileDrag(QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (droppedFile(drag->mimeData()).isEmpty()) return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = droppedFile(drop->mimeData());
            if (path.isEmpty()) return false;
            drop->acceptProposedAction();
            // The import asks questions: it runs once the drag has ended.
            QMetaObject::invokeMethod(
                this, [this, path] { Form_OLEDragDrop(path); }, Qt::QueuedConnection);
            return true;
        }
        default:
            return false;
    }
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
    if (!takeFileDrag(event)) QWidget::dragEnterEvent(event);
}

void Form1::dragMoveEvent(QDragMoveEvent* event) {
    if (!takeFileDrag(event)) QWidget::dragMoveEvent(event);
}

void Form1::dropEvent(QDropEvent* event) {
    if (!takeFileDrag(event)) QWidget::dropEvent(event);
}

void Form1::Text1_GotFocus(int index) {
    QLineEdit* box = Text1.at(index);
    box->setSelection(0, box->text().size());
}

// --- Pointer ---

bool Form1::isButton(const QWidget* widget) const {
    for (; widget && widget != this; widget = widget->parentWidget())
        if (widget == PushButton22 || widget == PushButton6 || widget == PushButton7 ||
            widget == PushButton2 || widget == PushButton3 || widget == PushButton1)
            return true;
    return false;
}

void Form1::pointerMovedOver(QWidget* widget) {
    // While the hourglass shows, only the command that set it takes it back.
    if (mousePointer_ == kPointerHourglass) return;
    const int pointer = isButton(widget) ? kPointerCustom : kPointerDefault;
    if (pointer != mousePointer_) setMousePointer(pointer);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // A box takes dropped text itself; a dropped file is the window's.
    if (watched != this && takeFileDrag(event)) return true;
    if (event->type() == QEvent::MouseMove) {
        // The widget under the pointer decides, whichever widget got the event.
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        QWidget* under = childAt(mapFromGlobal(global));
        pointerMovedOver(under ? under : this);
    }
    return QWidget::eventFilter(watched, event);
}

// --- Grid ---

int Form1::currentRow() const {
    const QModelIndex current = DataGrid1->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void Form1::setCurrentRow(int row) {
    QItemSelectionModel* selection = DataGrid1->selectionModel();
    if (row < 0 || row >= model_->rowCount()) {
        selection->clear();
        return;
    }
    const int column = std::max(0, DataGrid1->currentIndex().column());
    selection->setCurrentIndex(model_->index(row, column),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// --- Autosave ---

void Form1::rosterChanged() {
    if (!autosave_ || unloaded_) return;  // loading, or closed and saved
    // Only the time is noted: the write comes at the timer, never on a key.
    const roster::Autosave::Millis now = autosaveClock_.elapsed();
    autosave_->changed(now);
    if (!autosaveTimer_.isActive())
        autosaveTimer_.start(static_cast<int>(
            std::max<roster::Autosave::Millis>(0, autosave_->dueAt().value_or(now) - now)));
}

void Form1::autosaveTimeout() {
    if (!autosave_ || unloaded_) return;
    const roster::Autosave::Millis now = autosaveClock_.elapsed();
    const std::optional<roster::Autosave::Millis> due = autosave_->dueAt();
    if (!due) return;
    if (*due > now) {
        // Changes came after the timer was started: a later moment.
        autosaveTimer_.start(static_cast<int>(*due - now));
        return;
    }
    autosaveNow();
}

void Form1::autosaveNow() {
    if (!autosave_) return;
    autosaveTimer_.stop();
    autosave_->write(rosterWithPendingEdit(), [this](const shell::TrapReport& report) {
        shell::ReportApplicationError(report, context_.interaction);
    });
}

roster::Roster Form1::rosterWithPendingEdit() {
    roster::Roster shown = roster();
    if (const std::optional<PlayerGrid::PendingEdit> edit = DataGrid1->pendingEdit()) {
        // What Enter would store: a text the cell cannot hold stays out.
        if (edit->row < static_cast<int>(shown.players.size()) && edit->column >= 0 &&
            edit->column < roster::Player::kFieldCount && edit->text.size() <= kFieldMaxLength)
            shown.players[edit->row].field(edit->column) = edit->text;
    }
    return shown;
}

// --- Undo ---

void Form1::recorded(const QString& text, const std::function<void()>& command) {
    if (recording_) {  // a command inside a command: the outer one records
        command();
        return;
    }
    // A cell still being edited is a step of its own, before the command's.
    DataGrid1->commitPendingEdit();
    const RosterState before = RosterState::of(*this);
    {
        QScopedValueRollback guard(recording_, true);
        command();
    }
    if (auto step = RosterChangeCommand::between(*this, text, before, RosterState::of(*this)))
        undoStack_.push(step.release());
}

void Form1::boxTextChanged(int index, const QString& text) {
    QString& seen = boxTexts_[index];
    if (seen == text) return;
    QString before = std::exchange(seen, text);
    // Only typing is a step here: a command's change of a box is part of the
    // command's step, and Undo's own change is no new step.
    if (recording_ || !autosave_) return;  // loading, or a command or Undo is changing it
    for (const roster::RosterBoxInfo& box : roster::kRosterBoxes)
        if (textIndex(box.box) == index) {
            QScopedValueRollback guard(recording_, true);
            undoStack_.push(
                new BoxEditCommand(*this, box.box, std::move(before), text, boxFocusSessions_));
        }
}

void Form1::endBySignal() {
    // As a close: a cell being edited is kept and the roster saved, once.
    if (!unloaded_) {
        unloaded_ = true;
        autosaveTimer_.stop();
        DataGrid1->commitPendingEdit();
        Form_QueryUnload();
    }
    if (endProgram_) endProgram_();
}

void Form1::showEditRefused(const QString& message) {
    context_.interaction.messageBox(message, shell::kIconWarning | shell::kOkOnly);
}

}  // namespace kelvaron::mainwindow
