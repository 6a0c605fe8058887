/*
 * Provides a horizontal QSlider measured in milliseconds. A left press away from the knob jumps
 * there and seeks at once; a knob drag is left to QSlider and seeks on release. Hovering shows the
 * time under the pointer as a tooltip. The buffered amount is painted as a band over the groove,
 * scaled to the maximum.
 */
#include "ui/playback/engines/SeekSlider.h"

#include "ui/playback/engines/TransportBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

namespace qk::ui {

SeekSlider::SeekSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setMouseTracking(true);
    // While the maximum is 0, the hover tooltip and the buffered band stay off, and setBuffered
    // clamps every value to 0.
    setRange(0, 0);
    // Seek where the knob is let go, not on every pixel of a drag.
    connect(this, &QSlider::sliderReleased, this, [this] { emit seekRequested(value()); });
}

void SeekSlider::setBuffered(qint64 ms)
{
    // A value past the end is clamped: 90000 with a maximum of 60000 stores 60000. A repaint
    // happens only on a change.
    const qint64 clamped = qBound(qint64{0}, ms, static_cast<qint64>(maximum()));
    if (clamped == m_buffered)
        return;
    m_buffered = clamped;
    update();
}

int SeekSlider::valueAt(int x) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The span is how far the knob's centre travels, kept at least 1. With a groove at x 0, 210
    // wide, a knob 10 wide and a maximum of 100000, x=105 gives at=100 of span 200, so the value
    // is 50000.
    const int span = qMax(1, groove.width() - handle.width());
    const int at = x - groove.x() - handle.width() / 2;
    return QStyle::sliderValueFromPosition(minimum(), maximum(), qBound(0, at, span), span);
}

void SeekSlider::mousePressEvent(QMouseEvent* event)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // A press on the knob, or with any other button, goes to QSlider, which handles the drag.
    if (event->button() == Qt::LeftButton && !handle.contains(event->position().toPoint())) {
        const int target = valueAt(event->position().toPoint().x());
        setValue(target);
        emit seekRequested(target);
        event->accept();
        return;
    }
    QSlider::mousePressEvent(event);
}

void SeekSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (maximum() > 0) {
        m_hoverMs = valueAt(event->position().toPoint().x());
        QToolTip::showText(event->globalPosition().toPoint(), formatPlayTime(m_hoverMs), this);
    }
    QSlider::mouseMoveEvent(event);
}

void SeekSlider::leaveEvent(QEvent* event)
{
    m_hoverMs = -1;
    QToolTip::hideText();
    QSlider::leaveEvent(event);
}

void SeekSlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    if (maximum() <= 0 || m_buffered <= 0)
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    // The band is proportional: a 200-pixel groove with 30000 of 60000 buffered gets 100 pixels.
    // It is a third of the groove's height, at least 2 pixels, and sits along the groove's bottom
    // edge.
    const int width = static_cast<int>(groove.width() * static_cast<double>(m_buffered) / maximum());
    QPainter painter(this);
    const int h = qMax(2, groove.height() / 3);
    painter.fillRect(QRect(groove.x(), groove.center().y() + groove.height() / 2 - h + 1, width, h),
                     QColor(120, 160, 220, 160));
}

} // namespace qk::ui
