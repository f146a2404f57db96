#pragma once
// Report tables. A window names each trapped procedure once, with the owner
// and procedure names of its label, and each statement the procedure runs
// once, with the line number its failure report shows:
//
//     namespace Procedure {
//     inline constexpr shell::Procedure Load{"Form1", "Form_Load"};
//     }
//     namespace Step {
//     inline constexpr shell::Step<Procedure::Load> ApplySkin{102};
//     }
//
// and a handler reads as its list of steps:
//
//     StepTrap<Procedure::Load> trap(ui);
//     trap(Step::ApplySkin, [&] { ... });
//
// A step is typed by its procedure, so a step of another procedure does not
// compile. The tables are the one place that holds every label and line a
// user can meet.

#include <QString>
#include <cassert>
#include <map>
#include <utility>
#include <vector>

#include "shell/error_trap.h"

namespace kelvaron::shell {

// A trapped procedure: the owner and procedure names of its label.
struct Procedure {
    const char* owner;
    const char* name;
};

// "in Kelvaron2021/08/31.<owner>.<procedure> "
inline QString label(const Procedure& procedure) {
    return locationLabel(procedure.owner, procedure.name);
}

// A statement of procedure P and its number. A statement run once per item
// (per column, per field) is numbered line + stride * index for index <
// count; one run inside a repeated group as well (per example player) adds
// groupStride * group for group < groups.
template <const Procedure& P>
struct Step {
    int line;
    int count = 1;
    int stride = 2;
    int groups = 1;
    int groupStride = 0;

    constexpr int lineOf(int group, int index) const {
        assert(group >= 0 && group < groups && index >= 0 && index < count);
        return line + groupStride * group + stride * index;
    }
};

// Every (label, line) that more than one statement among `steps` reports;
// a repeated statement reports one line per item of each group.
template <const Procedure&... P>
std::vector<std::pair<QString, int>> sharedLines(const Step<P>&... steps) {
    std::map<std::pair<QString, int>, int> uses;
    const auto count = [&uses](const QString& where, const auto& step) {
        for (int group = 0; group < step.groups; ++group)
            for (int index = 0; index < step.count; ++index)
                ++uses[{where, step.lineOf(group, index)}];
    };
    (count(label(P), steps), ...);
    std::vector<std::pair<QString, int>> shared;
    for (const auto& [where, times] : uses)
        if (times > 1) shared.push_back(where);
    return shared;
}

// The trap of procedure P: statements are given by their step. It is a plain
// Trap for code below the windows that numbers its own statements under this
// procedure's label; the plain trap's numbered call is hidden here.
template <const Procedure& P>
class StepTrap : public Trap {
  public:
    explicit StepTrap(UserInteraction& ui) : Trap(shell::label(P), ui) {}
    explicit StepTrap(TrapReporter reporter) : Trap(shell::label(P), std::move(reporter)) {}

    // Runs the step; a failure is reported with its line and the procedure
    // goes on with its next step.
    template <class Statement>
    void operator()(const Step<P>& step, Statement&& statement) {
        Trap::operator()(step.lineOf(0, 0), std::forward<Statement>(statement));
    }
    // The step run for item `index` of its list.
    template <class Statement>
    void operator()(const Step<P>& step, int index, Statement&& statement) {
        Trap::operator()(step.lineOf(0, index), std::forward<Statement>(statement));
    }
    // The step run for item `index` of repeated group `group`.
    template <class Statement>
    void operator()(const Step<P>& step, int group, int index, Statement&& statement) {
        Trap::operator()(step.lineOf(group, index), std::forward<Statement>(statement));
    }
};

}  // namespace kelvaron::shell
