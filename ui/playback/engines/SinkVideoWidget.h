#pragma once

#include <QVideoFrame>
#include <QWidget>

class QVideoSink;

namespace qk::ui {

// The Media Player's picture: the engine's frames drawn by this widget itself, fitted with their
// proportions between black bands. Qt's own video widget is a native window of its own, which the
// window system stacks above every sibling (the close button, the notes, the watermark) and which
// takes the mouse before the window sees it; an ordinary widget has neither fault.
class SinkVideoWidget final : public QWidget {
    Q_OBJECT
public:
    explicit SinkVideoWidget(QWidget* parent = nullptr);
    SinkVideoWidget(const SinkVideoWidget&) = delete;
    SinkVideoWidget& operator=(const SinkVideoWidget&) = delete;

    QVideoSink* videoSink() const { return m_sink; }
    // The start of the frame shown, in the media's microseconds; -1 before the first.
    qint64 frameTime() const { return m_frame.isValid() ? m_frame.startTime() : -1; }
    // Forgets the frame shown: the picture is black until the next one.
    void clear();

signals:
    // A frame of a new place in the media is shown (the same frame again is not news).
    void frameShown(qint64 startTimeUs);
    // The frames' size changed (the first frame included).
    void frameSizeChanged(const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setFrame(const QVideoFrame& frame);

    QVideoSink* m_sink = nullptr;
    QVideoFrame m_frame;
};

} // namespace qk::ui
