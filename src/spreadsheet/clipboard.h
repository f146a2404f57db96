#pragma once
// The seam where the system clipboard stands. The program uses the Qt
// clipboard; tests install a double that keeps the picture in memory or
// refuses it for a while.

#include <QImage>

namespace kelvaron::spreadsheet {

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's content with the picture.
    virtual void setImage(const QImage& image) = 0;
    // The picture on the clipboard; a null image when it holds none. May
    // throw when the clipboard cannot be read at the moment.
    virtual QImage image() = 0;
};

// The clipboard of the running QGuiApplication. Throws Error when there is
// no QGuiApplication.
class QtClipboard : public Clipboard {
  public:
    void setImage(const QImage& image) override;
    QImage image() override;
};

// The clipboard in use: the Qt one unless a test installed another.
// setClipboard(nullptr) restores the Qt one.
Clipboard& clipboard();
void setClipboard(Clipboard* clipboard);

}  // namespace kelvaron::spreadsheet
