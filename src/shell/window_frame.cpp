/*
 * Builds the window's layout with a menu bar slot above one fixed-size child.
 */
#include "shell/window_frame.h"

#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

namespace kelvaron::shell {

WindowFrame addMenuBarAndClientArea(QWidget& window, QSize clientSize) {
    auto* clientArea = new QWidget(&window);
    clientArea->setObjectName(QStringLiteral("ClientArea"));
    clientArea->setFixedSize(clientSize);
    auto* menuBar = new QMenuBar(&window);
    menuBar->setObjectName(QStringLiteral("MenuBar"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(clientArea);
    // SetFixedSize makes the window follow the layout's size hint, which is the menu bar plus the
    // fixed client area, so the window cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return {clientArea, menuBar};
}

}  // namespace kelvaron::shell
