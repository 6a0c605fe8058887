#pragma once

#include <QObject>
#include <QTimer>

namespace qk::ui {

// Text carets stop blinking a few seconds after the student's last key or click, as the system's
// own do, and blink again at the next one: a blinking caret wakes the program twice a second, and a
// login screen left open would never rest. The caret stays drawn, only still. Watches the whole
// application while it exists; the blink comes back when it goes.
class CaretRest final : public QObject {
public:
    static constexpr int restAfterMs = 5000;

    explicit CaretRest(QObject* parent = nullptr, int restAfter = restAfterMs);
    ~CaretRest() override;
    CaretRest(const CaretRest&) = delete;
    CaretRest& operator=(const CaretRest&) = delete;

    bool isResting() const { return m_resting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rest();
    void wake();

    QTimer m_timer;
    int m_flashTime = 0;
    bool m_resting = false;
};

} // namespace qk::ui
