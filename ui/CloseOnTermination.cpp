/*
 * Turns each termination request from the platform into a close of the main window, posted to its
 * native window when it has one and made directly otherwise; once the widget is destroyed, the
 * request does nothing.
 */
#include "ui/CloseOnTermination.h"

#include "platform/ui/TerminationRequests.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace qk::ui {

void CloseOnTermination(QWidget& main)
{
    platform::OnTerminationRequest([window = QPointer<QWidget>(&main)] {
        if (window.isNull())
            return;
        if (QWindow* native = window->windowHandle())
            QCoreApplication::postEvent(native, new QCloseEvent);
        else
            window->close();
    });
}

} // namespace qk::ui
