#include "ui/main/ClassPanelWeekLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace qk::ui {

QColor WeekLabel::colourFor(double pixelSize, bool bold)
{
    const bool large = pixelSize >= 24.0 || (bold && pixelSize >= 56.0 / 3.0);
    return large ? QColor(255, 0, 0) : QColor(192, 0, 0);
}

// Long titles get a smaller font, and the window's scale shrinks every font: the colour follows
// the size the title is drawn at.
void WeekLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    const QFont shown = font();
    const double pixels = shown.pixelSize() > 0 ? shown.pixelSize() : shown.pointSizeF() * 4.0 / 3.0;
    const QColor colour = colourFor(pixels, shown.bold());
    if (palette().color(foregroundRole()) == colour)
        return;
    QPalette coloured = palette();
    coloured.setColor(foregroundRole(), colour);
    setPalette(coloured);
}

bool WeekLabel::isCut() const
{
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

QString WeekLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

bool WeekLabel::event(QEvent* event)
{
    // Worked out when the student hovers, so every way the text or the width changes is covered.
    if (event->type() == QEvent::ToolTip)
        setToolTip(isCut() ? text() : QString());
    return QLabel::event(event);
}

void WeekLabel::paintEvent(QPaintEvent* event)
{
    if (!isCut()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

} // namespace qk::ui
