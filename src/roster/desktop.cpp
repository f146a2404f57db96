#include "roster/desktop.h"

#include <memory>

#include "preview/form2.h"
#include "spreadsheet/application.h"
#include "workbook/generate_report.h"

#include <QApplication>
#include <QFont>
#include <QSessionManager>
#include <cstdio>
#include <functional>

#include "roster/form1.h"
#include "shell/file_helpers.h"

namespace kelvaron::roster {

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

// Starts and releases a spreadsheet engine instance for the start-up check.
std::function<void()> desktopEngineStarter() {
    return [] { spreadsheet::Application::verifyAvailable(); };
}

// The preview window as the generation's hand-over target. The first
// hand-over creates the window (which runs its load); it lives for the run.
class PreviewWindow : public workbook::PreviewTarget {
public:
    explicit PreviewWindow(Form1& mainWindow) : mainWindow_(mainWindow) {}

    void setPicture(const QImage& picture) override { window().setPicture(picture); }
    void setExcelFile(const QString& fileName) override { window().setExcelFile(fileName); }
    void showPreview() override { window().showPreview(); }

private:
    preview::Form2& window() {
        if (!form2_) form2_ = std::make_unique<preview::Form2>([this] { mainWindow_.showWindow(); });
        return *form2_;
    }

    Form1& mainWindow_;
    std::unique_ptr<preview::Form2> form2_;
};

// Start Creating Template runs the generation and hands over to the preview.
void wireStartCreatingTemplate(Form1& form, PreviewWindow& preview) {
    form.setStartCreatingTemplate([&form, &preview] { workbook::PushButton22_Click(form, preview); });
}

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
    QApplication::setApplicationName(QString::fromLatin1(shell::kProductName));
    QApplication::setApplicationVersion(QStringLiteral(KELVARON_VERSION));
    // Where fontconfig knows no Arial, its metric twin stands in.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));

    Form1 form;
    form.setEngineStarter(desktopEngineStarter());
    PreviewWindow preview(form);
    wireStartCreatingTemplate(form, preview);
    form.setEndProgram([] { QCoreApplication::exit(0); });
    // Logging out saves the roster the same way as closing the window.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager&) { form.Form_QueryUnload(); });

    if (!form.Form_Load()) return 1;  // the spreadsheet engine cannot be started
    form.showCentred();
    return app.exec();
}

}  // namespace kelvaron::roster
