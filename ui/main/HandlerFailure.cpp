#include "ui/main/HandlerFailure.h"

#include "app/Log.h"
#include "app/Services.h"
#include "platform/Error.h"
#include "platform/MessageBoxes.h"
#include "platform/MousePointer.h"
#include "platform/WaitOffThread.h"

#include <exception>

namespace qk::ui {

bool runReportingFailure(Services& services, const std::function<void()>& body)
{
    QString failure;
    try {
        services.pointer.set(platform::Pointer::Hourglass);
        body();
        services.pointer.set(platform::Pointer::Default);
        return true;
    } catch (const WaitInterrupted&) {
        // The program is closing: the handler just ends, the close follows.
        services.pointer.set(platform::Pointer::Default);
        return false;
    } catch (const Error& error) {
        failure = error.description();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    services.pointer.set(platform::Pointer::Default);
    services.boxes.show(failure, platform::BoxIcon::Error);
    return false;
}

void ignoringFailure(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception&) {
        // Deliberately dropped: the caller's step is one that may fail without consequence. The
        // log still says so.
        logging::passedOver("a step that may fail without consequence");
    }
}

} // namespace qk::ui
