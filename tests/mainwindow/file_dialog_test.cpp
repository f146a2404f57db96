// Import Players… through Qt's own file dialog and question box, as a person
// meets them: the folder's roster files are listed, a typed name can be
// opened, and the question's titles are exactly the program's.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "mainwindow/form1.h"
#include "mainwindow/import_command.h"
#include "recording_settings_store.h"
#include "shell/qt_user_interaction.h"
#include "test_context.h"
#include "workbook/session_helpers.h"

using namespace kelvaron;

namespace {

// Runs `act` on the modal dialog of type T once it is showing. The dialog's
// own event loop runs meanwhile, so `act` may wait on it.
template <class T>
void whenShown(std::function<void(T*)> act, bool* done) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act, done] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
        *done = true;
    });
    timer->start(20);
}

// The names a file dialog lists (the folder is read in the background).
QStringList listedNames(QFileDialog* dialog) {
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    if (!list) return names;
    const QModelIndex root = list->rootIndex();
    for (int r = 0; r < list->model()->rowCount(root); ++r)
        names << list->model()->index(r, 0, root).data().toString();
    return names;
}

TEST(ImportFileDialog, ListsTheRosterFilesAndOpensATypedName) {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    EXPECT_EQ(shell::qtFileDialogFilter(mainwindow::importDialogFilter()),
              "Roster files (*.csv *.txt *.tsv *.xls *.xlsx *.json);;All files (*)");

    QTemporaryDir folder;
    for (const char* name : {"bears.csv", "lions.txt", "owls.tsv", "site.xlsx", "notes.odt"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Player Name,Birthdate\nAda Quill,3/14/2012\nBo Strand,11/2/2011\n");
    }
    // The desktop's own dialogs and message boxes.
    test::RecordingSettingsStore store;
    shell::QtUserInteraction qtInteraction;
    test::ContextOver context{store, qtInteraction};
    auto form = std::make_unique<mainwindow::Form1>(context);
    form->setAutosaveDelays(3'600'000, 3'600'000);
    ASSERT_TRUE(form->Form_Load());
    form->showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // No display name of the program is added to the titles of its boxes.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());

    bool dialogDone = false;
    bool questionDone = false;
    QStringList listed;
    bool openEnabled = false;
    QString dialogTitle;
    QString questionTitle;
    whenShown<QFileDialog>(
        [&](QFileDialog* dialog) {
            dialogTitle = dialog->windowTitle();
            dialog->setDirectory(folder.path());
            (void)QTest::qWaitFor([&] { return listedNames(dialog).size() >= 4; }, 5000);
            listed = listedNames(dialog);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QPushButton* open =
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
            QTest::keyClicks(name, QStringLiteral("lions.txt"));
            openEnabled = open->isEnabled();
            whenShown<QMessageBox>(
                [&](QMessageBox* question) {
                    questionTitle = question->windowTitle();
                    for (QAbstractButton* button : question->buttons())
                        if (button->text() == QLatin1String("Append")) button->click();
                },
                &questionDone);
            QTest::mouseClick(open, Qt::LeftButton);
        },
        &dialogDone);
    form->mnuImportPlayers->trigger();
    QTRY_VERIFY(dialogDone && questionDone);

    listed.sort();
    EXPECT_EQ(listed, (QStringList{"bears.csv", "lions.txt", "owls.tsv", "site.xlsx"}));
    EXPECT_TRUE(openEnabled);
    EXPECT_EQ(dialogTitle, "Import Players");
    EXPECT_EQ(questionTitle, "Import Players");
    EXPECT_EQ(form->playerModel().field(0, 0), QString("Ada Quill"));
    EXPECT_EQ(form->playerModel().field(1, 0), QString("Bo Strand"));
}

}  // namespace
