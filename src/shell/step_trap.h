#pragma once
// Report tables. A window lists every statement its trapped procedures run,
// named for what the statement does, with the procedure label and the line
// number its failure report shows:
//
//     enum class Procedure { FormLoad, ... };
//     enum class Step { ApplySkin, ... };
//     inline constexpr ProcedureName<Procedure> kProcedureNames[] = {
//         {Procedure::FormLoad, "Form1", "Form_Load"}, ...};
//     inline constexpr StepLine<Procedure, Step> kStepLines[] = {
//         {Step::ApplySkin, Procedure::FormLoad, 102}, ...};
//     inline constexpr ReportTable kReports{kProcedureNames, kStepLines};
//
// and a handler reads as its list of steps:
//
//     StepTrap<kReports, Procedure::FormLoad> trap(ui);
//     trap(Step::ApplySkin, [&] { ... });
//
// A step of another procedure does not compile. The table is the one place
// that holds every label and line a user can meet.

#include <QString>
#include <cassert>
#include <cstddef>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "shell/error_trap.h"

namespace kelvaron::shell {

// A trapped procedure and the owner and procedure names of its label.
template <class Procedure>
struct ProcedureName {
    Procedure procedure;
    const char* owner;
    const char* name;
};

// A statement of a procedure and its number. A statement run once per item
// (per column, per field) is numbered line + stride * index for index <
// count; one run inside a repeated group as well (per example player) adds
// groupStride * group for group < groups.
template <class Procedure, class Step>
struct StepLine {
    Step step;
    Procedure procedure;
    int line;
    int count = 1;
    int stride = 2;
    int groups = 1;
    int groupStride = 0;
};

// A trap given a step of another procedure calls this function while its
// argument is checked at compile time; no constant expression may call it,
// so such a handler does not compile.
inline void stepBelongsToAnotherProcedure() {}

template <class Procedure, class Step>
struct ReportTable {
    std::span<const ProcedureName<Procedure>> procedures;
    std::span<const StepLine<Procedure, Step>> steps;

    // Rows are listed in the enums' order, so an enum value is its row's index.
    constexpr bool inEnumOrder() const {
        for (std::size_t i = 0; i < procedures.size(); ++i)
            if (static_cast<std::size_t>(procedures[i].procedure) != i) return false;
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (static_cast<std::size_t>(steps[i].step) != i) return false;
        return true;
    }

    constexpr const StepLine<Procedure, Step>& operator[](Step step) const {
        return steps[static_cast<std::size_t>(step)];
    }
    constexpr const ProcedureName<Procedure>& operator[](Procedure procedure) const {
        return procedures[static_cast<std::size_t>(procedure)];
    }

    // "in Kelvaron2021/08/31.<owner>.<procedure> "
    QString label(Procedure procedure) const {
        return locationLabel((*this)[procedure].owner, (*this)[procedure].name);
    }

    int line(Step step, int group, int index) const {
        const StepLine<Procedure, Step>& row = (*this)[step];
        assert(group >= 0 && group < row.groups && index >= 0 && index < row.count);
        return row.line + row.groupStride * group + row.stride * index;
    }

    // Every (label, line) that more than one statement reports.
    std::vector<std::pair<QString, int>> sharedLines() const {
        std::map<std::pair<QString, int>, int> uses;
        for (const StepLine<Procedure, Step>& row : steps)
            for (int group = 0; group < row.groups; ++group)
                for (int index = 0; index < row.count; ++index)
                    ++uses[{label(row.procedure), line(row.step, group, index)}];
        std::vector<std::pair<QString, int>> shared;
        for (const auto& [where, count] : uses)
            if (count > 1) shared.push_back(where);
        return shared;
    }
};

template <class Procedure, class Step, std::size_t P, std::size_t S>
ReportTable(const ProcedureName<Procedure> (&)[P], const StepLine<Procedure, Step> (&)[S])
    -> ReportTable<Procedure, Step>;

// The trap of one procedure of `kTable`: statements are given by their step.
// It is a plain Trap for code below the windows that numbers its own
// statements under this procedure's label; the plain trap's numbered call is
// hidden here.
template <const auto& kTable, auto kProcedure>
class StepTrap : public Trap {
    using Row = typename decltype(kTable.steps)::value_type;

  public:
    using Step = decltype(Row::step);

    // A step of this procedure.
    struct At {
        Step step;
        consteval At(Step s) : step(s) {  // converts implicitly on purpose
            if (kTable[s].procedure != kProcedure) stepBelongsToAnotherProcedure();
        }
    };

    explicit StepTrap(UserInteraction& ui) : Trap(kTable.label(kProcedure), ui) {}
    explicit StepTrap(TrapReporter reporter)
        : Trap(kTable.label(kProcedure), std::move(reporter)) {}

    // Runs the step; a failure is reported with its line and the procedure
    // goes on with its next step.
    template <class Statement>
    void operator()(At at, Statement&& statement) {
        Trap::operator()(kTable.line(at.step, 0, 0), std::forward<Statement>(statement));
    }
    // The step run for item `index` of its list.
    template <class Statement>
    void operator()(At at, int index, Statement&& statement) {
        Trap::operator()(kTable.line(at.step, 0, index), std::forward<Statement>(statement));
    }
    // The step run for item `index` of repeated group `group`.
    template <class Statement>
    void operator()(At at, int group, int index, Statement&& statement) {
        Trap::operator()(kTable.line(at.step, group, index), std::forward<Statement>(statement));
    }
};

}  // namespace kelvaron::shell
