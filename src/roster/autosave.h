#pragma once
// Keeps the settings store's roster close behind what the user types, so a
// program that is killed, crashes or loses its power loses at most the last
// moments of typing.
//
// A change only notes the time; nothing is written then. The write comes a
// quiet moment after the last change (kQuietMs), and while changes keep
// coming without a pause, no later than kLimitMs after the first change that
// is not written yet. Whoever owns the timer asks dueAt() when to come back
// and calls writeIfDue() then:
//
//     autosave.changed(now);                      // on every edit: no I/O
//     timer.start(*autosave.dueAt() - now);       // when not running yet
//     ...
//     autosave.writeIfDue(now, roster, report);   // at the timer
//
// The first write saves the whole roster; later ones what differs from the
// roster last written (saveRosterChanges: the same store afterwards as the
// close of the main window gives, the whole file replaced at once) and is left out when the
// roster equals the one last written, so nothing is written while nothing
// changes. Times are milliseconds of any steady clock.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "roster/roster.h"
#include "shell/error_trap.h"
#include "shell/settings_store.h"

namespace kelvaron::roster {

class Autosave {
  public:
    using Millis = std::int64_t;
    // A quiet moment after the last change.
    static constexpr Millis kQuietMs = 1000;
    // The longest a change waits while the changes go on.
    static constexpr Millis kLimitMs = 2000;

    // `written`: the roster the store holds now (as loaded at start-up).
    // `label`: the location label failed writes are reported under.
    Autosave(shell::SettingsStore& store, Roster written, QString label, Millis quietMs = kQuietMs,
             Millis limitMs = kLimitMs);

    // The roster changed at `now`.
    void changed(Millis now);
    // When the next write is due; std::nullopt when no change waits.
    std::optional<Millis> dueAt() const;
    bool pending() const { return firstChange_.has_value(); }

    // Writes `roster` when a write is due at `now`; returns whether it was due.
    // Failures of the store go to `reporter` (see write).
    bool writeIfDue(Millis now, const Roster& roster, const shell::TrapReporter& reporter);
    // Writes `roster` now, due or not, unless the store already holds it.
    // Returns true when the store holds `roster` afterwards. A failing write
    // goes to `reporter` only when the write before it succeeded: a store
    // that keeps failing (a full disk) is reported once, not at every pause
    // in the typing. Nothing waits afterwards either way; a failed write is
    // tried again at the next change.
    bool write(const Roster& roster, const shell::TrapReporter& reporter);

    // The roster the store was last known to hold.
    const Roster& written() const { return written_; }
    // Writes done so far (left-out ones not counted).
    int writes() const { return writes_; }

  private:
    shell::SettingsStore& store_;
    Roster written_;
    QString label_;
    Millis quietMs_;
    Millis limitMs_;
    std::optional<Millis> firstChange_;  // the first change not written yet
    Millis lastChange_ = 0;
    bool failing_ = false;            // the last write failed and was reported
    bool storeHoldsWritten_ = false;  // a write of ours succeeded
    int writes_ = 0;
};

}  // namespace kelvaron::roster
