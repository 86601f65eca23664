// Draws the program's icon, an open book with a ribbon on a blue tile, as
// PNG files: for png2icns, and for the desktop's icon theme at install time.
// Shapes only, no text, so the picture does not depend on the fonts of the
// machine that draws it.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <iterator>
#include <utility>

namespace {

// The sizes drawn when none are named. png2icns stores 256 pixels and up as
// JPEG 2000, which Qt's icns reader cannot decode (it warns on every start
// and drops those sizes), so the .icns stops at the largest size it keeps
// uncompressed.
constexpr int icnsSizes[] = {16, 32, 48, 128};
// Past this the picture gains nothing and the file only grows.
constexpr int largestSize = 1024;

// One page of the open book in a 1024-unit square; `side` is -1 for the
// left page and +1 for the right one.
QPainterPath pagePath(double side)
{
    const double spineX = 512;
    const double outerX = spineX + side * 360;
    QPainterPath path;
    path.moveTo(spineX, 330);
    path.cubicTo(spineX + side * 110, 270, outerX - side * 90, 265, outerX, 300);
    path.lineTo(outerX, 760);
    path.cubicTo(outerX - side * 90, 725, spineX + side * 110, 730, spineX, 790);
    path.closeSubpath();
    return path;
}

void drawIcon(QPainter &p)
{
    // Tile
    const QRectF tile(56, 56, 912, 912);
    QLinearGradient tileFill(tile.topLeft(), tile.bottomRight());
    tileFill.setColorAt(0.0, QColor(46, 110, 214));
    tileFill.setColorAt(1.0, QColor(18, 42, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(tileFill);
    p.drawRoundedRect(tile, 200, 200);

    // Shadow under the book
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(QRectF(170, 740, 684, 90));

    // Pages
    QLinearGradient pageFill(QPointF(152, 0), QPointF(872, 0));
    pageFill.setColorAt(0.0, QColor(236, 230, 214));
    pageFill.setColorAt(0.48, QColor(255, 253, 246));
    pageFill.setColorAt(0.52, QColor(255, 253, 246));
    pageFill.setColorAt(1.0, QColor(236, 230, 214));
    p.setBrush(pageFill);
    p.setPen(QPen(QColor(120, 100, 70), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(pagePath(-1));
    p.drawPath(pagePath(+1));

    // Lines of text: a word and its related words
    p.setPen(QPen(QColor(90, 100, 130), 22, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
        const double y = 400 + i * 72;
        const double lengthLeft = (i == 0) ? 230 : 260 - (i % 2) * 60;
        const double lengthRight = 270 - ((i + 1) % 3) * 50;
        p.drawLine(QPointF(200, y), QPointF(200 + lengthLeft, y + 6));
        p.drawLine(QPointF(572, y + 6), QPointF(572 + lengthRight, y));
    }

    // Ribbon hanging from the spine
    QPainterPath ribbon;
    ribbon.moveTo(490, 320);
    ribbon.lineTo(534, 320);
    ribbon.lineTo(534, 880);
    ribbon.lineTo(512, 850);
    ribbon.lineTo(490, 880);
    ribbon.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 52, 52));
    p.drawPath(ribbon);
}

QImage renderIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 1024.0, size / 1024.0);
    drawIcon(p);
    p.end();
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [SIZE...]\n", argv[0]);
        return 2;
    }
    QList<int> sizes;
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > largestSize) {
            std::fprintf(stderr, "not a size from 1 to %d: %s\n", largestSize, argv[i]);
            return 2;
        }
        sizes.append(size);
    }
    if (sizes.isEmpty())
        sizes = QList<int>(std::begin(icnsSizes), std::end(icnsSizes));
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    QTextStream out(stdout);
    for (const int size : std::as_const(sizes)) {
        const QString file = QDir(outDir).filePath(QStringLiteral("icon_%1.png").arg(size));
        if (!renderIcon(size).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        out << file << '\n';
    }
    return 0;
}
