/*
 * Paints the program's button pictures as images. Each function takes a canvas, draws a rounded
 * body through drawButtonBody in one ButtonLook, adds an icon made of ellipses and triangle paths,
 * and lays embossed text over it. Pressed variants move the face one pixel right and down through
 * shift. edgeTab serves the logout and back buttons, whose bodies run past the picture's right
 * edge, so their captions fit only the visible part.
 */
#include "assets/generator/Pictures.h"
#include "assets/generator/Theme.h"

#include <QPainterPath>
#include <QRadialGradient>

namespace qk::assets::pictures {

using namespace qk::assets::theme;

namespace {

// White captions need the body dark enough behind every letter, its gloss included: darker
// shades of the theme's own colours.
const ButtonLook tealLook{teal.darker(125), tealDark, tealDark.darker(125), white};
const ButtonLook blueLook{blue.darker(125), blueDark, blueDark.darker(125), white};
// The light body with ink text, shared by the clear and disk buttons.
const ButtonLook lightLook{QColor(246, 251, 252), QColor(214, 234, 240), QColor(150, 186, 200), ink};

QPointF shift(bool pressed)
{
    return pressed ? QPointF(1, 1) : QPointF(0, 0);
}

// A right-pointing triangle centred on c, h tall.
QPainterPath triangle(QPointF c, qreal h, bool right = true)
{
    // 0.87 is close to √3/2, so the triangle is about equilateral. With corners at -w/3 and +2w/3,
    // c is the centroid: for h = 10, w = 8.7, the back edge sits at x - 2.9 and the tip at x +
    // 5.8.
    const qreal w = h * 0.87;
    QPainterPath p;
    if (right) {
        p.moveTo(c.x() - w / 3, c.y() - h / 2);
        p.lineTo(c.x() + 2 * w / 3, c.y());
        p.lineTo(c.x() - w / 3, c.y() + h / 2);
    } else {
        // Mirror image of the right-pointing case about c.
        p.moveTo(c.x() + w / 3, c.y() - h / 2);
        p.lineTo(c.x() - 2 * w / 3, c.y());
        p.lineTo(c.x() + w / 3, c.y() + h / 2);
    }
    p.closeSubpath();
    return p;
}

// The big buttons at the window's right edge are cut by it, so their label sits in the left
// part and the body runs on past the edge.
// visible: how much of the picture shows left of the window's edge.
QImage edgeTab(QSize size, const QString& text, const ButtonLook& look, bool pressed, bool backArrow, int visible)
{
    QImage image = canvas(size);
    QPainter p(&image);
    beginSmooth(p);
    const qreal h = size.height() * 0.62;
    // Starting at x = 6 and 20 wider than the picture, the body ends 26 pixels past the right
    // edge, so its rounded right end never shows. For a 60-high picture, h = 37.2 and the top is
    // 9.4.
    const QRectF body(6, (size.height() - h) / 2 - 2, size.width() + 20, h);
    drawButtonBody(p, body, h / 2, look, pressed);

    const QPointF off = shift(pressed);
    const qreal iconSize = h * 0.56;
    // h/2 in from the body's left is the centre of its rounded left end, so the translucent disc
    // sits inside that round.
    const QPointF iconCentre = body.topLeft() + QPointF(h * 0.5, h / 2) + off;
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(white, 60));
    p.drawEllipse(iconCentre, iconSize * 0.72, iconSize * 0.72);
    p.setBrush(white);
    if (backArrow) {
        // A curved arrow turning back to the left.
        QPainterPath arc;
        const qreal r = iconSize * 0.36;
        arc.moveTo(iconCentre + QPointF(-r * 0.6, -r * 0.45));
        arc.cubicTo(iconCentre + QPointF(r * 1.3, -r * 0.45), iconCentre + QPointF(r * 1.3, r * 0.9),
                    iconCentre + QPointF(-r * 0.1, r * 0.9));
        p.setBrush(Qt::NoBrush);
        // The stroke never drops below 2 pixels, however small the icon.
        p.setPen(QPen(white, qMax(2.0, iconSize * 0.13), Qt::SolidLine, Qt::RoundCap));
        p.drawPath(arc);
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        // The arrowhead points left at the start of the curve, so the stroke reads as turning
        // back.
        p.drawPath(triangle(iconCentre + QPointF(-r * 0.75, -r * 0.45), r * 0.95, false));
    } else {
        // A door with an arrow leaving it.
        const qreal r = iconSize * 0.36;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(white, qMax(2.0, iconSize * 0.11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath door;
        door.moveTo(iconCentre + QPointF(r * 0.2, -r * 0.95));
        door.lineTo(iconCentre + QPointF(-r * 0.9, -r * 0.95));
        door.lineTo(iconCentre + QPointF(-r * 0.9, r * 0.95));
        door.lineTo(iconCentre + QPointF(r * 0.2, r * 0.95));
        p.drawPath(door);
        p.drawLine(iconCentre + QPointF(-r * 0.35, 0), iconCentre + QPointF(r * 0.75, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawPath(triangle(iconCentre + QPointF(r * 0.85, 0), r * 0.85));
    }

    const qreal textLeft = body.left() + h * 0.98;
    // The caption runs from just past the icon to 10 pixels before the visible edge. For logout
    // with h = 37.2, textLeft = 6 + 36.5 = 42.5, leaving 178 - 10 - 42.5 = 125.5 pixels of width.
    const QRectF textRect(textLeft, body.top(), visible - 10 - textLeft, body.height());
    QFont f = font(Face::Hei, 12, true);
    // Sized by fittingPixelSize against the text rect's width, with 42% of the body height as its
    // other bound.
    f.setPixelSize(fittingPixelSize(f, text, textRect.width(), int(h * 0.42)));
    // The caption moves by the same offset as the pressed face.
    drawEmbossedText(p, textRect.translated(off), text, f, look.text, Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

} // namespace

// 我要補課 is small text: 4.5:1 behind every letter.
ButtonLook watchLook()
{
    return {warmDark.darker(120), warmDark.darker(140), warmDark.darker(170), white, 35};
}

// Built the same way as watchLook, from leafDark with gentler darkening factors.
ButtonLook watchLookL028()
{
    return {leafDark.darker(108), leafDark.darker(125), leafDark.darker(150), white, 35};
}

QImage loginButton(QSize size)
{
    QImage image = canvas(size);
    QPainter p(&image);
    beginSmooth(p);
    const QRectF body(4, 6, size.width() - 8, size.height() - 14);
    drawButtonBody(p, body, body.height() / 2, tealLook, false);
    const QString text = QStringLiteral("登入");
    // The font size is half the body height and the letter spacing a quarter. The rect starts a
    // quarter height in, leaving the right end for the triangle placed 0.55 heights from it.
    QFont f = font(Face::Hei, int(body.height() * 0.5), true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, body.height() * 0.25);
    drawEmbossedText(p, body.adjusted(body.height() * 0.25, 0, 0, 0), text, f, white);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(white, 230));
    p.drawPath(triangle(QPointF(body.right() - body.height() * 0.55, body.center().y()), body.height() * 0.3));
    return image;
}

QImage clearButton(QSize size, bool pressed)
{
    QImage image = canvas(size);
    QPainter p(&image);
    beginSmooth(p);
    // The pressed picture is 4 pixels shorter: the same face, pushed in.
    const QRectF body(4, 5, size.width() - 9, size.height() - (pressed ? 10 : 14));
    drawButtonBody(p, body, 14, lightLook, pressed);
    const QPointF off = shift(pressed);
    const QRectF face = body.translated(off);

    // An eraser above the caption.
    p.save();
    p.translate(face.center().x(), face.top() + face.height() * 0.34);
    // Qt's y axis points down, so -30 degrees tilts the eraser counterclockwise about a point 34%
    // down the face. Its two rounded halves take 55% and 45% of a width 42% of the face's.
    p.rotate(-30);
    const qreal w = face.width() * 0.42;
    const qreal h = w * 0.48;
    p.setPen(QPen(blueDark, 1.2));
    p.setBrush(QColor(247, 170, 160));
    p.drawRoundedRect(QRectF(-w / 2, -h / 2, w * 0.55, h), 2, 2);
    p.setBrush(QColor(190, 215, 240));
    p.drawRoundedRect(QRectF(-w / 2 + w * 0.55, -h / 2, w * 0.45, h), 2, 2);
    p.restore();

    QFont f = font(Face::Kai, 21, true);
    // The caption fills the band from 56% to 94% of the face's height, below the eraser.
    drawEmbossedText(p, QRectF(face.left(), face.top() + face.height() * 0.56, face.width(), face.height() * 0.38),
                     QStringLiteral("清除"), f, ink);
    return image;
}

QImage pageButton(QSize size, const QString& text, bool forward)
{
    QImage image = canvas(size);
    QPainter p(&image);
    beginSmooth(p);
    const QRectF body(4, 6, size.width() - 8, size.height() - 13);
    drawButtonBody(p, body, body.height() / 2, blueLook, false);
    const qreal arrow = body.height() * 0.36;
    const qreal inset = body.height() * 0.5;
    // The arrow sits half a body height in from whichever end it points to.
    const QPointF arrowCentre(forward ? body.right() - inset : body.left() + inset, body.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(white, 235));
    p.drawPath(triangle(arrowCentre, arrow, forward));
    const QRectF textRect =
        forward ? body.adjusted(inset * 0.4, 0, -inset * 1.6, 0) : body.adjusted(inset * 1.6, 0, -inset * 0.4, 0);
    QFont f = font(Face::Hei, 12, true);
    f.setPixelSize(fittingPixelSize(f, text, textRect.width(), int(body.height() * 0.48)));
    drawEmbossedText(p, textRect, text, f, white);
    return image;
}

QImage watchButton(QSize size, const ButtonLook& look, bool pressed)
{
    QImage image = canvas(size);
    QPainter p(&image);
    beginSmooth(p);
    const QRectF body(1, 1, size.width() - 3, size.height() - 3.5);
    drawButtonBody(p, body, body.height() / 2, look, pressed);
    const QRectF face = body.translated(shift(pressed));
    // A play disc 0.62 face heights in, with radius 0.33 of it. Its triangle is drawn in the
    // body's base colour, darkened more when pressed, and nudged half a pixel right so it looks
    // centred.
    const QPointF play(face.left() + face.height() * 0.62, face.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(white, 235));
    p.drawEllipse(play, face.height() * 0.33, face.height() * 0.33);
    p.setBrush(look.base.darker(pressed ? 125 : 105));
    p.drawPath(triangle(play + QPointF(0.5, 0), face.height() * 0.32));
    QFont f = font(Face::Hei, 14, true);
    // The caption starts one face height in, clear of the disc.
    drawEmbossedText(p, face.adjusted(face.height() * 1.0, 0, -4, -1), QStringLiteral("我要補課"), f, look.text);
    return image;
}

QImage logoutButton(QSize size, bool pressed)
{
    // The window's resize rules leave about 180 of its 251 pixels inside the window.
    return edgeTab(size, QStringLiteral("登出"), blueLook, pressed, false, 178);
}

QImage backButton(QSize size, bool pressed)
{
    // About 170 of its 265 pixels show.
    return edgeTab(size, QStringLiteral("回上一頁"), tealLook, pressed, true, 168);
}

QImage diskButton(QSize size)
{
    // Its caption (第一片 ...) is a label laid over the middle, so only a disc on the left.
    QImage image = canvas(size);
    QPainter p(&image);
    beginSmooth(p);
    const QRectF body(1, 1, size.width() - 3, size.height() - 4);
    drawButtonBody(p, body, 10, lightLook, false);
    const QPointF c(body.left() + 14, body.center().y());
    // The gradient's focal point is 3 pixels up and left of the centre, giving the disc a
    // highlight there. The small disc drawn next in the body colour is the hole.
    QRadialGradient disc(c, 10, c + QPointF(-3, -3));
    disc.setColorAt(0, QColor(255, 255, 255));
    disc.setColorAt(0.6, QColor(200, 222, 240));
    disc.setColorAt(1, QColor(160, 190, 225));
    p.setPen(QPen(blueDark, 1));
    p.setBrush(disc);
    p.drawEllipse(c, 10, 10);
    p.setBrush(lightLook.base);
    p.drawEllipse(c, 3, 3);
    // A small play mark at the right end, so the whole bar reads as "play this part".
    p.setPen(Qt::NoPen);
    p.setBrush(warm);
    p.drawPath(triangle(QPointF(body.right() - 10, body.center().y()), 11));
    return image;
}

QImage closeButton(QSize size)
{
    // The picture starts filled white rather than with canvas's default.
    QImage image = canvas(size, white);
    QPainter p(&image);
    beginSmooth(p);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    // The radius fits the shorter side less 1.5 for the outline's pen: a 24×24 picture gives r =
    // 10.5 and cross arms reaching k = 4.41 from the centre.
    const qreal r = qMin(size.width(), size.height()) / 2.0 - 1.5;
    QRadialGradient g(c, r, c - QPointF(r / 3, r / 3));
    g.setColorAt(0, coral.lighter(125));
    g.setColorAt(1, coral);
    p.setPen(QPen(coral.darker(120), 1));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(white, 2.4, Qt::SolidLine, Qt::RoundCap));
    const qreal k = r * 0.42;
    p.drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
    p.drawLine(c + QPointF(-k, k), c + QPointF(k, -k));
    return image;
}

} // namespace qk::assets::pictures
