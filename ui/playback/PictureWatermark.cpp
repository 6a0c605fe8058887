#include "ui/playback/PictureWatermark.h"

#include <QEvent>
#include <QPainter>

namespace qk::ui {

PictureWatermark::PictureWatermark(QWidget& picture)
    : QWidget(&picture)
    , m_picture(picture)
{
    setObjectName(QStringLiteral("pictureWatermark"));
    setFocusPolicy(Qt::NoFocus);
    // A double-click on the picture still toggles full screen, a right click still opens the menu.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    picture.installEventFilter(this);
    fit();
}

void PictureWatermark::setCaption(const QString& number, const QString& name)
{
    m_number = number;
    m_name = name;
    fit();
}

void PictureWatermark::moveTo(double r1, double r2)
{
    m_r1 = r1;
    m_r2 = r2;
    const QRect area = videoArea();
    move(area.topLeft() + watermarkPlace(area.size(), size(), r1, r2));
}

void PictureWatermark::setVideoSize(const QSize& size)
{
    m_videoSize = size;
    fit();
}

QRect PictureWatermark::videoArea() const
{
    return ui::videoArea(m_picture.size(), m_videoSize);
}

void PictureWatermark::fit()
{
    const QRect area = videoArea();
    m_look = watermarkLookFor(m_number, m_name, area.width());
    resize(m_look.size);
    // Drawn opaque first and then blended once, as a translucent window blends: the text is as
    // faint as its green block, not fainter.
    const qreal ratio = devicePixelRatioF();
    m_block = QPixmap((QSizeF(m_look.size) * ratio).toSize());
    m_block.setDevicePixelRatio(ratio);
    m_block.fill(watermark::background());
    QPainter painter(&m_block);
    painter.setPen(Qt::white);
    painter.setFont(m_look.font);
    painter.drawText(QRect(QPoint(0, 0), m_look.size), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     m_look.text);
    painter.end();
    // The same draw of the dice, in the picture's new size: still wholly inside it.
    move(area.topLeft() + watermarkPlace(area.size(), size(), m_r1, m_r2));
    update();
}

bool PictureWatermark::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_picture && event->type() == QEvent::Resize)
        fit();
    // A child the picture gains later (a note of the engine's own) stays above the watermark.
    if (watched == &m_picture && event->type() == QEvent::ChildAdded)
        lower();
    return QWidget::eventFilter(watched, event);
}

void PictureWatermark::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setOpacity(watermark::alpha / 255.0);
    painter.drawPixmap(0, 0, m_block);
}

} // namespace qk::ui
