/*
 * Tests loadExampleRoster against a fake window and fake user interaction. One test fills the
 * default sixteen blank rows. Another checks that the window always ends equal to
 * roster::applyExampleRoster run on a copy of its own roster, whatever rows it held and wherever
 * the current row was. Form1's button must take the year from the context's clock. A window call
 * that throws is reported once with its step number, and the later steps still run.
 */
#include "mainwindow/example_command.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fake_roster_window.h"
#include "fake_user_interaction.h"
#include "mainwindow/form1.h"
#include "recording_settings_store.h"
#include "roster/example_roster.h"
#include "test_context.h"

using namespace kelvaron;
using roster::FieldValue;
using roster::RosterBox;
using test::PlayerRow;
using test::textRow;

namespace {

// A null field, as distinct from an empty string, so the tables can mix the two.
const FieldValue kNull = std::nullopt;
// Each error report must begin with the exception's text, a CRLF, this label, "at line" and the
// step number.
const QString kLabel = "in Kelvaron2021/08/31.Form1.PushButton7_Click ";

TEST(LoadExampleData, TheDefaultRosterBecomesTheExampleTeamRowByRow) {
    test::FakeUserInteraction ui;
    // Sixteen rows of empty text, the window's default roster before anything is typed.
    test::FakeRosterWindow window(test::makePlayers(std::vector<PlayerRow>(16, textRow(""))));
    window.boxes = {{RosterBox::Season, "2024/25"},
                    {RosterBox::CoachPhone, "555 0000"},
                    {RosterBox::Organization, "Old club"}};

    // 2026 is the year the example's birth dates are counted back from; the expectation uses the
    // same year.
    mainwindow::loadExampleRoster(window, ui, 2026);

    EXPECT_EQ(mainwindow::rosterOf(window), roster::exampleRoster(2026));
    EXPECT_EQ(window.boxes,
              (std::map<RosterBox, QString>{{RosterBox::Team, "Flying Bears"},
                                            {RosterBox::Season, ""},
                                            {RosterBox::Organization, "Roviruz Erir Irezodo"},
                                            {RosterBox::CoachName, "Corvin Pellaway III"},
                                            {RosterBox::CoachPhone, ""},
                                            {RosterBox::CoachEmail, "coach@flyingbears.example"}}));
    // The rows change in place, never all anew; the columns keep their widths.
    EXPECT_TRUE(window.calls.filter("resetPlayers").isEmpty());
    EXPECT_TRUE(window.calls.filter("setColumnWidth").isEmpty());
    EXPECT_EQ(window.currentRow(), 2);  // the last example player
    EXPECT_TRUE(ui.messages.empty());
}

TEST(LoadExampleData, TheWindowEndsAsTheRosterTheExampleIsAppliedTo) {
    // From no rows at all to rows mixing null fields, empty strings, spaces and zero-like texts,
    // so any row the window and applyExampleRoster read differently makes the two rosters differ.
    const std::vector<std::vector<PlayerRow>> tables{
        {},
        {textRow("A"), textRow("")},
        {textRow(""), textRow("A"), textRow("")},
        {PlayerRow{kNull, QString("0"), kNull, kNull, kNull}, textRow("Only a name"),
         PlayerRow{kNull, kNull, kNull, kNull, kNull}, textRow("", "", "555 1234"),
         textRow(" 0", "0.0", "-0", "  ", "0e3"), textRow("", "0abc"), textRow("", "", "", "0,5"),
         PlayerRow{QString(""), kNull, QString(""), kNull, QString("")}},
    };
    // Wherever the current row is when the button is pressed.
    const std::function<void(test::FakeRosterWindow&)> positions[] = {
        [](test::FakeRosterWindow&) {},
        [](test::FakeRosterWindow& w) { w.setCurrentRow(-1); },
        [](test::FakeRosterWindow& w) { w.setCurrentRow(w.playerModel().playerCount() - 1); },
    };
    for (std::size_t t = 0; t < tables.size(); ++t)
        for (std::size_t p = 0; p < std::size(positions); ++p) {
            SCOPED_TRACE(testing::Message() << "table " << t << ", position " << p);
            test::FakeUserInteraction ui;
            test::FakeRosterWindow window(test::makePlayers(tables[t]));
            window.boxes[RosterBox::CoachName] = "Someone";
            // The position is set before the expected roster is taken, so both start from the same
            // window state.
            positions[p](window);
            roster::Roster expected = mainwindow::rosterOf(window);
            roster::applyExampleRoster(expected, 2026);

            mainwindow::loadExampleRoster(window, ui, 2026);

            EXPECT_EQ(mainwindow::rosterOf(window), expected);
            // With three example players, the current row ends at 2, wherever it started.
            EXPECT_EQ(window.currentRow(), static_cast<int>(expected.players.size()) - 1);
            EXPECT_TRUE(ui.messages.empty());
        }
}

TEST(LoadExampleData, TheWindowCountsBirthDatesBackFromItsClock) {
    test::FakeUserInteraction ui;
    test::RecordingSettingsStore store;
    test::ContextOver context{store, ui};
    // 2030-03-01 differs from the 2026 used elsewhere, so matching exampleRoster(2030) shows the
    // clock comes from the context.
    context.context.today = [] { return QDate(2030, 3, 1); };
    mainwindow::Form1 form(context);
    ASSERT_TRUE(form.Form_Load());
    form.PushButton7_Click();
    EXPECT_EQ(form.roster().players, roster::exampleRoster(2030).players);
}

TEST(LoadExampleData, AFailingStepIsReportedWithItsNumberAndTheRestGoesOn) {
    struct Case {
        QString failingCall;
        int line;
    };
    const Case cases[] = {
        {QStringLiteral("setBoxText(%1)").arg(static_cast<int>(RosterBox::Team)), 100},
        {QStringLiteral("setBoxText(%1)").arg(static_cast<int>(RosterBox::CoachEmail)), 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingCall.toStdString());
        test::FakeUserInteraction ui;
        test::FakeRosterWindow window;
        // The fake passes each call's name here; only the matching setBoxText throws.
        window.onCall = [&](const QString& call) {
            if (call == c.failingCall) throw std::runtime_error("window failed");
        };

        mainwindow::loadExampleRoster(window, ui, 2026);

        const auto reports = ui.errorReports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].text.startsWith(
            QStringLiteral("window failed\r\n%1at line %2\r\r").arg(kLabel).arg(c.line)))
            << reports[0].text.toStdString();
        // The players and the coach's name still arrive after the failure, so the steps after it
        // were not skipped.
        EXPECT_EQ(mainwindow::rosterOf(window).players, roster::exampleRoster(2026).players);
        EXPECT_EQ(window.boxes[RosterBox::CoachName], "Corvin Pellaway III");
    }
}

}  // namespace
