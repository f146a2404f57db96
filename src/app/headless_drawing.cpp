// What a headless run does with Qt Gui: the application that draws, the
// fonts, the picture's layout and the drawn files. It lives in the drawing
// module, which the program loads only when a picture or PDF is wanted.

#include <fontconfig/fontconfig.h>

#include <QGuiApplication>
#include <QImage>
#include <exception>
#include <memory>

#include "app/desktop.h"
#include "app/gui_module.h"
#include "app/headless_outputs.h"
#include "workbook/picture_file.h"
#include "workbook/picture_generation.h"
#include "workbook/roster_pdf.h"

namespace kelvaron::app {

std::optional<OutputFailure> makeDrawnOutputs(const workbook::Generation& generation,
                                              const roster::Roster& roster,
                                              const HeadlessOutputs& outputs, MadeFiles& files) {
    if (!outputs.pdf.isEmpty()) {
        const QString title =
            roster.team.trimmed().isEmpty() ? QStringLiteral("Team roster") : roster.team.trimmed();
        try {
            files.emplace_back(outputs.pdf, workbook::workbookPdf(generation.workbookFile, title));
        } catch (const std::exception& e) {
            return OutputFailure{outputs.pdf, QString::fromUtf8(e.what())};
        }
    }

    if (!outputs.picture.isEmpty()) {
        std::optional<workbook::PictureSource> source;
        if (generation.pictureStrips)
            source = workbook::pictureSource(*generation.pictureStrips);
        else if (generation.picture && !generation.picture->isNull())
            source = workbook::pictureSource(*generation.picture);
        else
            return OutputFailure{outputs.picture,
                                 QStringLiteral("the sheet has no picture (the roster is empty)")};
        try {
            workbook::writePictureFile(outputs.picture, *source);
        } catch (const std::exception& e) {
            return OutputFailure{outputs.picture, reasonOnly(outputs.picture, e)};
        }
    }

    return std::nullopt;
}

namespace {

std::unique_ptr<QCoreApplication> makeGuiApplication(int& argc, char** argv) {
    return std::make_unique<QGuiApplication>(argc, argv);
}

void startFontConfiguration() { FcInit(); }

const GuiModule kLinkedModule{
    KELVARON_VERSION,
    runDesktop,
    makeGuiApplication,
    startFontConfiguration,
    workbook::loadTemplateFonts,
    workbook::layOutPictureStrips,
    makeDrawnOutputs,
};

}  // namespace

const GuiModule& linkedGuiModule() { return kLinkedModule; }

}  // namespace kelvaron::app

// The module's one entry point, found by name when the program loads it.
extern "C" __attribute__((visibility("default"))) const kelvaron::app::GuiModule*
kelvaron_gui_module() {
    return &kelvaron::app::linkedGuiModule();
}
