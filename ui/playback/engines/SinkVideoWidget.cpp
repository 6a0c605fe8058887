/*
 * The widget owns a QVideoSink whose videoFrameChanged feeds setFrame, which keeps the latest
 * frame, schedules a repaint and signals only on a change of size or start time; paintEvent fills
 * black and then draws the frame fitted inside, keeping its aspect ratio.
 */
#include "ui/playback/engines/SinkVideoWidget.h"

#include <QPainter>
#include <QVideoSink>

namespace qk::ui {

SinkVideoWidget::SinkVideoWidget(QWidget* parent)
    : QWidget(parent)
    , m_sink(new QVideoSink(this))
{
    setObjectName(QStringLiteral("video"));
    // Every pixel is painted here: black bands and the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &SinkVideoWidget::setFrame);
}

void SinkVideoWidget::clear()
{
    m_frame = QVideoFrame();
    update();
}

void SinkVideoWidget::setFrame(const QVideoFrame& frame)
{
    const qint64 before = frameTime();
    // An invalid previous frame counts as an empty size, so the first valid frame always reports
    // its size.
    const QSize sizeBefore = m_frame.isValid() ? m_frame.size() : QSize();
    m_frame = frame;
    if (frame.isValid() && frame.size() != sizeBefore)
        emit frameSizeChanged(frame.size());
    update();
    // before is -1 when no frame was shown, so a first frame starting at 0 is still reported.
    if (frame.isValid() && frame.startTime() != before)
        emit frameShown(frame.startTime());
}

void SinkVideoWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_frame.isValid())
        return;
    QVideoFrame::PaintOptions options;
    options.backgroundColor = Qt::black;
    options.aspectRatioMode = Qt::KeepAspectRatio;
    m_frame.paint(&painter, rect(), options);
}

} // namespace qk::ui
