// Import Players… and Export Players… over the window's seams: the summary
// and the Replace / Append / Cancel question, refused files, the export's
// file; and on the real window, the menu, Ctrl+I, a dropped file and the
// players remembered like typed rows.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <optional>

#include "fake_roster_window.h"
#include "fake_user_interaction.h"
#include "mainwindow/export_command.h"
#include "mainwindow/form1.h"
#include "mainwindow/import_command.h"
#include "recording_settings_store.h"
#include "roster/example_roster.h"
#include "roster/roster_files.h"
#include "roster_fixtures.h"
#include "test_context.h"

using namespace kelvaron;
using mainwindow::ImportChoice;
using test::textRow;

namespace {

using test::rosterFixture;
using test::shortDate;
const test::PlayerRow kAda =
    textRow("Ada Quill", shortDate(2012, 3, 14), "555-0101", "ada@example.org", "Mara Quill");
const test::PlayerRow kBo =
    textRow("Bo Strand", shortDate(2011, 11, 2), "555-0102", "", "Lee Strand, Kim Strand");
const test::PlayerRow kCy = textRow("Cy O'Neil", shortDate(2012, 7, 4), "", "cy@example.org", "");

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Each test gets a fresh fixture: a fake window holding four rows, a fake UI whose answers the
// test queues in ui.openNames, ui.choices and ui.saveNames, a recording settings store and a new
// temporary folder. The column matcher is a lambda that records what it was shown and returns
// matcherAnswer.
class ImportExportTest : public testing::Test {
  protected:
    ImportExportTest() {
        // The lambda captures this, so a test can change matcherAnswer between imports and each
        // call sees the latest value.
        matching.matcher = [this](const roster::ColumnPreview& preview,
                                  const roster::ColumnChoices& current) {
            shownPreviews.push_back(preview);
            shownChoices.push_back(current);
            return matcherAnswer;
        };
        // The constructor body runs only after every member is built, folder included, so
        // folder.filePath works here although folder is declared last. Keeping the remembered
        // choices inside the temporary folder means each test starts with none remembered.
        matching.storePath = folder.filePath("config/column-choices.json");
    }
    // Every preview the matcher was shown, in call order; tests count these to tell whether hand
    // matching was asked for.
    std::vector<roster::ColumnPreview> shownPreviews;
    std::vector<roster::ColumnChoices> shownChoices;
    // What the matcher returns; it stays empty unless a test sets it.
    std::optional<roster::ColumnChoices> matcherAnswer;
    mainwindow::ColumnMatching matching;
    test::FakeUserInteraction ui;
    test::RecordingSettingsStore store;
    // store and ui are declared above context, so they are constructed before it and outlive it.
    test::ContextOver context{store, ui};
    // A typed row, a blank row in the middle, a row of the Insert command ("0").
    test::FakeRosterWindow window{test::makePlayers(
        {textRow("Typed Player"), textRow(""), textRow("", "0"), textRow("Second Typed")})};
    QTemporaryDir folder;
};

TEST_F(ImportExportTest, ReplaceAppendAndCancelAfterTheSummary) {
    // A team is set before importing, so the check below can show that a CSV import leaves it
    // alone.
    window.boxes[roster::RosterBox::Team] = "Bears";
    struct Case {
        int choice;
        std::vector<test::PlayerRow> rows;
        int current;  // the grid's row afterwards
    } cases[] = {
        {static_cast<int>(ImportChoice::Replace), {kAda, kBo, kCy}, 0},
        {static_cast<int>(ImportChoice::Append),
         {textRow("Typed Player"), textRow("Second Typed"), kAda, kBo, kCy},
         2},
        {static_cast<int>(ImportChoice::Cancel), test::tableRows(window.players()), 0},
    };
    // cases[] was built before this line, but nothing had changed by then, so the Cancel case's
    // rows equal this snapshot.
    const auto before = test::tableRows(window.players());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        // Each case starts from the same rows because the case before it changed the grid.
        window.playerModel().setPlayers(test::makePlayers(before));
        window.setCurrentRow(0);
        // Recorded calls and questions are cleared so that the checks below see only this import.
        window.calls.clear();
        ui.questions.clear();
        ui.openNames = {rosterFixture("service_export.csv")};
        ui.choices = {c.choice};
        // importPlayers first shows the open dialog, which the check after the loop counts once
        // per case.
        mainwindow::importPlayers(window, context, matching);

        ASSERT_EQ(ui.questions.size(), 1u);
        const auto& question = ui.questions.front();
        EXPECT_EQ(question.buttons, (QStringList{"Replace", "Append", "Cancel", "Match Columns…"}));
        // Both values index into the buttons: 1 is Append, 2 is Cancel.
        EXPECT_EQ(question.defaultButton, 1);
        EXPECT_EQ(question.cancelButton, 2);
        EXPECT_TRUE(question.text.contains("3 players from a CSV file"))
            << question.text.toStdString();
        EXPECT_TRUE(question.text.contains("Columns ignored: \"Jersey #\", \"Team\"."));
        EXPECT_EQ(test::tableRows(window.players()), c.rows);
        EXPECT_EQ(window.currentRow(), c.current);
        EXPECT_EQ(window.boxes[roster::RosterBox::Team], "Bears");  // a CSV brings no team
        // Only Cancel has to leave the window untouched; the other two are expected to call it.
        if (c.choice == static_cast<int>(ImportChoice::Cancel)) {
            EXPECT_TRUE(window.calls.isEmpty()) << window.calls.join(", ").toStdString();
        }
        EXPECT_TRUE(ui.errorReports().empty());
    }
    // One open dialog per case, three in all.
    ASSERT_EQ(ui.dialogs.size(), 3u);
    EXPECT_EQ(ui.dialogs.front().title, "Import Players");
    EXPECT_TRUE(ui.dialogs.front().filter.contains("*.xls"));
}

// Each fixture is dropped in turn and its grid is compared with a direct readRosterFile of the
// same file. The grid isn't reset between files, so each Replace overwrites the previous file's
// players.
TEST_F(ImportExportTest, EveryFixtureReachesTheGridAsTheReaderReadsIt) {
    for (const char* name :
         {"service_export.csv", "spreadsheet_semicolon.csv", "tab_separated.txt", "utf16.csv",
          "day_first.csv", "libreoffice.xls", "team_site.xlsx", "two_row_headings.xlsx",
          "libreoffice_german.xlsx", "handmade.xlsx", "never_silent.csv"}) {
        SCOPED_TRACE(name);
        // One answer is queued for each import's question.
        ui.choices = {static_cast<int>(ImportChoice::Replace)};
        mainwindow::importDroppedFile(window, rosterFixture(name), context, matching);
        const roster::RosterImport read = roster::readRosterFile(rosterFixture(name));
        EXPECT_EQ(window.players(), read.roster.players);
        // The question shows the whole summary, its warnings too.
        EXPECT_TRUE(ui.questions.back().text.contains(read.summary.text()));
    }
    // After the loop the last question belongs to never_silent.csv, whose warning must reach the
    // question.
    EXPECT_TRUE(ui.questions.back().text.contains(
        "Warning: line 4: a quote inside an unquoted field, taken as part of the text"));
    // No message means no fixture was refused.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ImportExportTest, ColumnsMatchedByHandAreUsedAndRememberedForTheSameHeadings) {
    using roster::ColumnRole;
    const QString kids = folder.filePath("kids.csv");
    // The first line is a title above the headings; the preview below starts at "Kid", so the
    // headings are found on the second line.
    writeFile(kids, "Club sheet\nKid,Born,Cell,Shirt\nAda Quill,3/14/2012,555 1,7\nBo,,,9\n");
    // No name column: Match Columns…, then Replace.
    ui.choices = {0, static_cast<int>(ImportChoice::Replace)};
    // Keys are the headings in lower case. Mapping "cell" to nothing ignores that column, and
    // mapping "shirt" to Phone puts shirt numbers in the phone field: the first row's "7" becomes
    // its phone and "555 1" is dropped.
    matcherAnswer = roster::ColumnChoices{{"kid", ColumnRole::Name},
                                          {"born", ColumnRole::Birthdate},
                                          {"cell", std::nullopt},
                                          {"shirt", ColumnRole::Phone}};
    mainwindow::importDroppedFile(window, kids, context, matching);
    ASSERT_EQ(shownPreviews.size(), 1u);
    EXPECT_EQ(shownPreviews[0].headings, (QStringList{"Kid", "Born", "Cell", "Shirt"}));
    EXPECT_EQ(shownPreviews[0].rows.front(), (QStringList{"Ada Quill", "3/14/2012", "555 1", "7"}));
    // No choices are remembered yet for these headings, so the matcher starts blank.
    EXPECT_TRUE(shownChoices[0].empty());
    EXPECT_EQ(test::tableRows(window.players()),
              (std::vector{textRow("Ada Quill", shortDate(2012, 3, 14), "7", "", ""),
                           textRow("Bo", "", "9", "", "")}));
    // The summary lists only the matched columns; "Cell" is left out.
    EXPECT_TRUE(ui.questions.back().text.contains(
        "\"Kid\" as Player Name, \"Born\" as Birthdate, \"Shirt\" as Phone Number"));

    // The next file with these headings is read with the same choices, at once.
    const QString again = folder.filePath("again.csv");
    // The headings differ only in case from the first file's, and there is no title line.
    writeFile(again, "KID,Born,Cell,Shirt\nCy,,555 3,3\n");
    ui.choices = {static_cast<int>(ImportChoice::Replace)};
    mainwindow::importDroppedFile(window, again, context, matching);
    // The matcher wasn't shown again, so the remembered choices were applied as they stood.
    EXPECT_EQ(shownPreviews.size(), 1u);
    EXPECT_EQ(test::tableRows(window.players()), (std::vector{textRow("Cy", "", "3", "", "")}));
    EXPECT_TRUE(QFile::exists(folder.filePath("config/column-choices.json")));

    // Match Columns… in the question changes a recognised file's choice.
    ui.choices = {static_cast<int>(ImportChoice::MatchColumns),
                  static_cast<int>(ImportChoice::Replace)};
    // Only "mobile" is mapped, and to nothing, so the phone column of this file is ignored. The
    // first player keeps every field except the phone, which the checks below show as empty.
    matcherAnswer = roster::ColumnChoices{{"mobile", std::nullopt}};
    mainwindow::importDroppedFile(window, rosterFixture("service_export.csv"), context, matching);
    // Match Columns… in the question opened the matcher a second time, on this file's headings.
    ASSERT_EQ(shownPreviews.size(), 2u);
    EXPECT_EQ(shownPreviews[1].headings.front(), "First Name");
    EXPECT_EQ(test::tableRows(window.players()).front(),
              textRow("Ada Quill", shortDate(2012, 3, 14), "", "ada@example.org", "Mara Quill"));
    EXPECT_TRUE(ui.questions.back().text.contains("\"Mobile\""));  // now among the ignored
}

// The JSON file carries a team, a coach and one player; Append is tried first, then Replace.
TEST_F(ImportExportTest, ReplacingWithAFileThatCarriesTheTeamFillsTheBoxes) {
    const QString json = folder.filePath("team.json");
    writeFile(json, R"({"team":"Owls","coach":{"name":"Rhea"},"players":[{"name":"Ann"}]})");
    window.boxes[roster::RosterBox::Season] = "2025";
    // Season is set beforehand so that both answers can show what happens to boxes the file
    // doesn't name.
    ui.choices = {static_cast<int>(ImportChoice::Append)};
    mainwindow::importDroppedFile(window, json, context, matching);
    EXPECT_EQ(window.boxes[roster::RosterBox::Season], "2025");  // Append keeps the boxes
    // count checks that the box is absent without creating it, which operator[] would do.
    EXPECT_FALSE(window.boxes.count(roster::RosterBox::Team));

    ui.choices = {static_cast<int>(ImportChoice::Replace)};
    // On Replace every box takes the file's values, so Season, absent from the file, is cleared to
    // an empty string.
    mainwindow::importDroppedFile(window, json, context, matching);
    EXPECT_EQ(window.boxes[roster::RosterBox::Team], "Owls");
    EXPECT_EQ(window.boxes[roster::RosterBox::CoachName], "Rhea");
    EXPECT_EQ(window.boxes[roster::RosterBox::Season], "");
    EXPECT_EQ(test::tableRows(window.players()), (std::vector{textRow("Ann")}));
    EXPECT_TRUE(ui.questions.back().text.contains("the team and coach"));

    // A JSON file of players alone leaves the boxes as they are.
    writeFile(json, R"({"players":[{"name":"Bo"}]})");
    ui.choices = {static_cast<int>(ImportChoice::Replace)};
    mainwindow::importDroppedFile(window, json, context, matching);
    EXPECT_EQ(window.boxes[roster::RosterBox::Team], "Owls");
    EXPECT_EQ(test::tableRows(window.players()), (std::vector{textRow("Bo")}));
    EXPECT_FALSE(ui.questions.back().text.contains("the team and coach"));
}

// Each refused file must raise one OK-only warning naming the reason, ask no question and leave
// the grid as it was.
TEST_F(ImportExportTest, ARefusedFileOrACancelledDialogChangesNothing) {
    const QString noNames = folder.filePath("no-names.csv");
    writeFile(noNames, "Jersey,Team\n7,Bears\n");
    const QString junk = folder.filePath("junk.xls");
    writeFile(junk, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\x07'));
    const auto before = test::tableRows(window.players());
    const QString empty = folder.filePath("empty.csv");
    writeFile(empty, "");
    const QString tooLong = folder.filePath("long.csv");
    // The value is 1025 characters long, one over the 1024 limit named in the expected reason.
    writeFile(tooLong, "Name\n" + QByteArray(1025, 'x') + "\n");
    // Each path is paired with a fragment of the reason expected in the message; a missing file's
    // message is expected to name the file.
    const std::pair<QString, const char*> cases[] = {
        {empty, "the file is empty"},
        {tooLong, "line 2, column \"Name\": longer than 1024 characters"},
        {junk, "not a readable Excel 97-2003 workbook"},
        {folder.filePath("missing.csv"), "missing.csv"},
    };
    for (const auto& [path, reason] : cases) {
        ui.messages.clear();
        ui.openNames = {path};
        mainwindow::importPlayers(window, context, matching);
        ASSERT_EQ(ui.messages.size(), 1u);
        const QString text = ui.messages[0].text;
        EXPECT_TRUE(text.startsWith("The players cannot be imported from")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(reason))) << text.toStdString();
        EXPECT_EQ(ui.messages[0].style, shell::kIconWarning | shell::kOkOnly);
        EXPECT_TRUE(ui.questions.empty());
    }
    mainwindow::importPlayers(window, context, matching);  // the dialog cancelled
    // No column of names: the columns may be matched by hand; Cancel changes nothing.
    ui.messages.clear();
    ui.openNames = {noNames};
    // A file whose headings hold no names is not refused with a message; it raises the two-button
    // question instead.
    mainwindow::importPlayers(window, context, matching);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_TRUE(ui.questions[0].text.contains("the headings found are \"Jersey\", \"Team\""));
    EXPECT_EQ(ui.questions[0].buttons, (QStringList{"Match Columns…", "Cancel"}));
    EXPECT_TRUE(ui.messages.empty());
    // Across every case above, the window was never called.
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_EQ(test::tableRows(window.players()), before);
}

// The two typed rows are exported, imported back with Replace, and then exported again to a folder
// that does not exist.
TEST_F(ImportExportTest, ExportWritesOurCsvThatImportsBack) {
    // The name is given without an extension; the file is expected to appear as out.csv.
    ui.saveNames = {folder.filePath("out")};
    mainwindow::exportPlayers(window, ui);
    const QString written = folder.filePath("out.csv");
    ASSERT_TRUE(QFile::exists(written));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the two typed rows are written: the blank row and the "0" row are left out, empty
    // fields stay empty between commas, and every line ends in CR LF.
    EXPECT_EQ(file.readAll(),
              "\xEF\xBB\xBFPlayer Name,Birthdate,Phone Number,Email Address,Parent Name\r\n"
              "Typed Player,,,,\r\nSecond Typed,,,,\r\n");
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message counts the rows written, here 2.
    EXPECT_TRUE(ui.messages[0].text.startsWith("2 players exported to"));

    // Out and back in: the same players.
    ui.openNames = {written};
    ui.choices = {static_cast<int>(ImportChoice::Replace)};
    mainwindow::importPlayers(window, context, matching);
    EXPECT_EQ(test::tableRows(window.players()),
              (std::vector{textRow("Typed Player"), textRow("Second Typed")}));

    // A failed write is reported and says nothing of players exported.
    ui.messages.clear();
    // The folder doesn't exist, and QFile does not create folders, so the write fails.
    ui.saveNames = {folder.filePath("no-such-folder/out.csv")};
    mainwindow::exportPlayers(window, ui);
    ASSERT_EQ(ui.errorReports().size(), 1u);
    EXPECT_TRUE(ui.errorReports()[0].text.contains(
        "\r\nin Kelvaron2021/08/31.Form1.mnuExportPlayers_Click at line 104\r\r"));
    EXPECT_EQ(ui.messages.size(), 1u);
}

// Runs the real window: the import action has Ctrl+I, and the grid's context menu ends with import
// and export. A Replace by shortcut, then an Append by a file dropped on a roster box, leaves rows
// that Form_QueryUnload saves under the same keys as typed rows.
TEST(Form1Import, MenuShortcutAndDroppedFileFillTheGridAndAreSavedLikeTypedRows) {
    test::FakeUserInteraction ui;
    test::RecordingSettingsStore store;
    test::ContextOver context{store, ui};
    mainwindow::Form1 form(context);
    ASSERT_TRUE(form.Form_Load());
    EXPECT_EQ(form.mnuImportPlayers->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    // With ActionsContextMenu the grid's right-click menu lists its actions, so the last two
    // entries are import and export.
    EXPECT_EQ(form.DataGrid1->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(form.DataGrid1->actions().mid(form.DataGrid1->actions().size() - 2),
              (QList<QAction*>{form.mnuImportPlayers, form.mnuExportPlayers}));

    // Ctrl+I, the file chosen, Replace.
    form.show();
    // The key click below only reaches a window that is shown and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ui.openNames = {rosterFixture("tab_separated.txt")};
    ui.choices = {static_cast<int>(ImportChoice::Replace)};
    QTest::keyClick(&form, Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(ui.questions.size(), 1u);
    // Replace left only the tab-separated file's two rows.
    EXPECT_EQ(form.playerModel().rowCount(), 2);
    EXPECT_EQ(form.playerModel().index(1, 0).data().toString(), "Bo Strand");

    // A file dropped on a roster box is the window's, not the box's.
    QMimeData data;
    // The drag carries both a file URL and the path as text, so a line edit could take the text if
    // the window didn't handle the drop.
    data.setUrls({QUrl::fromLocalFile(rosterFixture("day_first.csv"))});
    data.setText(rosterFixture("day_first.csv"));
    QLineEdit* box = form.Text1[0];
    QDragEnterEvent enter(box->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    // The drag must be accepted on the box, or no drop event would follow.
    QApplication::sendEvent(box, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(box->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    ui.choices = {static_cast<int>(ImportChoice::Append)};
    QApplication::sendEvent(box, &drop);
    // Lets any work the drop queued run before the checks.
    QCoreApplication::processEvents();
    // The box got none of the dragged text.
    EXPECT_EQ(box->text(), "");
    ASSERT_EQ(ui.questions.size(), 2u);
    // Append adds the dropped file's three rows to the two already there: 2 + 3 = 5.
    EXPECT_EQ(form.playerModel().rowCount(), 5);
    // Row 2 is the first appended row; its birthdate must come out as 1 February 2011 in short
    // date form.
    EXPECT_EQ(form.playerModel().index(2, 1).data().toString(), shortDate(2011, 2, 1));

    // Unloading saves the grid: RowCount holds the number of rows, and the keys carry 1-based row
    // numbers, "RowSource n" for the name and "RowSource1 n" for the birthdate.
    form.Form_QueryUnload();
    EXPECT_EQ(store.values["RowCount"], "5");
    EXPECT_EQ(store.values["RowSource 1"], "Ada Quill");
    EXPECT_EQ(store.values["RowSource1 1"], shortDate(2012, 3, 14));
    EXPECT_EQ(store.values["RowSource 5"], "Cy Neil");
    EXPECT_EQ(store.values["RowSource1 5"], "not known");
    EXPECT_TRUE(ui.errorReports().empty());
}

}  // namespace
