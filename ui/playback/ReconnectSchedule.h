#pragma once

#include <QObject>
#include <functional>

class QTimer;

namespace qk::platform {
class Clock;
}

namespace qk::ui {

// Waits out the pause before the next try on the program's clock, then makes the try. One try at a
// time: a new one replaces the one waited for.
class ReconnectSchedule final : public QObject {
    Q_OBJECT
public:
    static constexpr int checkMs = 100;

    ReconnectSchedule(const platform::Clock& clock, QObject* parent);

    void start(int number, int pauseMs, std::function<void()> tryNow);
    void cancel();
    bool isWaiting() const { return static_cast<bool>(m_tryNow); }
    // The try waited for; 0 when none.
    int number() const { return isWaiting() ? m_number : 0; }
    // One look at the clock (the timer's tick): makes the try once its pause is over.
    void check();

private:
    const platform::Clock& m_clock;
    QTimer* m_timer = nullptr;
    std::function<void()> m_tryNow;
    double m_dueAt = 0;
    int m_number = 0;
};

} // namespace qk::ui
