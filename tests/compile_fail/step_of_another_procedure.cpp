// Must not compile: a trap of one procedure given a step of another. The
// build's error names the trap of ZoomInClick called with a step of
// ZoomOutClick.

#include "shell/step_trap.h"

namespace {

constexpr kelvaron::shell::Procedure ZoomInClick{"Form9", "ZoomIn_Click"};
constexpr kelvaron::shell::Procedure ZoomOutClick{"Form9", "ZoomOut_Click"};
constexpr kelvaron::shell::Step<ZoomInClick> ZoomIn{100};
constexpr kelvaron::shell::Step<ZoomOutClick> ZoomOut{100};

}  // namespace

void zoomIn() {
    kelvaron::shell::StderrUserInteraction ui;
    kelvaron::shell::StepTrap<ZoomInClick> trap(ui);
    trap(ZoomIn, [] {});
    trap(ZoomOut, [] {});
}
