// Draws the program's icon from one list of shapes and writes it in the
// layout of the hicolor icon theme:
//
//     build_icons FOLDER
//
//     FOLDER/hicolor/scalable/apps/kelvaron.svg
//     FOLDER/hicolor/<n>x<n>/apps/kelvaron.png   for n = 16, 24, 32, 48, 64, 128, 256
//
// The picture: a roster sheet (a header band and player rows, each with a
// round marker) on a rounded navy square, in the colours of the roster
// template. The window icon (resources/kelvaron.png) is the 64-pixel one.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <vector>

namespace {

// The drawing is laid out on a 256-unit square.
constexpr double kCanvas = 256;

struct Shape {
    enum Kind { RoundedRect, Circle } kind;
    double x, y, width, height;  // a circle's bounding square
    double radius;               // corner radius of a rounded rectangle
    const char* colour;          // #rrggbb
};

std::vector<Shape> shapes() {
    std::vector<Shape> s = {
        {Shape::RoundedRect, 16, 16, 224, 224, 40, "#3a4a7e"},  // navy ground
        {Shape::RoundedRect, 52, 36, 152, 184, 12, "#fdf6d7"},  // cream sheet
        {Shape::RoundedRect, 66, 52, 124, 30, 6, "#c8372d"},    // header band
    };
    for (int row = 0; row < 4; ++row) {
        const double top = 98 + row * 29;
        s.push_back({Shape::Circle, 66, top, 18, 18, 0, "#3a4a7e"});
        s.push_back({Shape::RoundedRect, 92, top + 3, 98, 12, 6, "#9fb2dc"});
    }
    return s;
}

QByteArray svg() {
    QByteArray out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out +=
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 256 256\">\n";
    for (const Shape& shape : shapes()) {
        if (shape.kind == Shape::Circle)
            out += QString("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n")
                       .arg(shape.x + shape.width / 2)
                       .arg(shape.y + shape.height / 2)
                       .arg(shape.width / 2)
                       .arg(shape.colour)
                       .toUtf8();
        else
            out += QString(
                       "  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                       "fill=\"%6\"/>\n")
                       .arg(shape.x)
                       .arg(shape.y)
                       .arg(shape.width)
                       .arg(shape.height)
                       .arg(shape.radius)
                       .arg(shape.colour)
                       .toUtf8();
    }
    out += "</svg>\n";
    return out;
}

QImage png(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kCanvas, size / kCanvas);
    painter.setPen(Qt::NoPen);
    for (const Shape& shape : shapes()) {
        painter.setBrush(QColor(QString::fromLatin1(shape.colour)));
        const QRectF rect(shape.x, shape.y, shape.width, shape.height);
        if (shape.kind == Shape::Circle)
            painter.drawEllipse(rect);
        else
            painter.drawRoundedRect(rect, shape.radius, shape.radius);
    }
    return image;
}

bool write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: build_icons FOLDER\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor");
    bool ok = write(root + QStringLiteral("/scalable/apps/kelvaron.svg"), svg());
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path = root + QStringLiteral("/%1x%1/apps/kelvaron.png").arg(size);
        QDir().mkpath(QFileInfo(path).absolutePath());
        ok = png(size).save(path, "PNG") && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "build_icons: cannot write the icons under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
