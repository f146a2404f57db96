#include "roster/autosave.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "recording_settings_store.h"
#include "roster/roster_persistence.h"

using namespace kelvaron;
using roster::Autosave;
using roster::Player;
using roster::Roster;
using test::RecordingSettingsStore;

namespace {

const QString kLabel = "in Kelvaron2021/08/31.Form1.Autosave ";

Roster teamRoster(const QString& team, int players = 2) {
    Roster roster;
    roster.team = team;
    roster.coachName = "Rhea Calloway";
    for (int i = 0; i < players; ++i)
        roster.players.push_back(Player{QString("Player %1").arg(i + 1), "3/14/2012", {}, {}, {}});
    return roster;
}

struct DebounceCase {
    const char* name;
    std::vector<Autosave::Millis> changes;
    std::optional<Autosave::Millis> due;
};

TEST(AutosaveSchedule, AQuietMomentAfterTheLastChangeButNoLaterThanTheLimit) {
    const DebounceCase cases[] = {
        {"no change", {}, std::nullopt},
        {"one change", {0}, 1000},
        {"a second change pushes the write back", {0, 500}, 1500},
        {"a pause shorter than the quiet moment", {0, 900}, 1900},
        {"steady typing is written at the limit", {0, 500, 1000, 1500}, 2000},
        {"typing that never pauses", {0, 300, 600, 900, 1200, 1500, 1800, 1999}, 2000},
        {"the limit counts from the first change", {100, 1000, 1600}, 2100},
    };
    for (const DebounceCase& c : cases) {
        RecordingSettingsStore store;
        Autosave autosave(store, Roster{}, kLabel);
        for (Autosave::Millis t : c.changes) autosave.changed(t);
        EXPECT_EQ(autosave.dueAt(), c.due) << c.name;
        EXPECT_EQ(autosave.pending(), c.due.has_value()) << c.name;
        EXPECT_TRUE(store.writes.empty()) << c.name << ": a change alone writes nothing";
    }
}

TEST(AutosaveSchedule, WritesWhenDueWithTheKeysAndOrderOfTheClose) {
    RecordingSettingsStore store;
    Autosave autosave(store, teamRoster("Old"), kLabel);
    const Roster typed = teamRoster("Flying Bears", 3);
    std::vector<shell::TrapReport> reports;

    autosave.changed(0);
    EXPECT_FALSE(autosave.writeIfDue(999, typed, shell::collectInto(reports)));
    EXPECT_TRUE(store.writes.empty());
    EXPECT_TRUE(autosave.writeIfDue(1000, typed, shell::collectInto(reports)));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(store.commits, 1);
    EXPECT_FALSE(autosave.pending());
    EXPECT_EQ(autosave.written(), typed);
    // Nothing waits after the write: the next timer finds nothing to do.
    EXPECT_FALSE(autosave.writeIfDue(5000, typed, shell::collectInto(reports)));
    EXPECT_EQ(store.commits, 1);

    // Exactly what closing the main window writes, key for key and in order.
    RecordingSettingsStore closing;
    shell::Trap trap(kLabel, shell::collectInto(reports));
    roster::saveRoster(typed, closing, trap);
    EXPECT_EQ(store.writes, closing.writes);
    EXPECT_EQ(store.values, closing.values);
}

// After the first write, a write saves only what changed, and the store ends
// as the close would leave it: an edited cell, a row added, a row removed.
TEST(AutosaveSchedule, LaterWritesSaveWhatChangedAndLeaveTheStoreAsTheCloseWould) {
    RecordingSettingsStore store;
    Autosave autosave(store, Roster{}, kLabel);
    std::vector<shell::TrapReport> reports;
    Roster typed = teamRoster("Flying Bears", 3);
    ASSERT_TRUE(autosave.write(typed, shell::collectInto(reports)));

    struct Step {
        const char* what;
        std::function<void(Roster&)> edit;
        QStringList keys;  // what the write saves
    } steps[] = {
        {"a cell",
         [](Roster& r) { r.players[1].phone = QStringLiteral("555 0199"); },
         {roster::rowKey(2, 2)}},
        {"a box", [](Roster& r) { r.coachName = QStringLiteral("Rhea"); }, {"13 Coach's Name"}},
        {"a row added",
         [](Roster& r) {
             r.players.push_back(roster::Player{QStringLiteral("New"), {}, {}, {}, {}});
         },
         {"RowCount", roster::rowKey(0, 4), roster::rowKey(1, 4), roster::rowKey(2, 4),
          roster::rowKey(3, 4), roster::rowKey(4, 4)}},
        {"a row removed", [](Roster& r) { r.players.erase(r.players.begin()); }, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit(typed);
        store.writes.clear();
        ASSERT_TRUE(autosave.write(typed, shell::collectInto(reports)));
        if (!step.keys.isEmpty()) {
            EXPECT_EQ(store.writes, step.keys);
        }
        RecordingSettingsStore closing;
        closing.values = store.values;  // what an earlier close left behind
        shell::Trap trap(kLabel, shell::collectInto(reports));
        roster::saveRoster(typed, closing, trap);
        EXPECT_EQ(store.values, closing.values);
    }
    EXPECT_TRUE(reports.empty());
}

TEST(AutosaveSchedule, NothingIsWrittenWhileNothingChanged) {
    RecordingSettingsStore store;
    const Roster loaded = teamRoster("Flying Bears");
    Autosave autosave(store, loaded, kLabel);
    std::vector<shell::TrapReport> reports;

    // A change that was undone before the write (typed, then erased).
    autosave.changed(0);
    EXPECT_TRUE(autosave.writeIfDue(1000, loaded, shell::collectInto(reports)));
    EXPECT_TRUE(autosave.write(loaded, shell::collectInto(reports)));
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(store.commits, 0);
    EXPECT_EQ(autosave.writes(), 0);
    EXPECT_FALSE(autosave.pending());
}

// Keys every 100 ms for ten seconds, the timer looked at every 10 ms as the
// window's timer would: no change waits longer than the limit, the writes
// come at the limit while the typing goes on, and stop when it stops.
TEST(AutosaveSchedule, SteadyTypingLosesAtMostTheLimit) {
    RecordingSettingsStore store;
    Autosave autosave(store, Roster{}, kLabel);
    std::vector<shell::TrapReport> reports;
    Roster roster;
    std::vector<Autosave::Millis> writeTimes;
    Autosave::Millis oldestUnwritten = -1;  // the oldest change not written, -1 when none
    Autosave::Millis longestWait = 0;
    for (Autosave::Millis t = 0; t <= 20000; t += 10) {
        if (t < 10000 && t % 100 == 0) {
            roster.team += QChar(static_cast<char16_t>(u'a' + (t / 100) % 26));
            autosave.changed(t);
            if (oldestUnwritten < 0) oldestUnwritten = t;
        }
        if (autosave.writeIfDue(t, roster, shell::collectInto(reports))) {
            writeTimes.push_back(t);
            longestWait = std::max(longestWait, t - oldestUnwritten);
            oldestUnwritten = -1;
        }
    }
    EXPECT_LE(longestWait, Autosave::kLimitMs);
    ASSERT_FALSE(writeTimes.empty());
    // At the limit each time; the last key (9900) is within the limit of the last write.
    EXPECT_EQ(writeTimes, (std::vector<Autosave::Millis>{2000, 4100, 6200, 8300, 10400}));
    EXPECT_EQ(autosave.written(), roster);
    EXPECT_TRUE(reports.empty());
}

TEST(AutosaveSchedule, AStoreThatKeepsFailingIsReportedOnceUntilAWriteSucceeds) {
    RecordingSettingsStore store;
    Autosave autosave(store, Roster{}, kLabel);
    std::vector<shell::TrapReport> reports;
    store.commitFailure = "Cannot save the settings file: the disk is full";

    EXPECT_FALSE(autosave.write(teamRoster("A"), shell::collectInto(reports)));
    EXPECT_FALSE(autosave.write(teamRoster("AB"), shell::collectInto(reports)));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].label, kLabel);
    EXPECT_EQ(reports[0].line, 132);
    EXPECT_EQ(reports[0].description, "Cannot save the settings file: the disk is full");
    EXPECT_EQ(autosave.written(), Roster{});  // the store is not known to hold it

    store.commitFailure.clear();
    EXPECT_TRUE(autosave.write(teamRoster("AB"), shell::collectInto(reports)));
    EXPECT_EQ(autosave.written(), teamRoster("AB"));
    store.commitFailure = "the disk is full again";
    EXPECT_FALSE(autosave.write(teamRoster("ABC"), shell::collectInto(reports)));
    EXPECT_EQ(reports.size(), 2u);
}

}  // namespace
