#include "ui/help/HelpLook.h"

#include "ui/widgets/DesignScale.h"
#include "ui/widgets/LinkCursor.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace qk::ui::help {

namespace {

// What the window manager's frame may take around a window's client area before it is shown and
// the frame is known: a title bar above, thin borders elsewhere.
const QMargins kFrameRoom(8, 32, 8, 8);

const QScreen* screenOf(const QWidget* window)
{
    return window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
}

} // namespace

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
    const QScreen* screen = screenOf(window);
    if (screen != nullptr) {
        const QSize room = screen->availableGeometry().size().shrunkBy(kFrameRoom);
        if (size.width() > room.width() || size.height() > room.height()) {
            const double factor = qMax(0.5, qMin(static_cast<double>(room.width()) / size.width(),
                                                 static_cast<double>(room.height()) / size.height()));
            setDesignScale(window, factor);
            size = QSize(static_cast<int>(size.width() * factor), static_cast<int>(size.height() * factor));
        }
    }
    placeWithinScreen(window, size);
}

void placeWithinScreen(QWidget* window, QSize wanted)
{
    const QScreen* screen = screenOf(window);
    if (screen == nullptr) {
        window->resize(wanted);
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize frame(kFrameRoom.left() + kFrameRoom.right(), kFrameRoom.top() + kFrameRoom.bottom());
    const QSize size = wanted.boundedTo(available.size() - frame).expandedTo(window->minimumSizeHint());
    window->resize(size);
    // A window's position is its frame's: centred by its own size where the area has room to
    // spare, moved in where the frame would cross the area's edge.
    QPoint at = available.center() - QPoint(size.width() / 2, size.height() / 2);
    at.setX(
        qBound(available.left(), at.x(), qMax(available.left(), available.right() + 1 - size.width() - frame.width())));
    at.setY(qBound(available.top(), at.y(),
                   qMax(available.top(), available.bottom() + 1 - size.height() - frame.height())));
    window->move(at);
}

} // namespace qk::ui::help
