#include "roster/autosave.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "roster/roster_persistence.h"

namespace kelvaron::roster {

Autosave::Autosave(shell::SettingsStore& store, Roster written, QString label, Millis quietMs,
                   Millis limitMs)
    : store_(store),
      written_(std::move(written)),
      label_(std::move(label)),
      quietMs_(quietMs),
      limitMs_(limitMs) {}

void Autosave::changed(Millis now) {
    if (!firstChange_) firstChange_ = now;
    lastChange_ = now;
}

std::optional<Autosave::Millis> Autosave::dueAt() const {
    if (!firstChange_) return std::nullopt;
    return std::min(lastChange_ + quietMs_, *firstChange_ + limitMs_);
}

bool Autosave::writeIfDue(Millis now, const Roster& roster, const shell::TrapReporter& reporter) {
    const std::optional<Millis> due = dueAt();
    if (!due || now < *due) return false;
    write(roster, reporter);
    return true;
}

bool Autosave::write(const Roster& roster, const shell::TrapReporter& reporter) {
    firstChange_.reset();
    if (roster == written_) return true;
    std::vector<shell::TrapReport> failures;
    shell::Trap trap(label_, shell::collectInto(failures));
    // The first write saves everything (the store may hold less than the
    // roster read at start-up: a first run's blank rows, a damaged count);
    // later ones what changed since the last that succeeded.
    if (storeHoldsWritten_)
        saveRosterChanges(written_, roster, store_, trap);
    else
        saveRoster(roster, store_, trap);
    ++writes_;
    if (failures.empty()) {
        written_ = roster;
        storeHoldsWritten_ = true;
        failing_ = false;
        return true;
    }
    if (!failing_ && reporter) reporter(failures.front());
    failing_ = true;
    return false;
}

}  // namespace kelvaron::roster
