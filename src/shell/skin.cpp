#include "shell/skin.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include "shell/file_helpers.h"
#include "shell/skin_engine.h"

namespace kelvaron::shell {

namespace {

void paintFaceColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

// A plain frame: a group box, or a QFrame used as a bare container (not one
// of its subclasses such as labels, grids or scroll areas).
bool isFrame(const QWidget& widget) {
    return qobject_cast<const QGroupBox*>(&widget) ||
           widget.metaObject() == &QFrame::staticMetaObject;
}

// A widget that belongs to another control's inside (the grid's editors and
// headers) is no control of the window of its own.
bool insideItemView(const QWidget& widget, const QWidget& window) {
    for (const QWidget* w = widget.parentWidget(); w && w != &window; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w)) return true;
    return false;
}

void paintControls(QWidget& window, bool includePictures) {
    const QColor colour = systemFaceColour();
    paintFaceColour(window, colour);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (control->isWindow() || insideItemView(*control, window)) continue;
        const bool picture = isPictureSurface(*control);
        if (picture) {
            if (includePictures) paintFaceColour(*control, colour);
            continue;
        }
        if (isFrame(*control) || qobject_cast<QLabel*>(control) ||
            qobject_cast<QRadioButton*>(control) || qobject_cast<QCheckBox*>(control))
            paintFaceColour(*control, colour);
    }
}

}  // namespace

QString skinFilePath() {
    // Without a known application folder there is no skin file (never "/x/o.cjs").
    const QString folder = applicationFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/x/o.cjs");
}

bool isListedOrdinaryFile(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.isEmpty()) return false;
    // Listing without QDir::Hidden and QDir::System leaves out dot files,
    // folders, broken links and special files, as an ordinary listing does.
    const QStringList listed = info.dir().entryList(QStringList{name}, QDir::Files);
    return listed.contains(name);
}

QColor systemFaceColour() {
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

void markPictureSurface(QWidget& widget) { widget.setProperty(kPictureSurfaceProperty, true); }

bool isPictureSurface(const QWidget& widget) {
    return widget.property(kPictureSurfaceProperty).toBool() ||
           widget.objectName().startsWith(QStringLiteral("picture"), Qt::CaseInsensitive);
}

void ApplySkin(QWidget& mainWindow) {
    QtSkinEngine engine;
    ApplySkin(mainWindow, skinFilePath(), engine);
}

void ApplySkin(QWidget& mainWindow, const QString& skinFile, SkinEngine& engine) {
    if (!isListedOrdinaryFile(skinFile)) return;
    paintControls(mainWindow, true);
    engine.loadSkin(skinFile, QString());
    engine.setOptions(engine.options() | kSkinOptionWindow);
    engine.setEnabled(true);
    engine.setApplyToChildren(true);
    engine.applyTo(mainWindow);
}

void ApplySystemFaceColour(QWidget& window) { paintControls(window, false); }

}  // namespace kelvaron::shell
