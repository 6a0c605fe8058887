#pragma once

#include <QLabel>
#include <optional>

namespace qk::ui {

// A label or picture that reports presses of any mouse button and a click: a left-button release
// over the widget that the press started on it. As on Windows, the second press of a double-click
// is the double-click itself: it reports no press and makes no click, so a double-click is one
// click, while two clicks further apart than the system's double-click time stay two.
//
// It is a button for the keyboard and for screen readers as well: Tab reaches it, Space and Enter
// click it (with the same press and release the pressed pictures follow), a ring shows the focus,
// and assistive technology sees a push button or a link with a press action, named by its caption.
// A caption beside a control of its own (a disk's title, a radio button's text) is a `Companion`:
// it stays clickable by mouse, but the keyboard and screen readers meet only the control.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    enum class Kind { Button, Link, Companion };

    explicit ClickLabel(QWidget* parent = nullptr);
    ClickLabel(const ClickLabel&) = delete;
    ClickLabel& operator=(const ClickLabel&) = delete;

    // A picture shows no text of its own; pictures are buttons and texts links unless set.
    Kind kind() const;
    void setKind(Kind kind);
    // Makes it the mouse's way to `control`, which the keyboard and screen readers use instead.
    void makeCompanionOf(QWidget* control);

    // A click as the keyboard makes it: press, release, click.
    void click();

    // The name assistive technology reads: the accessible name when set, else the caption's text.
    QString spokenName() const;

    // Ring width and colours: a dark outer line against the light cards and pictures around it, a
    // white inner line against the dark faces of the buttons.
    static constexpr int kFocusRingWidth = 3; // as the shared ring's (FocusRing.h)
    static QColor focusRingOuter();

signals:
    void mouseDown(Qt::MouseButton button);
    void mouseUp(Qt::MouseButton button);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_leftPressed = false;
    bool m_inDoubleClick = false;
    bool m_spaceDown = false;
    std::optional<Kind> m_kind;
};

} // namespace qk::ui
