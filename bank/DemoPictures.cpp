/*
 * Draws the bank's demo pictures with QPainter and encodes each one into the bytes of a complete
 * image file. canvas gives every picture a surface with the same fixed resolution. banner,
 * monitor, book, rosette and signInBackground paint onto that surface, and png or bmp encode the
 * result through Qt's writers into memory. The icon takes its own path: emblem is drawn at 16, 32
 * and 48 pixels, and ico assembles the ICO container byte by byte. demoPictures fixes the row
 * order that the header's indices refer to.
 */
#include "DemoPictures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace korv::bank {

namespace {

// Qt derives an image's resolution from the screen when a QGuiApplication exists, and
// writes it into BMP and PNG headers; a fixed 96 dpi keeps the bytes identical whether
// korvbank or a GUI program produces them.
constexpr int kDotsPerMeter = 3780;

QImage canvas(int width, int height, QColor fill = Qt::transparent)
{
    // The transparent default leaves unpainted pixels at alpha 0. These stay see-through in the
    // PNGs and set the AND-mask bits in the ICO.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(fill);
    return image;
}

QByteArray encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    // QBuffer writes straight into bytes, so whatever the image writer produces ends up in the
    // returned array.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Qt's BMP writer stores 24 bits per pixel for any 32-bit image without alpha.
QByteArray bmp(const QImage& image)
{
    // RGB32 forces every pixel opaque. Both BMP pictures fill their whole canvas before drawing,
    // so no transparency is lost.
    return encode(image.convertToFormat(QImage::Format_RGB32), "BMP");
}

QByteArray png(const QImage& image)
{
    // Converting out of premultiplied form lets the PNG store straight colour values next to
    // alpha.
    return encode(image.convertToFormat(QImage::Format_ARGB32), "PNG");
}

void appendLe16(QByteArray& out, quint16 value)
{
    // Low byte first: 0x0102 is written as 02 01.
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

void appendLe32(QByteArray& out, quint32 value)
{
    // Four bytes, lowest first: 40 is written as 28 00 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xff));
}

// Written by hand rather than through Qt's ico plugin: a command-line tool cannot count
// on plugins being deployed next to it. Each entry is a 32-bit DIB (height doubled to
// cover the AND mask), which every Windows version and Qt's reader accept.
QByteArray ico(const QList<QImage>& sizes)
{
    QList<QByteArray> payloads;
    for (const QImage& source : sizes) {
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        const int w = image.width();
        const int h = image.height();
        // Each mask row holds one bit per pixel, padded to a multiple of 4 bytes. Width 16 gives 4
        // bytes; width 48 gives 6 bytes of bits padded to 8.
        const int maskStride = ((w + 31) / 32) * 4;
        QByteArray dib;
        // BITMAPINFOHEADER: size 40, width, doubled height, 1 plane, 32 bits, no compression,
        // image size, then four zero fields.
        appendLe32(dib, 40);
        appendLe32(dib, quint32(w));
        appendLe32(dib, quint32(2 * h));
        appendLe16(dib, 1);
        appendLe16(dib, 32);
        appendLe32(dib, 0);
        // Colour data plus mask. For width and height 16 this is (64 + 4) × 16 = 1088 bytes.
        appendLe32(dib, quint32((w * 4 + maskStride) * h));
        appendLe32(dib, 0);
        appendLe32(dib, 0);
        appendLe32(dib, 0);
        appendLe32(dib, 0);
        // Rows run bottom-up; ARGB32 is B,G,R,A in memory on little-endian, as a DIB wants.
        for (int y = h - 1; y >= 0; --y) {
            // Rows are written in a bottom-up loop because a DIB stores its last row first.
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                appendLe32(dib, line[x]);
        }
        // The AND mask follows the colour rows in the same bottom-up order.
        for (int y = h - 1; y >= 0; --y) {
            QByteArray row(maskStride, '\0');
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                // A set bit marks a fully transparent pixel, most significant bit first: x = 0
                // sets 0x80 in byte 0, and x = 9 sets 0x40 in byte 1.
                if (qAlpha(line[x]) == 0)
                    row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
            }
            dib.append(row);
        }
        payloads.append(dib);
    }

    QByteArray out;
    // ICONDIR: reserved 0, type 1 (icon), then the number of images.
    appendLe16(out, 0);
    appendLe16(out, 1);
    appendLe16(out, quint16(sizes.size()));
    // The first image starts after the 6-byte header and one 16-byte directory entry per image:
    // with three sizes it starts at byte 54.
    quint32 offset = quint32(6 + 16 * sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        out.append(char(sizes[i].width() & 0xff)); // 0 would mean 256
        out.append(char(sizes[i].height() & 0xff));
        out.append('\0'); // no palette
        out.append('\0');
        appendLe16(out, 1);
        appendLe16(out, 32);
        // Each entry records its payload's size and offset. The offset then advances by that size,
        // so payloads are appended below in directory order.
        appendLe32(out, quint32(payloads[i].size()));
        appendLe32(out, offset);
        offset += quint32(payloads[i].size());
    }
    for (const QByteArray& payload : payloads)
        out.append(payload);
    return out;
}

// A wide strip for the top of exam pages.
QImage banner()
{
    QImage image = canvas(480, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 480, 0);
    sky.setColorAt(0, QColor(0x1f, 0x5f, 0xa8));
    sky.setColorAt(1, QColor(0x3a, 0x9f, 0xc9));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    // Three translucent white waves, each lower and more opaque than the last: i = 0 starts at y
    // 40 with alpha 28, and i = 2 starts at y 58 with alpha 56. Each wave closes along the bottom
    // edge.
    for (int i = 0; i < 3; ++i) {
        QPainterPath wave;
        const double base = 40 + i * 9;
        wave.moveTo(0, base);
        wave.cubicTo(120, base - 18, 240, base + 14, 480, base - 10);
        wave.lineTo(480, 64);
        wave.lineTo(0, 64);
        wave.closeSubpath();
        p.setBrush(QColor(255, 255, 255, 28 + i * 14));
        p.drawPath(wave);
    }
    p.setBrush(QColor(255, 255, 255, 40));
    // The larger circle reaches past the top edge and is clipped there.
    p.drawEllipse(QPointF(420, 12), 30, 30);
    p.drawEllipse(QPointF(455, 40), 16, 16);
    return image;
}

// A monitor: the emblem of the computer-basics chapters.
QImage monitor()
{
    // Left transparent around the shapes, so its corners stay see-through in the PNG.
    QImage image = canvas(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x37, 0x47, 0x5a));
    p.drawRoundedRect(QRectF(6, 8, 52, 36), 5, 5);
    QLinearGradient screen(0, 12, 0, 40);
    screen.setColorAt(0, QColor(0x8f, 0xd3, 0xff));
    screen.setColorAt(1, QColor(0x3a, 0x8e, 0xd8));
    p.setBrush(screen);
    p.drawRect(QRectF(10, 12, 44, 28));
    p.setBrush(QColor(0x37, 0x47, 0x5a));
    p.drawRect(QRectF(28, 44, 8, 7));
    p.drawRoundedRect(QRectF(18, 51, 28, 5), 2, 2);
    // The glare triangle is drawn after the screen so it lightens the top-left part of the screen.
    p.setBrush(QColor(255, 255, 255, 90));
    QPainterPath glare;
    glare.moveTo(10, 12);
    glare.lineTo(34, 12);
    glare.lineTo(10, 30);
    glare.closeSubpath();
    p.drawPath(glare);
    return image;
}

// An open book: the emblem of the practice and exam pages.
QImage book()
{
    QImage image = canvas(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0x7d, 0x5b));
    QPainterPath cover;
    cover.moveTo(4, 16);
    cover.lineTo(32, 20);
    cover.lineTo(60, 16);
    cover.lineTo(60, 52);
    cover.lineTo(32, 56);
    cover.lineTo(4, 52);
    cover.closeSubpath();
    p.drawPath(cover);
    p.setBrush(QColor(0xfb, 0xf8, 0xef));
    QPainterPath left;
    left.moveTo(8, 12);
    left.cubicTo(18, 10, 26, 12, 31, 17);
    left.lineTo(31, 52);
    left.cubicTo(26, 47, 18, 46, 8, 48);
    left.closeSubpath();
    p.drawPath(left);
    QTransform mirror;
    // Translating and then scaling maps x to 64 − x, so the left page (x 8 to 31) reappears at x
    // 33 to 56 as the right page.
    mirror.translate(64, 0);
    mirror.scale(-1, 1);
    p.drawPath(mirror.map(left));
    p.setPen(QPen(QColor(0x9a, 0xa8, 0xb4), 1.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const double y = 22 + i * 6;
        p.drawLine(QPointF(13, y), QPointF(27, y + 2));
        // The right-hand lines mirror the left ones about x 32: 13 maps to 51, and 27 maps to 37.
        p.drawLine(QPointF(51, y), QPointF(37, y + 2));
    }
    return image;
}

// A small certificate-style picture for the score page.
QImage rosette()
{
    QImage image = canvas(160, 120);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient paper(0, 0, 0, 120);
    paper.setColorAt(0, QColor(0xf4, 0xfb, 0xf6));
    paper.setColorAt(1, QColor(0xd6, 0xef, 0xe0));
    p.fillRect(image.rect(), paper);
    p.setPen(QPen(QColor(0x5f, 0xa8, 0x7c), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5, 5, 150, 110));
    const QPointF centre(80, 56);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x39, 0x2b));
    QPolygonF ribbon;
    ribbon << QPointF(66, 70) << QPointF(58, 108) << QPointF(70, 100) << QPointF(78, 110)
           << QPointF(82, 110) << QPointF(90, 100) << QPointF(102, 108) << QPointF(94, 70);
    // The ribbon is drawn before the medal so the medal covers its top.
    p.drawPolygon(ribbon);
    // The focal point sits 8 pixels up and left of the centre, which puts the bright spot
    // off-centre.
    QRadialGradient medal(centre, 30, centre - QPointF(8, 8));
    medal.setColorAt(0, QColor(0xff, 0xe0, 0x82));
    medal.setColorAt(1, QColor(0xe0, 0xa1, 0x1b));
    p.setBrush(medal);
    p.drawEllipse(centre, 28, 28);
    p.setPen(QPen(QColor(255, 255, 255, 170), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 21, 21);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Ten points alternate between outer radius 14 and inner radius 6, 36° apart. They start
        // straight up because y grows downward, so point 0 is at (80, 42).
        const double radius = (i % 2 == 0) ? 14 : 6;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawPolygon(star);
    return image;
}

// Calm enough to carry the sign-in form in its middle, so the decoration keeps to the edges.
QImage signInBackground()
{
    const int w = 420;
    const int h = 300;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, w * 0.4, h);
    sky.setColorAt(0, QColor(0xe8, 0xf3, 0xfd));
    sky.setColorAt(1, QColor(0xb4, 0xd5, 0xf2));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);

    // Each bubble fades from alpha at its centre to a quarter of it at the rim: 110 fades to 27.
    const auto bubble = [&p](QPointF centre, double radius, int alpha) {
        QRadialGradient glow(centre, radius);
        glow.setColorAt(0, QColor(255, 255, 255, alpha));
        glow.setColorAt(1, QColor(255, 255, 255, alpha / 4));
        p.setBrush(glow);
        p.drawEllipse(centre, radius, radius);
    };
    // The centres sit near or beyond the canvas edges, so the bubbles are clipped and stay out of
    // the middle.
    bubble(QPointF(w - 30, 20), 90, 110);
    bubble(QPointF(w - 120, -10), 40, 80);
    bubble(QPointF(-10, 70), 55, 70);

    p.setBrush(QColor(0x5b, 0x9b, 0xd5, 38));
    // A 6 × 4 grid of dots, 12 pixels apart, running from (18, 18) to (78, 54).
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 6; ++col)
            p.drawEllipse(QPointF(18 + col * 12, 18 + row * 12), 2.2, 2.2);
    }

    const QColor waves[] = {QColor(0x7f, 0xb6, 0xe6, 90), QColor(0x5b, 0x9b, 0xd5, 110),
                            QColor(0x3f, 0x7f, 0xc0, 130)};
    // Bases at y 242, 260 and 278; each lower wave is darker and more opaque.
    for (int i = 0; i < 3; ++i) {
        const double base = h - 58 + i * 18;
        QPainterPath wave;
        wave.moveTo(0, base);
        wave.cubicTo(w * 0.30, base - 34 + i * 6, w * 0.62, base + 26 - i * 4, w, base - 16);
        wave.lineTo(w, h);
        wave.lineTo(0, h);
        wave.closeSubpath();
        p.setBrush(waves[i]);
        p.drawPath(wave);
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
    // Thin outlines in the lower corners, clear of the central area.
    p.drawRoundedRect(QRectF(w - 74, h - 120, 34, 34), 7, 7);
    p.drawEllipse(QPointF(w - 30, h - 132), 9, 9);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.5));
    QPolygonF triangle;
    triangle << QPointF(26, h - 130) << QPointF(50, h - 130) << QPointF(38, h - 151);
    p.drawPolygon(triangle);
    return image;
}

// A rounded blue square with a white tick: reads as "exam" even at 16 pixels.
QImage emblem(int size)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing happens in 48-unit coordinates. At size 16 the scale is 1/3, so the 6-unit tick pen
    // is 2 pixels wide.
    p.scale(size / 48.0, size / 48.0);
    p.setPen(Qt::NoPen);
    QLinearGradient tile(0, 2, 0, 46);
    tile.setColorAt(0, QColor(0x4a, 0x9c, 0xf0));
    tile.setColorAt(1, QColor(0x1c, 0x5f, 0xbf));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 10, 10);
    QPainterPath tick;
    tick.moveTo(13, 25);
    tick.lineTo(21, 33);
    tick.lineTo(36, 15);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return image;
}

} // namespace

QByteArray suiteIcon()
{
    // The directory lists the images in this order: 16, 32, 48.
    return ico({emblem(16), emblem(32), emblem(48)});
}

QList<QByteArray> demoPictures()
{
    // Reordering these entries changes which picture each row number holds. Index 4 is the BMP
    // background, and index 5, the last, is the icon.
    return {
        png(banner()),  png(monitor()),          png(book()),
        bmp(rosette()), bmp(signInBackground()), suiteIcon(),
    };
}

} // namespace korv::bank
