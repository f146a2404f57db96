#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include "shell/qt_user_interaction.h"

int main(int argc, char** argv) {
    // Test discovery and CI run without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As in the desktop program: message boxes with Qt widgets unless a test
    // installs its double.
    kelvaron::shell::useQtUserInteraction();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
