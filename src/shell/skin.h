#pragma once
// The window skin: when the skin file x/o.cjs sits beside the executable, the
// main window and its plain controls take the system face colour and the skin
// engine applies the file to the window. The preview window takes the face
// colour without a skin.

#include <QColor>
#include <QString>

class QWidget;

namespace kelvaron::shell {

class SkinEngine;

// The skin file: the application folder followed by "/x/o.cjs"; empty when
// the application folder is not known.
QString skinFilePath();

// True when the directory listing of ordinary files shows the file at
// `path`: a regular file (or a link to one) whose name does not start with a
// point. Hidden files (names starting with a point), folders and special
// files are not listed, so they count as absent.
bool isListedOrdinaryFile(const QString& path);

// The system's face colour: the button colour of the application palette.
QColor systemFaceColour();

// Widgets showing a picture carry this property set to true (or have an
// object name starting with "Picture", any case): ApplySkin gives them the
// face colour, ApplySystemFaceColour leaves them alone.
inline constexpr const char* kPictureSurfaceProperty = "kelvaronPictureSurface";
void markPictureSurface(QWidget& widget);
bool isPictureSurface(const QWidget& widget);

// Skins the main window when the skin file is listed: the window, its frames,
// labels, option buttons, check boxes and picture surfaces take the face
// colour, then the engine loads the file and applies it in five calls (load,
// read the options and write them back with the window option, enable,
// children on, apply). Nothing changes when the file is absent. Throws on a
// failure; colours already changed stay and later engine calls are not made.
void ApplySkin(QWidget& mainWindow);
void ApplySkin(QWidget& mainWindow, const QString& skinFile, SkinEngine& engine);

// Gives the window and its frames, labels, option buttons and check boxes
// (not picture surfaces) the system face colour.
void ApplySystemFaceColour(QWidget& window);

}  // namespace kelvaron::shell
