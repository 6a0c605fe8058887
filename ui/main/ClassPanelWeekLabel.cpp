#include "ui/main/ClassPanelWeekLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace qk::ui {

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
