#pragma once
// A window laid out as the desktop expects: a menu bar on top, the designed
// client area of fixed size below it. The window takes the height of both
// and cannot be resized.

#include <QSize>

class QMenuBar;
class QWidget;

namespace kelvaron::shell {

struct WindowFrame {
    QWidget* clientArea;  // object name "ClientArea"
    QMenuBar* menuBar;    // object name "MenuBar"
};

// Adds both to `window` (which owns them), the client area `clientSize`
// pixels.
WindowFrame addMenuBarAndClientArea(QWidget& window, QSize clientSize);

}  // namespace kelvaron::shell
