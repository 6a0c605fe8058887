/*
 * Paints the caption pictures: text labels, the login help heading, the failed-login banner, the
 * status pills, a fading divider, an anchor card and a large caption. Each public function takes
 * its target size, makes a canvas of that size, paints on it with a local QPainter and returns the
 * image. Text sizes mostly come from fittingPixelSize, which shrinks the font until the text fits,
 * and all text goes through drawEmbossedText. The two local helpers draw the teal side bar and the
 * small symbols inside the status pills, and they share only the theme colours.
 */
#include "assets/generator/Pictures.h"
#include "assets/generator/Theme.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace qk::assets::pictures {

using namespace qk::assets::theme;

namespace {

// A short teal bar before a caption ties the captions of a panel together.
void captionBar(QPainter& p, qreal x, qreal centreY, qreal height)
{
    // The bar is always 4 px wide with corner radius 2, and the gradient runs top to bottom over
    // its height. For a 65x33 caption the bar has height 20.46 and runs from y 6.27 to 26.73.
    p.setPen(Qt::NoPen);
    QLinearGradient g(0, centreY - height / 2, 0, centreY + height / 2);
    g.setColorAt(0, tealLight);
    g.setColorAt(1, teal);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(x, centreY - height / 2, 4, height), 2, 2);
}

// c is the symbol's centre and r its radius. The painter's state is saved and restored so that the
// grey pen and empty brush do not reach the caption that statusMark draws next.
void drawMarkSymbol(QPainter& p, Mark mark, QPointF c, qreal r)
{
    p.save();
    p.setPen(QPen(greyText, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (mark) {
    case Mark::Cannot: // a circle with a bar: not allowed
        p.drawEllipse(c, r, r);
        // The ends sit at 0.7r on each axis, which puts them just inside the circle, so the bar
        // runs from lower left to upper right.
        p.drawLine(c + QPointF(-r * 0.7, r * 0.7), c + QPointF(r * 0.7, -r * 0.7));
        break;
    case Mark::NotLack: { // a tick: nothing missed
        QPainterPath tick;
        tick.moveTo(c + QPointF(-r, 0));
        tick.lineTo(c + QPointF(-r * 0.3, r * 0.7));
        tick.lineTo(c + QPointF(r, -r * 0.75));
        p.drawPath(tick);
        break;
    }
    case Mark::NotUpload: // a clock: not there yet
        p.drawEllipse(c, r, r);
        // The hand pointing up is 0.65r long and the one pointing right is 0.5r.
        p.drawLine(c, c + QPointF(0, -r * 0.65));
        p.drawLine(c, c + QPointF(r * 0.5, 0));
        break;
    }
    p.restore();
}

} // namespace

// The bar fills x 2 to 6 and the text starts at x 11. For a 65x33 caption the fitting starts at
// int(33 * 0.72) = 23 px and steps down until the text is at most 53 px wide.
QImage caption(QSize size, const QString& text)
{
    QImage image = canvas(size);
    QPainter p(&image);
    beginSmooth(p);
    captionBar(p, 2, size.height() / 2.0, size.height() * 0.62);
    const QRectF textRect(11, 0, size.width() - 12, size.height());
    // Only the face and the bold flag are used here, because the pixel size set on the next line
    // replaces the 12.
    QFont f = font(Face::Kai, 12, true);
    f.setPixelSize(fittingPixelSize(f, text, textRect.width(), int(size.height() * 0.72)));
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    drawEmbossedText(p, textRect, text, f, ink, Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

QImage loginHelp(QSize size)
{
    QImage image = canvas(size);
    QPainter p(&image);
    beginSmooth(p);
    // A person badge, then a heading and the instruction line.
    const QPointF badge(24, size.height() * 0.40);
    p.setPen(Qt::NoPen);
    QLinearGradient g(badge - QPointF(0, 18), badge + QPointF(0, 18));
    g.setColorAt(0, tealLight);
    g.setColorAt(1, teal);
    p.setBrush(g);
    p.drawEllipse(badge, 18, 18);
    // The pen is still NoPen, so both the head and the closed shoulder curve are filled white with
    // no outline.
    p.setBrush(white);
    p.drawEllipse(badge + QPointF(0, -5), 6, 6);
    QPainterPath shoulders;
    shoulders.moveTo(badge + QPointF(-11, 12));
    shoulders.cubicTo(badge + QPointF(-10, 0), badge + QPointF(10, 0), badge + QPointF(11, 12));
    shoulders.closeSubpath();
    p.drawPath(shoulders);

    // The heading takes a fixed 36 px band from y 2, and the instruction line below it starts at y
    // 38, fitted to at most 17 px.
    drawEmbossedText(p, QRectF(50, 2, size.width() - 52, 36), QStringLiteral("學員登入"), font(Face::Kai, 27, true),
                     ink, Qt::AlignLeft | Qt::AlignVCenter);
    const QString line = QStringLiteral("請輸入學號與密碼，再按「登入」");
    QFont small = font(Face::Ming, 12, true);
    small.setPixelSize(fittingPixelSize(small, line, size.width() - 52, 17));
    drawEmbossedText(p, QRectF(50, 38, size.width() - 52, size.height() - 40), line, small, tealDark,
                     Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

QImage errorBanner(QSize size)
{
    // It lies over the two fields after a failed login: a soft coral card, not an alarm. The box
    // that shows it paints white under transparent pixels, so the picture is opaque to its edges:
    // the corners carry the login panel's own colour, and the card reaches the box's border.
    QImage image = canvas(size, paper);
    QPainter p(&image);
    beginSmooth(p);
    // For 330x91 the card is 327x87 at (1, 1), which leaves 2 px on the right and 3 px below for
    // the shadow, itself moved 1 px down with a spread of 2.
    const QRectF card(1, 1, size.width() - 3, size.height() - 4);
    softShadow(p, card.translated(0, 1), 12, 2, QColor(120, 40, 30, 50));
    p.setPen(QPen(coral, 1.5));
    p.setBrush(QColor(255, 241, 236));
    p.drawRoundedRect(card, 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(coral);
    // The accent stripe is 8 px wide down the card's left side.
    p.drawRoundedRect(QRectF(card.left(), card.top(), 8, card.height()), 4, 4);

    // The icon is a coral disc of radius 17 centred 40 px inside the card. The earlier NoPen
    // leaves it without an outline, and the white round-capped stroke and dot inside it form an
    // exclamation sign.
    const QPointF c(card.left() + 40, card.center().y());
    p.setBrush(coral);
    p.drawEllipse(c, 17, 17);
    p.setPen(QPen(white, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(0, -9), c + QPointF(0, 3));
    p.drawPoint(c + QPointF(0, 9));

    // The text starts 68 px into the card, clear of the icon, and is fitted from 30 px down. For
    // 330 wide that gives a 253 px wide area.
    const QRectF textRect(card.left() + 68, card.top(), card.width() - 74, card.height());
    QFont f = font(Face::Kai, 12, true);
    f.setPixelSize(fittingPixelSize(f, QStringLiteral("帳號或密碼錯誤"), textRect.width(), 30));
    drawEmbossedText(p, textRect, QStringLiteral("帳號或密碼錯誤"), f, coral.darker(130),
                     Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

QImage statusMark(QSize size, Mark mark)
{
    QImage image = canvas(size);
    QPainter p(&image);
    beginSmooth(p);
    // The corner radius is half the height, so the ends are full half circles. For 108x26 the pill
    // is 105x23, the symbol is centred at x 15.76 with radius 5.52, and the text area starts at x
    // 25.65.
    const QRectF pill(1.5, 1.5, size.width() - 3, size.height() - 3);
    p.setPen(QPen(greyLine, 1));
    p.setBrush(greyFill);
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    drawMarkSymbol(p, mark, QPointF(pill.left() + pill.height() * 0.62, pill.center().y()), pill.height() * 0.24);
    // Any mark other than Cannot or NotLack gets the third text.
    const QString text = mark == Mark::Cannot    ? QStringLiteral("不可以上")
                         : mark == Mark::NotLack ? QStringLiteral("沒有缺課")
                                                 : QStringLiteral("尚未上傳");
    // The font size is fixed, not fitted. The default flags centre the text in the space to the
    // right of the symbol.
    drawEmbossedText(p, pill.adjusted(pill.height() * 1.05, 0, -5, 0), text, font(Face::Hei, 13), greyText.darker(130));
    return image;
}

QImage rule(QSize size)
{
    // Fades out at both ends so the rows do not end in a hard edge.
    QImage image = canvas(size);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), 0);
    // The alpha goes from 0 to 220 over the first 6% of the width and back to 0 over the last 6%,
    // with the colour shifting to blue at the middle. For 825x5, size.height() / 2 is 2, so the
    // main line covers rows 1 and 2 and the softer line covers row 3.
    g.setColorAt(0, withAlpha(teal, 0));
    g.setColorAt(0.06, withAlpha(teal, 220));
    g.setColorAt(0.5, withAlpha(blue, 220));
    g.setColorAt(0.94, withAlpha(teal, 220));
    g.setColorAt(1, withAlpha(teal, 0));
    p.fillRect(QRect(0, size.height() / 2 - 1, size.width(), 2), g);
    QLinearGradient soft(0, 0, size.width(), 0);
    soft.setColorAt(0, withAlpha(teal, 0));
    soft.setColorAt(0.5, withAlpha(tealLight, 110));
    soft.setColorAt(1, withAlpha(teal, 0));
    p.fillRect(QRect(0, size.height() / 2 + 1, size.width(), 1), soft);
    return image;
}

QImage checkCaption(QSize size)
{
    QImage image = canvas(size);
    QPainter p(&image);
    beginSmooth(p);
    const QString text = QStringLiteral("只顯示可補的課程");
    QFont f = font(Face::Kai, 12, true);
    // The width is fitted to 6 px less than the canvas, and the text is drawn in a box from x 2
    // that is 4 px narrower. For a height of 30 the fitting starts at 21 px.
    f.setPixelSize(fittingPixelSize(f, text, size.width() - 6, int(size.height() * 0.72)));
    drawEmbossedText(p, QRectF(2, 0, size.width() - 4, size.height()), text, f, ink, Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

QImage anchorCard(QSize size)
{
    // Never shown: it only anchors the two buttons below it; a quiet card all the same.
    QImage image = canvas(size);
    QPainter p(&image);
    beginSmooth(p);
    // The bottom inset is one pixel larger than the others because the shadow below is moved 2 px
    // down with a spread of 3. For 251x93 the card is 243x84 and its bar is 42 px tall.
    const QRectF card(4, 4, size.width() - 8, size.height() - 9);
    softShadow(p, card.translated(0, 2), 14, 3, QColor(20, 40, 60, 50));
    QLinearGradient g(card.topLeft(), card.bottomLeft());
    g.setColorAt(0, white);
    g.setColorAt(1, QColor(232, 244, 244));
    p.setPen(QPen(greyLine, 1));
    p.setBrush(g);
    p.drawRoundedRect(card, 14, 14);
    captionBar(p, card.left() + 14, card.center().y(), card.height() * 0.5);
    // The title uses a fixed size and is not fitted to the card.
    drawEmbossedText(p, card.adjusted(28, 0, -10, 0), QStringLiteral("線上補課"), font(Face::Kai, 30, true), ink,
                     Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

QImage bigCaptionL028(QSize size)
{
    // JPEG: no transparency, so it carries the white of edition L028's panels.
    QImage image = canvas(size, white);
    QPainter p(&image);
    beginSmooth(p);
    p.setPen(Qt::NoPen);
    // The bar runs from 20% to 80% of the height at x 3 and is 5 px wide. The font size argument
    // is int(0.72 * height), which is 25 for 36.
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, leafLight);
    g.setColorAt(1, leaf);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(3, size.height() * 0.2, 5, size.height() * 0.6), 2.5, 2.5);
    QFont f = font(Face::Kai, int(size.height() * 0.72), true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    drawEmbossedText(p, QRectF(14, 0, size.width() - 16, size.height()), QStringLiteral("補課"), f, leafDark,
                     Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

} // namespace qk::assets::pictures
