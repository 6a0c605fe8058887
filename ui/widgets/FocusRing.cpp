/*
 * Draws the program's focus ring. paintFocusRing paints the band inside any region, and
 * showFocusRing attaches one hidden overlay widget to a control. Through an event filter, the
 * overlay watches the control and its outline for focus, move, resize, show and hide. On each of
 * these it either places, shows and raises itself around the outline, or hides when the control
 * lost focus, is hidden or is gone. Its mask keeps only the band, so the control under it still
 * shows.
 */
#include "ui/widgets/FocusRing.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>

namespace qk::ui {

QColor focusRingDark()
{
    return {16, 32, 72};
}

void paintFocusRing(QPainter& painter, const QRegion& shape)
{
    // Keeps only the points whose neighbours `by` pixels left, right, above and below all lie in
    // the shape: a 100×40 rectangle eroded by 2 becomes the 96×36 one inset 2 pixels on each side.
    const auto eroded = [&shape](int by) {
        return shape.intersected(shape.translated(by, 0))
            .intersected(shape.translated(-by, 0))
            .intersected(shape.translated(0, by))
            .intersected(shape.translated(0, -by));
    };
    const QRegion inner = eroded(kFocusRingWidth - 1);
    const QRect all = shape.boundingRect();
    painter.save();
    painter.setClipRegion(shape.subtracted(inner));
    painter.fillRect(all, focusRingDark());
    painter.setClipRegion(inner.subtracted(eroded(kFocusRingWidth)));
    painter.fillRect(all, Qt::white);
    painter.restore();
}

namespace {

// A sibling laid over the control's edge, transparent to the mouse, painting only the ring.
class RingOverlay final : public QWidget {
public:
    RingOverlay(QWidget* control, QWidget* outline)
        : QWidget(outline->parentWidget())
        , m_control(control)
        , m_outline(outline)
    {
        setObjectName(control->objectName() + QStringLiteral("FocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
        control->installEventFilter(this);
        if (outline != control)
            outline->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_control || watched == m_outline) {
            switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                follow();
                break;
            default:
                break;
            }
        }
        // Returns the base result, so the watched widgets still get every event.
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintFocusRing(painter, QRegion(rect()));
    }

    // The window's scale moves every widget under it, this one too: the ring goes back round the
    // control, wherever the control went.
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        // The comparison with wanted() ends the loop: follow() moves the overlay again, which
        // comes back here and stops once the place is right.
        if (isVisible() && m_outline != nullptr && geometry() != wanted())
            follow();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Only the band is this widget's: the control inside stays as it is, pixel for pixel.
        setMask(QRegion(rect()).subtracted(
            QRegion(rect().adjusted(kFocusRingWidth, kFocusRingWidth, -kFocusRingWidth, -kFocusRingWidth))));
        if (isVisible() && m_outline != nullptr && geometry() != wanted())
            follow();
    }

private:
    QRect wanted() const
    {
        // Grows the outline by the ring width on each side and clips that to the parent's area, so
        // near the parent's edge the band falls inside the outline.
        const QRect around =
            m_outline->geometry().adjusted(-kFocusRingWidth, -kFocusRingWidth, kFocusRingWidth, kFocusRingWidth);
        return around.intersected(parentWidget()->rect());
    }

    void follow()
    {
        // The QPointer members turn null when their widget is deleted, and the ring then just
        // hides.
        if (m_control == nullptr || m_outline == nullptr || !m_control->hasFocus() || !m_control->isVisible()) {
            hide();
            return;
        }
        setGeometry(wanted());
        show();
        raise();
    }

    QPointer<QWidget> m_control;
    QPointer<QWidget> m_outline;
};

} // namespace

void showFocusRing(QWidget* control, QWidget* outline)
{
    if (outline == nullptr)
        outline = control;
    // A control marked by an earlier call gets no second overlay, even with another outline. An
    // outline without a parent has nowhere to hold the sibling.
    if (outline->parentWidget() == nullptr || control->property("focusRingShown").toBool())
        return;
    control->setProperty("focusRingShown", true);
    // Owned by the outline's parent widget, which deletes it.
    new RingOverlay(control, outline);
}

} // namespace qk::ui
