#include "ui/UnloadAllAndEnd.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace qk::ui {

void UnloadAllAndEnd()
{
    // Closing one window may close or delete others, so hold them weakly.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows.append(window);
    for (const QPointer<QWidget>& window : windows)
        if (window)
            window->close();
    QCoreApplication::exit(0);
}

} // namespace qk::ui
