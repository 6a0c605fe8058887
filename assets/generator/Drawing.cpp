/*
 * Holds the shared drawing helpers: canvases, antialiasing setup, soft shadows, button bodies,
 * embossed text, fitting text to a width, and colour arithmetic. One piece of file-level state,
 * the trace pointer set by traceCaptions, changes what drawEmbossedText does: while it is set,
 * each caption's colour and font are recorded, and drawing can be limited to one caption,
 * optionally in a plain key colour. A check sets the trace before drawing a picture and clears it
 * afterwards.
 */
#include "assets/generator/Drawing.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

namespace qk::assets {

namespace {
// Null means normal drawing. The pointer is not owned, so the trace must outlive the time it is
// set.
CaptionTrace* g_trace = nullptr;
} // namespace

void traceCaptions(CaptionTrace* trace)
{
    g_trace = trace;
}

QImage canvas(QSize size, QColor fill)
{
    // Premultiplied ARGB keeps a transparent fill and later antialiased painting in one format.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

void beginSmooth(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

void softShadow(QPainter& painter, const QRectF& rect, qreal radius, int spread, QColor colour)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    // A spread of zero or less still gives one ring.
    const int steps = qMax(1, spread);
    for (int i = steps; i >= 1; --i) {
        const qreal grow = i;
        QColor c = colour;
        // Ring i has alpha a * (1 - (i - 1) / steps) / steps * 2, drawn from the outside in. With
        // a spread of 3 the rings get 0.22a, 0.44a and 0.67a, and grow by 3, 2 and 1 px. The rings
        // overlap, so the shadow darkens towards the shape.
        c.setAlphaF(colour.alphaF() * (1.0 - qreal(i - 1) / steps) / steps * 2.0);
        painter.setBrush(c);
        painter.drawRoundedRect(rect.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }
    painter.restore();
}

void drawButtonBody(QPainter& painter, QRectF rect, qreal radius, const ButtonLook& look, bool pressed)
{
    painter.save();
    // A pressed body moves 1 px and drops its shadow, so it reads as sitting lower.
    if (pressed)
        rect.translate(1, 1);
    else
        softShadow(painter, rect.translated(0, 1.5), radius, 2, QColor(20, 40, 60, 70));

    QLinearGradient body(rect.topLeft(), rect.bottomLeft());
    if (pressed) {
        body.setColorAt(0, look.dark);
        body.setColorAt(1, look.base);
    } else {
        body.setColorAt(0, look.light);
        body.setColorAt(1, look.base);
    }
    painter.setPen(QPen(look.dark.darker(pressed ? 125 : 110), 1.0));
    painter.setBrush(body);
    // The half-pixel inset puts the 1 px border on pixel centres inside rect.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    QPainterPath inside;
    inside.addRoundedRect(rect.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1, radius - 1);
    // The clip keeps the inset shadow or gloss off the border and off the rounded corners.
    painter.setClipPath(inside);
    painter.setPen(Qt::NoPen);
    if (pressed) {
        // The inset shadow fades over 40% of the height, but over 10 px at most.
        QLinearGradient inset(rect.topLeft(), rect.topLeft() + QPointF(0, qMin(rect.height() * 0.4, 10.0)));
        inset.setColorAt(0, QColor(0, 0, 0, 70));
        inset.setColorAt(1, QColor(0, 0, 0, 0));
        painter.setBrush(inset);
        painter.drawRect(rect);
    } else {
        // A gloss on the upper half and a thin highlight along the top edge.
        QLinearGradient gloss(rect.topLeft(), rect.topLeft() + QPointF(0, rect.height() * 0.5));
        gloss.setColorAt(0, QColor(255, 255, 255, look.gloss));
        // With the default gloss of 90, the alpha fades from 90 at the top to 10 at mid-height.
        gloss.setColorAt(1, QColor(255, 255, 255, look.gloss / 9));
        painter.setBrush(gloss);
        painter.drawRect(QRectF(rect.left(), rect.top(), rect.width(), rect.height() * 0.5));
    }
    painter.restore();
}

void drawEmbossedText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, QColor colour,
                      int flags)
{
    if (g_trace) {
        // The index counts every call, skipped ones included, and every caption is recorded before
        // the only filter is applied, so seen lists all the captions in drawing order.
        const int index = static_cast<int>(g_trace->seen.size());
        g_trace->seen.push_back({colour, font});
        if (g_trace->only != -1 && g_trace->only != index)
            return;
        if (g_trace->key.isValid()) {
            painter.save();
            painter.setFont(font);
            painter.setPen(g_trace->key);
            painter.drawText(rect, flags, text);
            painter.restore();
            return;
        }
    }
    painter.save();
    painter.setFont(font);
    // A lightness below 128 counts as dark text. It gets a white copy at alpha 150 one pixel
    // below; light text gets a black copy at alpha 70 one pixel above. The main colour is drawn
    // last, on top.
    const bool darkText = colour.lightness() < 128;
    painter.setPen(darkText ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 70));
    painter.drawText(rect.translated(0, darkText ? 1 : -1), flags, text);
    painter.setPen(colour);
    painter.drawText(rect, flags, text);
    painter.restore();
}

int fittingPixelSize(const QFont& font, const QString& text, qreal width, int start)
{
    QFont f = font;
    // Sizes from start down to 7 are tried, and the first that fits is returned. If none fits, or
    // start is 6 or less, the result is 6 whether or not the text fits.
    for (int size = start; size > 6; --size) {
        f.setPixelSize(size);
        if (QFontMetricsF(f).horizontalAdvance(text) <= width)
            return size;
    }
    return 6;
}

QColor mixed(QColor a, QColor b, qreal t)
{
    // Each channel, alpha included, is interpolated and rounded to the nearest integer. For
    // example, mixing 0 and 255 at t 0.5 gives int(128.0) = 128.
    const auto lerp = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor withAlpha(QColor colour, int alpha)
{
    // The colour is taken by value, so the caller's colour is left unchanged.
    colour.setAlpha(alpha);
    return colour;
}

} // namespace qk::assets
