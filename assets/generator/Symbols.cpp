/*
 * Draws the program icon and the link pointer as vector shapes in a 32 by 32 unit space that the
 * painter scales to the requested size, so a size that is not square stretches them.
 */
#include "assets/generator/Pictures.h"
#include "assets/generator/Theme.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QTransform>

namespace qk::assets::pictures {

using namespace qk::assets::theme;

QImage programIcon(QSize size)
{
    // A lesson on a screen: teal tile, white screen, the warm play mark.
    QImage image = canvas(size);
    QPainter p(&image);
    beginSmooth(p);
    p.scale(size.width() / 32.0, size.height() / 32.0);
    const QRectF tile(1, 1, 30, 30);
    QLinearGradient g(tile.topLeft(), tile.bottomRight());
    g.setColorAt(0, tealLight);
    g.setColorAt(1, blue);
    p.setPen(QPen(blueDark, 1));
    p.setBrush(g);
    p.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    p.drawRoundedRect(QRectF(6, 7, 20, 14.5), 2.5, 2.5);
    p.drawRoundedRect(QRectF(12, 23, 8, 2.5), 1.2, 1.2);
    // The middle vertex sits at y 14.25, halfway down the screen from 7 to 21.5, so the play mark
    // is centred vertically on it.
    QPainterPath play;
    play.moveTo(13.5, 10);
    play.lineTo(20, 14.25);
    play.lineTo(13.5, 18.5);
    play.closeSubpath();
    p.setBrush(warm);
    p.drawPath(play);
    return image;
}

QImage linkCursor(QSize size)
{
    // A pointing hand whose fingertip is the hot spot at (10, 2).
    QImage image = canvas(size);
    QPainter p(&image);
    beginSmooth(p);
    p.scale(size.width() / 32.0, size.height() / 32.0);
    QPainterPath hand;
    // The index finger spans x 7.5 to 12.5, centred on 10, and starts at y 2, which puts its tip
    // on the hot spot.
    hand.addRoundedRect(QRectF(7.5, 2, 5, 16.5), 2.5, 2.5); // index finger
    hand.addRoundedRect(QRectF(12, 9.5, 4.5, 10), 2.2, 2.2);
    hand.addRoundedRect(QRectF(16, 10.5, 4.5, 10), 2.2, 2.2);
    hand.addRoundedRect(QRectF(20, 12, 4.2, 9), 2.1, 2.1);
    hand.addRoundedRect(QRectF(7.5, 14.5, 16.7, 14), 4, 4); // palm
    QPainterPath thumb;
    // The thumb is built around the origin, so the -40 degree rotation turns it about its own
    // centre before it is moved to (7.5, 22).
    thumb.addRoundedRect(QRectF(-2.3, -7, 4.6, 10), 2.3, 2.3);
    hand.addPath(QTransform().translate(7.5, 22).rotate(-40).map(thumb));
    // Winding fill plus simplified merges the overlapping rectangles into one outline, so the
    // black pen traces only the hand's silhouette and not every inner edge.
    hand.setFillRule(Qt::WindingFill);
    hand = hand.simplified();

    p.setPen(QPen(QColor(0, 0, 0), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(white);
    p.drawPath(hand);
    p.setPen(QPen(QColor(0, 0, 0, 160), 0.9, Qt::SolidLine, Qt::RoundCap));
    // Three thin grey lines mark the gaps between the fingers; they are drawn after the outline so
    // they sit on the white fill.
    p.drawLine(QPointF(12.3, 12.5), QPointF(12.3, 17));
    p.drawLine(QPointF(16.3, 13), QPointF(16.3, 18));
    p.drawLine(QPointF(20.3, 14), QPointF(20.3, 19));
    return image;
}

} // namespace qk::assets::pictures
