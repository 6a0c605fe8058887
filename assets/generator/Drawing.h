#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <vector>

// The few drawing moves every picture is made of, so buttons, captions and marks share one look.
namespace qk::assets {

struct ButtonLook {
    QColor light;
    QColor base;
    QColor dark;
    QColor text;
    // Opacity of the white gloss over the body's upper half, at its top; small white captions
    // need a fainter one.
    int gloss = 90;
};

// A transparent (or filled) canvas with antialiased painting switched on by the caller's painter.
QImage canvas(QSize size, QColor fill = Qt::transparent);
void beginSmooth(QPainter& painter);

// A soft shadow under a rounded shape: stacked, slightly larger shapes of falling opacity.
void softShadow(QPainter& painter, const QRectF& rect, qreal radius, int spread, QColor colour);

// A rounded button body. Pressed: darker, lit from below, with an inner shadow along the top
// and moved one pixel right and down, so it reads as pushed in.
void drawButtonBody(QPainter& painter, QRectF rect, qreal radius, const ButtonLook& look, bool pressed);

// Centred text with a one-pixel emboss (light below dark text, dark above light text).
void drawEmbossedText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, QColor colour,
                      int flags = Qt::AlignCenter);

// What a check sees of the captions while it draws a picture: each caption's colour and font, in
// drawing order, and only the one it asks for drawn (none when `only` is past the last), so that
// the caption can be told from what lies behind it.
struct CaptionTrace {
    struct Caption {
        QColor colour;
        QFont font;
    };
    int only = -1; // -1: draw every caption
    // Valid: the caption asked for is drawn in this colour alone, without its emboss, so that the
    // pixels it covers can be found exactly.
    QColor key;
    std::vector<Caption> seen;
};
// While set, drawEmbossedText reports to `trace`; nullptr ends it. Pictures are drawn on one thread.
void traceCaptions(CaptionTrace* trace);

// Largest pixel size (down from start) at which text fits in width.
int fittingPixelSize(const QFont& font, const QString& text, qreal width, int start);

QColor mixed(QColor a, QColor b, qreal t);
QColor withAlpha(QColor colour, int alpha);

} // namespace qk::assets

namespace qk::assets {

// Fixed-seed numbers in [0, 1) for texture and scattered shapes: the same on every build.
class Sequence final {
public:
    explicit Sequence(quint32 seed)
        : state_(seed)
    {
    }
    double next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / 16777216.0;
    }
    double between(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    quint32 state_;
};

} // namespace qk::assets
