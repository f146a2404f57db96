/*
 * Routes clipboard calls through clipboard(), which returns the double given to setClipboard or
 * else a function-static QtClipboard. The Qt calls look up the application's clipboard on each use
 * and throw Error when there is none.
 */
#include "spreadsheet/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet {

namespace {

QClipboard& systemClipboard() {
    // This is checked on every call, so a test without a graphical session fails only when it uses
    // the Qt clipboard.
    if (QGuiApplication::instance() == nullptr)
        throw Error("The clipboard is not available: no graphical session is running");
    QClipboard* board = QGuiApplication::clipboard();
    if (board == nullptr) throw Error("The clipboard is not available");
    return *board;
}

Clipboard* installed = nullptr;

}  // namespace

void QtClipboard::setImage(const QImage& image) { systemClipboard().setImage(image); }

QImage QtClipboard::image() { return systemClipboard().image(); }

Clipboard& clipboard() {
    static QtClipboard qtClipboard;
    return installed != nullptr ? *installed : qtClipboard;
}

void setClipboard(Clipboard* clipboard) { installed = clipboard; }

}  // namespace kelvaron::spreadsheet
