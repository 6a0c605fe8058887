#pragma once

#include <QSlider>

namespace qk::ui {

// The seek bar: milliseconds of the part. A press anywhere on it seeks there at once (a drag of the
// knob seeks where it is let go), the time under the pointer shows while hovering, and the part
// the engine holds ready is drawn as a lighter band along the groove.
class SeekSlider final : public QSlider {
    Q_OBJECT
public:
    explicit SeekSlider(QWidget* parent = nullptr);

    void setBuffered(qint64 ms);
    qint64 buffered() const { return m_buffered; }
    // The time under the pointer, or -1 when the pointer is not over the bar.
    qint64 hoverMs() const { return m_hoverMs; }
    // The value a press at `x` (widget coordinates) stands for.
    int valueAt(int x) const;

signals:
    void seekRequested(qint64 ms);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_buffered = 0;
    qint64 m_hoverMs = -1;
};

} // namespace qk::ui
