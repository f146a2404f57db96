#include "app/desktop.h"

#include <QApplication>
#include <QFont>
#include <QSessionManager>
#include <cstdio>
#include <memory>

#include "app/desktop_generation.h"
#include "app/end_signals.h"
#include "mainwindow/form1.h"
#include "preview/form2.h"
#include "preview/print_commands.h"
#include "shell/context.h"
#include "shell/file_helpers.h"
#include "shell/qt_user_interaction.h"
#include "spreadsheet/editing.h"
#include "workbook/scratch_files.h"

namespace kelvaron::app {

namespace {

// Why no window can open here, or "" when a display is there to try. The
// toolkit would abort the process without one.
QString missingDisplay() {
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const bool x11 =
        qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariable("DISPLAY").isEmpty();
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") &&
                         !qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty();
    if (platform.isEmpty())
        return x11 || wayland ? QString()
                              : QStringLiteral("DISPLAY and WAYLAND_DISPLAY are not set");
    if (platform.startsWith(QLatin1String("xcb")))
        return x11 ? QString() : QStringLiteral("QT_QPA_PLATFORM is xcb and DISPLAY is not set");
    if (platform.startsWith(QLatin1String("wayland")))
        return wayland
                   ? QString()
                   : QStringLiteral("QT_QPA_PLATFORM is wayland and WAYLAND_DISPLAY is not set");
    return {};  // offscreen, vnc and other platforms need no display variable
}

// The preview window as the generation's hand-over target. The first
// hand-over creates the window (which runs its load); it lives for the run.
class PreviewWindow : public PreviewTarget {
  public:
    PreviewWindow(const shell::Context& context, mainwindow::Form1& mainWindow)
        : context_(context), mainWindow_(mainWindow) {}

    void setPicture(const QImage& picture, bool grownTable) override {
        window().setPicture(picture, grownTable);
    }
    void setExcelFile(const QString& fileName) override { window().setExcelFile(fileName); }
    void showPreview() override { window().showPreview(); }

  private:
    preview::Form2& window() {
        if (!form2_)
            form2_ = std::make_unique<preview::Form2>(context_, [this] { mainWindow_.show(); });
        return *form2_;
    }

    const shell::Context& context_;
    mainwindow::Form1& mainWindow_;
    std::unique_ptr<preview::Form2> form2_;
};

}  // namespace

int runDesktop(int argc, char** argv) {
    const QString why = missingDisplay();
    if (!why.isEmpty()) {
        std::fprintf(stderr,
                     "kelvaron: no display to open the window on (%s); to fill a roster workbook "
                     "without a window use `kelvaron generate` (see `kelvaron --help`)\n",
                     qPrintable(why));
        return 1;
    }

    QApplication app(argc, argv);
    // The application's display name is left unset: Qt would add it to every
    // window title ("Question — Kelvaron"), and a message box's title is
    // exactly its own.
    QApplication::setApplicationName(QString::fromLatin1(shell::kProductName));
    QApplication::setApplicationVersion(QStringLiteral(KELVARON_VERSION));
    // The installed desktop entry (example.marrowfen.Kelvaron.desktop): the
    // desktop matches the windows to its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.marrowfen.Kelvaron"));
    // Where fontconfig knows no Arial, its metric twin stands in.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));

    // This run's generations keep their files in a private folder inside the
    // temporary folder, so two programs generating at the same moment never
    // read each other's template or workbook. When it cannot be made, the
    // temporary folder itself serves and the generation reports what fails.
    workbook::removeAbandonedScratchFolders();
    workbook::PrivateFolder privateFolder;
    const QString scratchFolder =
        privateFolder.isValid() ? privateFolder.path() : workbook::temporaryFolder();

    // What the windows talk to: the user's settings store, Qt's message
    // boxes and dialogs, the system print dialog, the machine's processes
    // and clock, the built-in template.
    shell::FileSettingsStore settings;
    shell::QtUserInteraction interaction;
    preview::QtPrintDialog printDialog;
    const shell::Context context{settings, interaction, printDialog};

    mainwindow::Form1 form(context);
    form.setEngineStarter([] { spreadsheet::verifyEngine(); });
    PreviewWindow preview(context, form);
    form.setGenerate([&form, &preview, &scratchFolder, &context] {
        workbook::GenerationOptions options;
        options.templateBytes = context.templateBytes;
        generateAndPreview(
            form.roster(), scratchFolder, preview, [&form] { form.hide(); }, context.interaction,
            options);
    });
    form.setEndProgram([] { QCoreApplication::exit(0); });
    // Logging out saves the roster the same way as closing the window.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager&) { form.Form_QueryUnload(); });

    // SIGTERM, SIGHUP and SIGINT save the roster as a close does and end the
    // program the ordinary way (the private folder goes with it).
    EndSignals endSignals([&form](int) { form.endBySignal(); });

    if (!form.Form_Load()) return 1;  // the spreadsheet engine cannot be started
    form.showCentred();
    return app.exec();
}

}  // namespace kelvaron::app
