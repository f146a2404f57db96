// Must not compile: a trap of one procedure given a step of another. The
// build's error names stepBelongsToAnotherProcedure.

#include "shell/step_trap.h"

namespace {

enum class Procedure { ZoomIn, ZoomOut };
enum class Step { StepZoomIn, StepZoomOut };

constexpr kelvaron::shell::ProcedureName<Procedure> kNames[] = {
    {Procedure::ZoomIn, "Form9", "ZoomIn_Click"},
    {Procedure::ZoomOut, "Form9", "ZoomOut_Click"},
};
constexpr kelvaron::shell::StepLine<Procedure, Step> kLines[] = {
    {Step::StepZoomIn, Procedure::ZoomIn, 100},
    {Step::StepZoomOut, Procedure::ZoomOut, 100},
};
constexpr kelvaron::shell::ReportTable kTable{kNames, kLines};

}  // namespace

void zoomIn() {
    kelvaron::shell::StderrUserInteraction ui;
    kelvaron::shell::StepTrap<kTable, Procedure::ZoomIn> trap(ui);
    trap(Step::StepZoomIn, [] {});
    trap(Step::StepZoomOut, [] {});
}
