/*
 * Paints the background surfaces: edition backgrounds, a grained card texture and a field frame.
 * background picks a Scheme for the Edition, fills a diagonal gradient, adds two soft glows and
 * then the edition's own shapes. The helpers glow, waves, bokeh, hills and ribbons all paint onto
 * the same QPainter in turn, so each later layer sits on top. cardStock writes grain straight into
 * the pixels, then strokes fibres over it. fieldFrame draws a sunk rounded field at fixed
 * coordinates over a surround colour.
 */
#include "assets/generator/Pictures.h"
#include "assets/generator/Theme.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace qk::assets::pictures {

using namespace qk::assets::theme;

namespace {

// The colours of one edition's background: the two gradient ends, the colour of its shapes and its
// accent glow.
struct Scheme {
    QColor top;
    QColor bottom;
    QColor shape;  // the gentle shapes
    QColor accent; // one soft glow
};

// Edition::Common, and any value not listed, falls through to the teal scheme after the switch.
Scheme schemeOf(Edition edition)
{
    switch (edition) {
    case Edition::L001: // sky blue with soft bokeh
        return {QColor(236, 244, 253), QColor(196, 219, 244), QColor(255, 255, 255), QColor(150, 190, 240)};
    case Edition::L028: // fresh mint with rolling hills
        return {QColor(241, 249, 238), QColor(206, 234, 198), leaf, QColor(255, 236, 170)};
    case Edition::L033: // warm peach turning lavender, with ribbons
        return {QColor(253, 240, 230), QColor(228, 218, 242), QColor(200, 150, 200), warmLight};
    case Edition::Common:
        break;
    }
    return {QColor(236, 247, 247), QColor(200, 230, 233), teal, warmLight};
}

// A disc whose colour fades from the given alpha at the centre to fully transparent at the radius,
// so it leaves no hard edge.
void glow(QPainter& p, QPointF centre, qreal radius, QColor colour, int alpha)
{
    QRadialGradient g(centre, radius);
    g.setColorAt(0, withAlpha(colour, alpha));
    g.setColorAt(1, withAlpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

// Layered waves along the bottom, each a slow sine.
void waves(QPainter& p, QSizeF s, QColor colour, int layers, qreal amplitude, qreal height)
{
    for (int i = 0; i < layers; ++i) {
        // Each layer starts a fraction height up from the bottom and each next layer lies lower.
        // For height 0.28, 3 layers and a 600 px picture, the bases are at 432, 474 and 516.
        const qreal base = s.height() * (1.0 - height) + i * s.height() * height / (layers + 1);
        const qreal phase = i * 1.7;
        // 6.2832 is about two pi, so each layer repeats once per length: 55, 70 and 85 percent of
        // the width. The lower layers are also more opaque, at alpha 22, 34 and 46.
        const qreal length = s.width() * (0.55 + 0.15 * i);
        QPainterPath path;
        path.moveTo(0, s.height());
        // Samples every 8 px; the closing line to the bottom-right corner covers the last stretch
        // when the width is not a multiple of 8.
        for (int x = 0; x <= int(s.width()); x += 8)
            path.lineTo(x, base + amplitude * std::sin(x / length * 6.2832 + phase));
        path.lineTo(s.width(), s.height());
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(colour, 22 + 12 * i));
        p.drawPath(path);
    }
}

// Each circle takes its position, radius and alpha in turn from a Sequence started at seed, and
// its radius scales with the height only.
void bokeh(QPainter& p, QSizeF s, QColor colour, int count, quint32 seed)
{
    Sequence r(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF c(r.between(0, s.width()), r.between(0, s.height()));
        const qreal radius = r.between(0.02, 0.09) * s.height();
        p.setBrush(withAlpha(colour, int(r.between(35, 90))));
        p.drawEllipse(c, radius, radius);
    }
}

void hills(QPainter& p, QSizeF s, QColor colour)
{
    const qreal w = s.width();
    const qreal h = s.height();
    for (int i = 0; i < 3; ++i) {
        QPainterPath path;
        // Ridges start at 66, 75 and 84 percent of the height, and each nearer ridge is more
        // opaque, at alpha 40, 65 and 90.
        const qreal top = h * (0.66 + 0.09 * i);
        path.moveTo(0, h);
        path.lineTo(0, top + h * 0.05);
        path.cubicTo(w * (0.25 + 0.1 * i), top - h * 0.10, w * (0.45 + 0.1 * i), top + h * 0.12, w, top - h * 0.02);
        path.lineTo(w, h);
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(colour, 40 + 25 * i));
        p.drawPath(path);
    }
}

void ribbons(QPainter& p, QSizeF s, QColor colour)
{
    const qreal w = s.width();
    const qreal h = s.height();
    for (int i = 0; i < 4; ++i) {
        QPainterPath path;
        const qreal y = h * (0.15 + 0.22 * i);
        // Each path starts 20 px left of the picture and ends 20 px right of it, so the round caps
        // fall outside.
        path.moveTo(-20, y + h * 0.25);
        path.cubicTo(w * 0.3, y - h * 0.2, w * 0.6, y + h * 0.35, w + 20, y - h * 0.05);
        p.setBrush(Qt::NoBrush);
        // Even strokes are white and odd ones use the colour; the width grows from 5 to 11 percent
        // of the height.
        p.setPen(QPen(withAlpha(i % 2 ? colour : white, 45), h * (0.05 + 0.02 * i), Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
    }
}

} // namespace

QImage background(QSize size, Edition edition)
{
    const Scheme scheme = schemeOf(edition);
    QImage image = canvas(size, scheme.top);
    QPainter p(&image);
    beginSmooth(p);
    const QSizeF s = size;
    QLinearGradient sky(0, 0, s.width() * 0.3, s.height());
    sky.setColorAt(0, scheme.top);
    sky.setColorAt(1, scheme.bottom);
    p.fillRect(image.rect(), sky);
    // The glows go on before the edition's shapes, so those shapes are painted over them.
    glow(p, QPointF(s.width() * 0.85, s.height() * 0.12), s.height() * 0.45, scheme.accent, 70);
    glow(p, QPointF(s.width() * 0.08, s.height() * 0.9), s.height() * 0.4, white, 90);

    switch (edition) {
    case Edition::Common:
        bokeh(p, s, white, 14, 0x5eed01u);
        waves(p, s, scheme.shape, 3, s.height() * 0.035, 0.28);
        break;
    case Edition::L001:
        bokeh(p, s, scheme.shape, 40, 0x5eed02u);
        bokeh(p, s, scheme.accent, 12, 0x5eed03u);
        break;
    case Edition::L028:
        // A smaller, brighter white glow on the accent glow's centre gives it a core before the
        // hills cover the lower part.
        glow(p, QPointF(s.width() * 0.85, s.height() * 0.12), s.height() * 0.12, white, 160);
        hills(p, s, scheme.shape);
        break;
    case Edition::L033:
        ribbons(p, s, scheme.shape);
        bokeh(p, s, white, 10, 0x5eed04u);
        break;
    }
    return image;
}

QImage cardStock(QSize size)
{
    // Card stock: the panel colour with a fine grain and a few faint fibres.
    QImage image(size, QImage::Format_RGB32);
    Sequence grain(0xca4du);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // If next() lies in [0, 1), d runs from -2 to 2, so the red of paper stays within 247
            // to 251 and no channel leaves 0 to 255.
            const int d = int(grain.next() * 5.0) - 2;
            line[x] = qRgb(paper.red() + d, paper.green() + d, paper.blue() + d);
        }
    }
    QPainter p(&image);
    beginSmooth(p);
    Sequence fibres(0xf1b3u);
    // 900 short strokes of 4 to 16 px at random angles, each either faint white or a fainter warm
    // tone, chosen by one more draw.
    for (int i = 0; i < 900; ++i) {
        const QPointF a(fibres.between(0, size.width()), fibres.between(0, size.height()));
        const double angle = fibres.between(0, 6.2832);
        const double length = fibres.between(4, 16);
        const QPointF b = a + QPointF(std::cos(angle) * length, std::sin(angle) * length);
        p.setPen(QPen(fibres.next() < 0.5 ? QColor(255, 255, 255, 70) : QColor(200, 180, 160, 28), 0.8));
        p.drawLine(a, b);
    }
    return image;
}

QImage fieldFrame(QSize size, QColor surround)
{
    // The frame shows unstretched at the box's top-left, so the inset field keeps the size of
    // the smallest frame (252 x 46) and a larger picture only adds surround.
    QImage image = canvas(size, surround);
    QPainter p(&image);
    beginSmooth(p);
    // Half-pixel coordinates put the 1 px outline on pixel centres, so it stays sharp. The field
    // spans 1.5 to 250.5 across and 1.5 to 43.5 down, and the lip reaches 44.5, all inside 252 by
    // 46.
    const QRectF field(1.5, 1.5, 249, 42);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(white, 200));
    p.drawRoundedRect(field.translated(0, 1), 9, 9); // light lip below: the field is sunk
    p.setPen(QPen(QColor(170, 190, 200), 1));
    p.setBrush(white);
    p.drawRoundedRect(field, 9, 9);
    QPainterPath inside;
    inside.addRoundedRect(field.adjusted(0.5, 0.5, -0.5, -0.5), 8.5, 8.5);
    // Clipping to just inside the outline keeps the 6 px top shade off the border, which reads as
    // an inner shadow.
    p.setClipPath(inside);
    QLinearGradient shade(0, field.top(), 0, field.top() + 6);
    shade.setColorAt(0, QColor(40, 70, 90, 55));
    shade.setColorAt(1, QColor(40, 70, 90, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRect(field);
    return image;
}

} // namespace qk::assets::pictures
