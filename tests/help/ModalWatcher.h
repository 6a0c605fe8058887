#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace qk::test {

// Runs `action` on the first visible top-level window named `objectName`, from inside whatever
// modal loop is running. If that window never shows up, every modal window is closed so the test
// fails instead of hanging.
inline void whenWindowShows(const QString& objectName, std::function<void(QWidget*)> action, bool* seen = nullptr)
{
    auto* timer = new QTimer();
    // Checked at every turn of the event loop, so even a window that is only briefly up (a
    // progress dialog during a fast transfer) is met at its first processed event.
    timer->setInterval(0);
    const QDeadlineTimer deadline(10000);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, objectName, action, deadline, seen] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == objectName && window->isVisible()) {
                timer->stop();
                timer->deleteLater();
                if (seen != nullptr)
                    *seen = true;
                action(window);
                return;
            }
        }
        if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            while (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    timer->start();
}

} // namespace qk::test
