#include "ui/help/HelpLook.h"

#include "ui/widgets/LinkCursor.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace qk::ui::help {

QFont windowsFont(const QString& family, qreal points, bool underline)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setUnderline(underline);
    return font;
}

void placeLabel(QLabel* label, const QString& name, int leftTwips, int topTwips, const QString& text,
                const LabelLook& look)
{
    label->setObjectName(name);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(look.font);
    if (look.colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *look.colour);
        label->setPalette(palette);
    }
    if (look.linkCursor)
        label->setCursor(ui::linkCursor());
    label->setAutoFillBackground(false);
    label->move(px(leftTwips), px(topTwips));
    label->adjustSize();
}

void fitWithin(QLabel* label, int rightTwips)
{
    QFont font = label->font();
    while (label->x() + label->width() > px(rightTwips) && font.pointSizeF() > 8.0) {
        font.setPointSizeF(qMax(8.0, font.pointSizeF() - 1.0));
        label->setFont(font);
        label->adjustSize();
    }
    // Smaller than 8 points nobody reads it: a text still too long loses its middle on screen,
    // and the whole of it stays in the tooltip and in what a screen reader says.
    const int room = px(rightTwips) - label->x();
    if (label->width() <= room)
        return;
    const QString whole = label->text();
    const int margins = label->width() - label->fontMetrics().horizontalAdvance(whole);
    label->setText(label->fontMetrics().elidedText(whole, Qt::ElideMiddle, qMax(0, room - margins)));
    label->setToolTip(whole);
    if (label->accessibleName().isEmpty())
        label->setAccessibleName(whole);
    label->adjustSize();
}

void applyWindowLook(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(249, 243, 238));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

void centreOnScreen(QWidget* window, int widthTwips, int heightTwips)
{
    // The design's size holds its texts in the fonts it names; where the system draws them in a
    // wider face (the font missing, another system's substitute), the window grows to keep every
    // fixed text whole, with the design's margin to its right.
    QSize size(px(widthTwips), px(heightTwips));
    const int margin = px(120);
    for (const QLabel* label : window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->isHidden())
            size = size.expandedTo(QSize(label->x() + label->width() + margin, label->y() + label->height()));
    }
    const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr)
        size = size.boundedTo(screen->availableGeometry().size()).expandedTo(QSize(px(widthTwips), px(heightTwips)));
    window->resize(size);
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    window->move(available.center() - QPoint(window->width() / 2, window->height() / 2));
}

} // namespace qk::ui::help
