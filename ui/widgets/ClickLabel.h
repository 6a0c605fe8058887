#pragma once

#include <QLabel>

namespace qk::ui {

// A label or picture that reports presses of any mouse button and a click: a left-button release
// over the widget that the press started on it. As on Windows, the second press of a double-click
// is the double-click itself: it reports no press and makes no click, so a double-click is one
// click, while two clicks further apart than the system's double-click time stay two.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr);
    ClickLabel(const ClickLabel&) = delete;
    ClickLabel& operator=(const ClickLabel&) = delete;

signals:
    void mouseDown(Qt::MouseButton button);
    void mouseUp(Qt::MouseButton button);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_leftPressed = false;
    bool m_inDoubleClick = false;
};

} // namespace qk::ui
