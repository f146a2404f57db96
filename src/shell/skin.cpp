#include "shell/skin.h"

#include <QWidget>

namespace kelvaron::shell {

void ApplySkin(QWidget&) {}
void ApplySystemFaceColour(QWidget&) {}

}  // namespace kelvaron::shell
