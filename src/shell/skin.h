#pragma once
// The window skin: when the skin file x/o.cjs sits beside the executable, the
// main window takes the system face colour and the skin engine applies the
// file to it.

class QWidget;

namespace kelvaron::shell {

// Skins the main window when the skin file is present; throws on failure.
void ApplySkin(QWidget& mainWindow);
// Gives the window and its frames, labels, option buttons and check boxes the
// system face colour.
void ApplySystemFaceColour(QWidget& window);

}  // namespace kelvaron::shell
