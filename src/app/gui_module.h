#pragma once
// What the program does with Qt Gui, Widgets and Print Support: the desktop
// program, and the drawing of a headless run's picture and PDF. It is a
// module of its own (kelvaron-gui.so), loaded only when a window, a picture
// or a PDF is wanted: a command that writes workbooks alone starts with Qt
// Core and never loads the graphics libraries.

#include <memory>
#include <optional>

#include "app/headless_outputs.h"
#include "roster/roster.h"
#include "workbook/generation.h"

class QCoreApplication;

namespace kelvaron::app {

struct GuiModule {
    // The version the module was built as; the program loads only its own.
    const char* version;
    // The desktop program (see desktop.h).
    int (*runDesktop)(int argc, char** argv);
    // A QGuiApplication, for drawing without a window.
    std::unique_ptr<QCoreApplication> (*makeGuiApplication)(int& argc, char** argv);
    // Reads fontconfig's configuration and font caches (a few milliseconds),
    // which Qt Gui's font database does on its first use otherwise. Any
    // thread, before or while the application object is made.
    void (*startFontConfiguration)();
    // The template's fonts loaded for drawing on this thread.
    void (*loadTemplateFonts)();
    // The picture's layout, once the workbook is generated.
    void (*layOutPictureStrips)(workbook::Generation& generation);
    // The PDF made and the picture file written (see headless_outputs.h).
    std::optional<OutputFailure> (*makeDrawnOutputs)(const workbook::Generation& generation,
                                                     const roster::Roster& roster,
                                                     const HeadlessOutputs& outputs,
                                                     MadeFiles& files);
};

// The module: the one set with setGuiModule (a program that links it, such
// as the tests), else the one loaded from beside the program or from where
// it is installed. When it cannot be loaded, says why on stderr and ends the
// process with exit code 1.
const GuiModule& guiModule();
void setGuiModule(const GuiModule& module);

// The module's table, in the module itself (and in programs linking it).
const GuiModule& linkedGuiModule();

}  // namespace kelvaron::app
